/*
 * Stores attributes as a sorted list of run starts beside the string; a run ends where the next
 * one starts, or at the end of the text. Range edits clamp the range, split runs at its two ends
 * so that whole runs can be changed or swapped, then merge equal neighbours at the boundaries they
 * touched. Lookups find a run by binary search. The first run starts at 0 and empty text has no
 * runs, and the index arithmetic relies on both.
 */
#include "richtext/RichText.h"

#include <algorithm>
#include <optional>

// get() returns a reference even when there is no set, so the empty value must outlive its
// callers, which a function-local static does.
const TextAttributes& RichText::SharedAttributes::empty()
{
    static const TextAttributes none;
    return none;
}

RichText::RichText(const QString& text, const TextAttributes& attributes) : m_text(text)
{
    if (!m_text.isEmpty()) m_runs.push_back({ 0, SharedAttributes(attributes) });
}

TextRange RichText::clamped(TextRange range) const
{
    // The end is held at or after the clamped start, so a negative length gives an empty range. In
    // ten characters, {8, 5} becomes {8, 2} and {-2, 5} becomes {0, 3}.
    const int start = std::clamp(range.location, 0, length());
    const int end = std::clamp(range.end(), start, length());
    return { start, end - start };
}

int RichText::runIndexAt(int index) const
{
    // Finds the first run that starts after `index` and steps back one: with starts 0, 4 and 9,
    // indices 4 and 8 both give run 1. Empty text gives -1, so callers rule it out before
    // converting to size_t.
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
        // An index outside the text reports a zero-length range at the nearer end.
        if (effective) *effective = { std::clamp(index, 0, length()), 0 };
        return {};
    }
    const auto runIndex = std::size_t(runIndexAt(index));
    if (effective)
        *effective = { m_runs[runIndex].start, runEnd(runIndex) - m_runs[runIndex].start };
    return m_runs[runIndex].attributes.get();
}

QList<AttributeRun> RichText::runs(TextRange range) const
{
    QList<AttributeRun> result;
    forEachRun(range, [&result](TextRange run, const TextAttributes& attributes) {
        result.append({ run, attributes });
    });
    return result;
}

QList<AttributeRun> RichText::runsOf(Key key, TextRange range) const
{
    QList<AttributeRun> result;
    for (const AttributeRun& run : runs(range)) {
        // Runs that differ only in other attributes are joined, so bold text that is partly
        // underlined yields one Font range. The clipped runs are contiguous, so adding the lengths
        // is enough.
        if (!result.isEmpty() && result.last().attributes.sameValue(run.attributes, key))
            result.last().range.length += run.range.length;
        else
            result.append(run);
    }
    return result;
}

std::size_t RichText::splitAt(int position)
{
    if (position >= length()) return m_runs.size();
    const auto runIndex = std::size_t(runIndexAt(position));
    if (m_runs[runIndex].start == position) return runIndex;
    // The new run shares the set of the one it was cut from. Two equal neighbours now stand side
    // by side, so an edit that splits has to merge afterwards.
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(runIndex) + 1,
        Run { position, m_runs[runIndex].attributes });
    return runIndex + 1;
}

void RichText::coalesceAround(std::size_t from, std::size_t to)
{
    // Only the boundaries an edit touched can hold equal neighbours.
    from = from > 0 ? from - 1 : 0;
    to = std::min(to + 1, m_runs.size());
    if (to <= from + 1) return;
    // Compacts in place: `kept` is the last run retained, a run equal to it is dropped and a
    // different one moves down beside it. Since only starts are stored, the kept run grows over
    // the dropped ones by itself.
    std::size_t kept = from;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (m_runs[i].attributes == m_runs[kept].attributes) continue;
        ++kept;
        if (kept != i) m_runs[kept] = std::move(m_runs[i]);
    }
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(kept + 1), m_runs.begin() + std::ptrdiff_t(to));
}

template <typename Edit> void RichText::editRuns(TextRange range, Edit edit)
{
    range = clamped(range);
    if (range.isEmpty()) return;
    // The start is split first: a later split at the end inserts behind `first` and leaves it
    // valid, while the reverse order could shift `last`.
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.end());
    // Runs that shared a set before the edit share the edited one.
    std::optional<SharedAttributes> before;
    SharedAttributes after;
    for (std::size_t i = first; i < last; ++i) {
        SharedAttributes& current = m_runs[i].attributes;
        if (!(before && *before == current)) {
            before = current;
            // The stored set is const and may be shared with other runs or other texts, so the
            // edit works on a copy that becomes a new set.
            TextAttributes edited = current.get();
            edit(edited);
            after = SharedAttributes(edited);
        }
        current = after;
    }
    coalesceAround(first, last);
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
    if (range.isEmpty() && replacement.isEmpty()) return;
    if (range.location == length() && range.isEmpty()) {
        appendRuns(replacement);
        return;
    }
    // Both splits need the old length, so the string is changed only after them.
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.end());
    // Replacing {2, 3} with four characters gives a delta of 1: the inserted runs move up by 2,
    // the old position, and the runs behind them by 1.
    const int delta = replacement.length() - range.length;

    // Edit in place so that appending costs only the appended runs.
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(last));
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), replacement.m_runs.begin(),
        replacement.m_runs.end());
    const std::size_t insertedEnd = first + replacement.m_runs.size();
    for (std::size_t i = first; i < insertedEnd; ++i)
        m_runs[i].start += range.location;
    if (delta != 0) {
        for (std::size_t i = insertedEnd; i < m_runs.size(); ++i)
            m_runs[i].start += delta;
    }
    m_text.replace(range.location, range.length, replacement.m_text);
    // The replacement's own runs are already merged: only its two edges can
    // meet an equal neighbour.
    mergeWithPrevious(insertedEnd);
    // The later edge is merged first, because erasing there leaves `first` valid. For a removal
    // both calls name the same index; the second finds nothing to merge, since the next run
    // already differed from the erased one.
    mergeWithPrevious(first);
}

