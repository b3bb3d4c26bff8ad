#include "richtext/TextLines.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace TextLines {
namespace {

// The break tests are passed as function objects so the scanning loops
// inline them; they run over every character of a note.
struct LineBreak {
    bool operator()(QChar c) const { return isLineBreak(c); }
};
struct ParagraphBreak {
    bool operator()(QChar c) const { return isParagraphBreak(c); }
};

// Start of the segment holding `index`.
template <typename BreakTest> int segmentStart(QStringView text, int index, BreakTest isBreak)
{
    int i = std::min(index, int(text.size()));
    while (i > 0 && !isBreak(text[i - 1]))
        --i;
    return i;
}

// End of the segment's content and end of its terminator, from `index`.
template <typename BreakTest>
std::pair<int, int> segmentEnd(QStringView text, int index, BreakTest isBreak)
{
    const int size = int(text.size());
    int i = std::max(0, index);
    while (i < size && !isBreak(text[i]))
        ++i;
    if (i >= size) return { size, size };
    const bool crlf = text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n';
    return { i, i + (crlf ? 2 : 1) };
}

TextRange clampRange(QStringView text, TextRange range)
{
    const int size = int(text.size());
    const int start = std::clamp(range.location, 0, size);
    return { start, std::clamp(range.end(), start, size) - start };
}

template <typename BreakTest> TextRange widen(QStringView text, TextRange range, BreakTest isBreak)
{
    range = clampRange(text, range);
    const int start = segmentStart(text, range.location, isBreak);
    // The last character of a non-empty range decides the last segment; a
    // range ending right after a terminator does not reach the next one.
    int from = range.end();
    if (range.length > 0) from = range.end() - 1;
    // Stepping back over an LF of CR LF keeps the pair together.
    if (from > start && from < int(text.size()) && text[from] == u'\n' && text[from - 1] == u'\r')
        --from;
    const int end = segmentEnd(text, from, isBreak).second;
    return { start, end - start };
}

template <typename BreakTest>
QList<Segment> split(QStringView text, TextRange range, BreakTest isBreak)
{
    QList<Segment> result;
    const TextRange whole = widen(text, range, isBreak);
    int start = whole.location;
    while (start < whole.end()) {
        const auto [contentEnd, end] = segmentEnd(text, start, isBreak);
        result.append(Segment { { start, contentEnd - start }, { start, end - start } });
        start = end;
    }
    return result;
}

} // namespace

bool isNewline(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

bool isParagraphBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2029;
}

bool isWhiteSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimmedWhiteSpace(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhiteSpace(text[start]))
        ++start;
    while (end > start && isWhiteSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

TextRange lineRange(QStringView text, TextRange range)
{
    return widen(text, range, LineBreak {});
}

TextRange paragraphRange(QStringView text, TextRange range)
{
    return widen(text, range, ParagraphBreak {});
}

QList<Segment> lines(QStringView text, TextRange range)
{
    return split(text, range, LineBreak {});
}

QList<Segment> paragraphs(QStringView text, TextRange range)
{
    return split(text, range, ParagraphBreak {});
}

bool isMarkerLineStart(QStringView text, int index)
{
    if (index == 0) return true;
    if (index < 0 || index > text.size()) return false;
    const QChar before = text[index - 1];
    return before == u'\r' || before == u'\n';
}

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace TextLines
