#include "notes/NoteTitles.h"

#include "richtext/TextLines.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace NoteTitles {

namespace {

bool isMarker(QChar c)
{
    return c == u'○' || c == u'●' || c == u'☐' || c == u'☑';
}

template <typename Trimmed> QString trimmed(const QString& text, Trimmed trim)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trim(text.at(start)))
        ++start;
    while (end > start && trim(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString trimmedWhiteSpace(const QString& text)
{
    return trimmed(text, TextLines::isWhiteSpace);
}

QString trimmedWhiteSpaceAndNewlines(const QString& text)
{
    return trimmed(
        text, [](QChar c) { return TextLines::isWhiteSpace(c) || TextLines::isNewline(c); });
}

QString leftGraphemes(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int taken = 0;
    qsizetype position = 0;
    while (taken < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) return text;
        position = next;
        ++taken;
    }
    return text.left(position);
}

namespace {

bool isTitleTrim(QChar c)
{
    return TextLines::isWhiteSpace(c) || isMarker(c);
}

// Where the `count`th user-perceived character of a line ends, read from
// `start`, the line's first code units (`whole`: all of them); nothing when
// `start` ends first. A boundary inside a part of a line is one of the whole
// line, except the part's own end: the rules look back, but ahead only at
// the next character.
std::optional<qsizetype> characterEnd(QStringView start, bool whole, int count)
{
    if (count <= 0) return 0;
    // Half a pair would stand for a character it is not.
    if (!whole && !start.isEmpty() && start.back().isHighSurrogate()) start.chop(1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, start);
    int taken = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        if (next == start.size() && !whole) break;
        if (++taken == count) return next;
    }
    return std::nullopt;
}

// Code units first read of a line for a title of `count` characters; the
// part read doubles until it holds the cut.
qsizetype firstReadLength(int count)
{
    return qsizetype(std::max(count, 0)) * 4 + 16;
}

// Where `line` is cut after `count` user-perceived characters, or nothing
// when it has no more. Reads only as far as the cut, so a title costs the
// same in a paragraph of any length.
std::optional<qsizetype> graphemeCut(QStringView line, int count)
{
    qsizetype length = std::min(line.size(), firstReadLength(count));
    for (;;) {
        const bool whole = length == line.size();
        if (const auto end = characterEnd(line.left(length), whole, count))
            return *end < line.size() ? end : std::nullopt;
        if (whole) return std::nullopt;
        length = std::min(line.size(), (length + 1) * 2);
    }
}

// The title of a line known to its end, without the white space and
// markers at its end.
QString wholeLineTitle(QStringView line, int count)
{
    while (!line.isEmpty() && isTitleTrim(line.back()))
        line.chop(1);
    if (const auto cut = graphemeCut(line, count))
        return line.left(*cut).toString() + QStringLiteral("…");
    return line.toString();
}

// The title of the line that starts `rest`, the text from the line's first
// character on. The line's end is looked for only as far as the title
// needs: a line of a million characters costs what one of forty does.
QString lineTitle(QStringView rest, int count)
{
    qsizetype length = std::min(rest.size(), firstReadLength(count));
    for (;;) {
        const QStringView part = rest.left(length);
        const auto newline = std::find_if(part.begin(), part.end(), TextLines::isNewline);
        if (newline != part.end() || length == rest.size())
            return wholeLineTitle(part.left(newline - part.begin()), count);
        if (const auto cut = characterEnd(part, false, count)) {
            // The line goes on past the cut: only white space and markers
            // up to its end leave it uncut.
            qsizetype after = *cut;
            while (after < rest.size() && isTitleTrim(rest.at(after)))
                ++after;
            if (after < rest.size() && !TextLines::isNewline(rest.at(after)))
                return rest.left(*cut).toString() + QStringLiteral("…");
            return wholeLineTitle(rest.left(after), count);
        }
        length = std::min(rest.size(), (length + 1) * 2);
    }
}

} // namespace

QString firstLineTitle(const QString& text, int maxCharacters)
{
    // The first character that is neither a line break nor white space or a
    // marker starts the first line that is not empty once trimmed.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isTitleTrim(c) && !TextLines::isNewline(c))
            return lineTitle(QStringView(text).mid(i), maxCharacters);
    }
    return QStringLiteral("Empty note");
}

} // namespace NoteTitles