void RichText::appendRuns(const RichText& tail)
{
    // Taken before the string grows, because the tail's run starts are shifted by the old length.
    const int offset = length();
    m_text.append(tail.m_text);
    std::size_t next = 0;
    if (!m_runs.empty() && !tail.m_runs.empty()
        && m_runs.back().attributes == tail.m_runs.front().attributes)
        next = 1;
    for (; next < tail.m_runs.size(); ++next)
        m_runs.push_back({ tail.m_runs[next].start + offset, tail.m_runs[next].attributes });
}

void RichText::mergeWithPrevious(std::size_t runIndex)
{
    // Index 0 has no run before it, and an edit that reaches the end of the text passes an index
    // one past the last run.
    if (runIndex == 0 || runIndex >= m_runs.size()) return;
    if (m_runs[runIndex].attributes == m_runs[runIndex - 1].attributes)
        m_runs.erase(m_runs.begin() + std::ptrdiff_t(runIndex));
}

void RichText::replace(TextRange range, const QString& text, const TextAttributes& attributes)
{
    replace(range, RichText(text, attributes));
}

void RichText::replaceCharacters(TextRange range, const QString& text)
{
    range = clamped(range);
    RichText replacement;
    replacement.m_text = text;
    if (!text.isEmpty()) {
        // The new characters share the set of the run they join.
        int from = -1;
        // At position 0 with nothing replaced there is no character before, so the first existing
        // one lends its set; in empty text the new characters get none.
        if (!range.isEmpty())
            from = range.location;
        else if (range.location > 0)
            from = range.location - 1;
        else if (!isEmpty())
            from = 0;
        replacement.m_runs.push_back({ 0,
            from < 0 ? SharedAttributes() : m_runs[std::size_t(runIndexAt(from))].attributes });
    }
    replace(range, replacement);
}

void RichText::append(QStringView text, const TextAttributes& attributes)
{
    if (text.isEmpty()) return;
    const int start = length();
    m_text.append(text);
    // Returning without a new run is enough to extend the last one, as its end follows the length
    // of the text.
    if (!m_runs.empty() && m_runs.back().attributes.get() == attributes) return;
    // Text built piece by piece switches among a few sets (plain, bold,
    // a link): share a recent equal one rather than keep another copy.
    constexpr std::size_t kLookBack = 8;
    const std::size_t from = m_runs.size() > kLookBack ? m_runs.size() - kLookBack : 0;
    // The test comes before the decrement, so the unsigned index stops correctly even when `from`
    // is 0. With 20 runs it visits 19 down to 12.
    for (std::size_t i = m_runs.size(); i-- > from;) {
        if (m_runs[i].attributes.get() == attributes) {
            m_runs.push_back({ start, m_runs[i].attributes });
            return;
        }
    }
    m_runs.push_back({ start, SharedAttributes(attributes) });
}

RichText RichText::mid(TextRange range) const
{
    range = clamped(range);
    RichText result;
    if (range.isEmpty()) return result;
    result.m_text = m_text.mid(range.location, range.length);
    const auto first = std::size_t(runIndexAt(range.location));
    std::size_t last = first + 1;
    while (last < m_runs.size() && m_runs[last].start < range.end())
        ++last;
    result.m_runs.reserve(last - first);
    // Raising the first start to the range start makes the result begin at 0: runs at 0 and 6 cut
    // by {4, 5} start at 0 and 2. No merge is needed, as neighbours here already differ.
    for (std::size_t i = first; i < last; ++i)
        result.m_runs.push_back(
            { std::max(m_runs[i].start, range.location) - range.location, m_runs[i].attributes });
    return result;
}

bool RichText::midEquals(TextRange range, const RichText& other) const
{
    range = clamped(range);
    if (range.length != other.length()) return false;
    if (range.isEmpty()) return other.m_runs.empty();
    if (QStringView(m_text).mid(range.location, range.length) != QStringView(other.m_text))
        return false;
    // Runs are merged in both, so clipped to the range they match one for one.
    auto i = std::size_t(runIndexAt(range.location));
    for (const Run& run : other.m_runs) {
        if (i >= m_runs.size()
            || std::max(m_runs[i].start, range.location) - range.location != run.start
            || !(m_runs[i].attributes == run.attributes))
            return false;
        ++i;
    }
    // Each run of `other` has matched by now; a further run starting inside the range would mean
    // that attributes change here where `other` has no change.
    return i == m_runs.size() || m_runs[i].start >= range.end();
}
