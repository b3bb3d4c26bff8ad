/*
 * Holds text and its attributes as a sorted list of runs, each storing only its start and reaching
 * to the next run's start or the end of the text. Non-empty text has a first run at 0, and empty
 * text has none. Edits clamp their range, split runs at its two ends, change what lies between and
 * then merge equal neighbours. The other editing methods go through editRuns or the first replace,
 * which keep these rules.
 */
#include "notes/RichText.h"

#include <algorithm>

RichText::RichText(const QString& text, const TextAttributes& attributes) : m_text(text)
{
    if (!m_text.isEmpty())
        m_runs.push_back({0, attributes});
}

// Cuts a range to the text: {8, 5} in ten characters becomes {8, 2}, and {-2, 5} becomes {0, 3}.
TextRange RichText::clamped(TextRange range) const
{
    const int start = std::clamp(range.location, 0, length());
    const int end = std::clamp(range.end(), start, length());
    return {start, end - start};
}

// Finds the first run starting after `index` and steps back one: with runs at 0, 5 and 9, index 7
// gives run 1. Needs non-empty text and an index of 0 or more; otherwise the result is -1.
int RichText::runIndexAt(int index) const
{
    const auto it = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                     [](int value, const Run& run) { return value < run.start; });
    return int(it - m_runs.begin()) - 1;
}

int RichText::runEnd(std::size_t runIndex) const
{
    return runIndex + 1 < m_runs.size() ? m_runs[runIndex + 1].start : length();
}

TextAttributes RichText::attributesAt(int index, TextRange* effective) const
{
    if (index < 0 || index >= length()) {
        if (effective)
            *effective = {std::clamp(index, 0, length()), 0};
        return {};
    }
    const auto runIndex = std::size_t(runIndexAt(index));
    if (effective)
        *effective = {m_runs[runIndex].start, runEnd(runIndex) - m_runs[runIndex].start};
    return m_runs[runIndex].attributes;
}

QList<AttributeRun> RichText::runs(TextRange range) const
{
    QList<AttributeRun> result;
    range = clamped(range);
    if (range.isEmpty())
        return result;
    for (auto i = std::size_t(runIndexAt(range.location)); i < m_runs.size(); ++i) {
        const int start = std::max(m_runs[i].start, range.location);
        if (start >= range.end())
            break;
        const int end = std::min(runEnd(i), range.end());
        result.append({{start, end - start}, m_runs[i].attributes});
    }
    return result;
}

// Joins neighbours that agree on `key` alone. A joined run keeps the attributes of its first part,
// so only the value of `key` holds for its whole length.
QList<AttributeRun> RichText::runsOf(Key key, TextRange range) const
{
    QList<AttributeRun> result;
    for (const AttributeRun& run : runs(range)) {
        if (!result.isEmpty() && result.last().attributes.sameValue(run.attributes, key))
            result.last().range.length += run.range.length;
        else
            result.append(run);
    }
    return result;
}

// Makes a run start at `position` and returns its index; at or past the end it returns the run
// count, which serves as an end index.
std::size_t RichText::splitAt(int position)
{
    if (position >= length())
        return m_runs.size();
    const auto runIndex = std::size_t(runIndexAt(position));
    if (m_runs[runIndex].start == position)
        return runIndex;
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(runIndex) + 1,
                  Run{position, m_runs[runIndex].attributes});
    return runIndex + 1;
}

// Packs the surviving runs to the front: equal attributes at 0 and 3, then others at 5, leave runs
// at 0 and 5.
void RichText::coalesce()
{
    if (m_runs.empty())
        return;
    std::size_t kept = 0;
    for (std::size_t i = 1; i < m_runs.size(); ++i) {
        if (m_runs[i].attributes == m_runs[kept].attributes)
            continue;
        m_runs[++kept] = std::move(m_runs[i]);
    }
    m_runs.resize(kept + 1);
}

template <typename Edit>
void RichText::editRuns(TextRange range, Edit edit)
{
    range = clamped(range);
    if (range.isEmpty())
        return;
    // The order matters: the second split inserts behind `first`, so that index stays right.
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.end());
    for (std::size_t i = first; i < last; ++i)
        edit(m_runs[i].attributes);
    coalesce();
}

void RichText::setAttributes(const TextAttributes& attributes, TextRange range)
{
    editRuns(range, [&](TextAttributes& current) { current = attributes; });
}

void RichText::addAttributes(const TextAttributes& attributes, TextRange range)
{
    editRuns(range, [&](TextAttributes& current) { current.merge(attributes); });
}

void RichText::removeAttribute(Key key, TextRange range)
{
    editRuns(range, [&](TextAttributes& current) { current.remove(key); });
}

void RichText::replace(TextRange range, const RichText& replacement)
{
    range = clamped(range);
    if (range.isEmpty() && replacement.isEmpty())
        return;
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.end());
    // Replacing {2, 3} by five characters gives a delta of 2, so a run that started at 6 starts at
    // 8 afterwards.
    const int delta = replacement.length() - range.length;

    std::vector<Run> runs;
    runs.reserve(m_runs.size() + replacement.m_runs.size());
    runs.insert(runs.end(), m_runs.begin(), m_runs.begin() + std::ptrdiff_t(first));
    for (const Run& run : replacement.m_runs)
        runs.push_back({run.start + range.location, run.attributes});
    for (auto i = last; i < m_runs.size(); ++i)
        runs.push_back({m_runs[i].start + delta, std::move(m_runs[i].attributes)});

    // The text changes only now, because the splits above measure against the old length.
    m_text.replace(range.location, range.length, replacement.m_text);
    m_runs = std::move(runs);
    coalesce();
}

void RichText::replace(TextRange range, const QString& text, const TextAttributes& attributes)
{
    replace(range, RichText(text, attributes));
}

// New text takes the look of the first character replaced; an insertion takes that of the
// character before it, or of the first character when made at the start.
void RichText::replaceCharacters(TextRange range, const QString& text)
{
    range = clamped(range);
    TextAttributes attributes;
    if (!range.isEmpty())
        attributes = attributesAt(range.location);
    else if (range.location > 0)
        attributes = attributesAt(range.location - 1);
    else if (!isEmpty())
        attributes = attributesAt(0);
    replace(range, RichText(text, attributes));
}

void RichText::append(const QString& text, const TextAttributes& attributes)
{
    replace({length(), 0}, RichText(text, attributes));
}

RichText RichText::mid(TextRange range) const
{
    range = clamped(range);
    RichText result;
    result.m_text = m_text.mid(range.location, range.length);
    for (const AttributeRun& run : runs(range))
        result.m_runs.push_back({run.range.location - range.location, run.attributes});
    return result;
}
