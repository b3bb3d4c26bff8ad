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

// Where `line` is cut after `count` user-perceived characters, or nothing
// when it has no more. Reads only as far as the cut, so a title costs the
// same in a paragraph of any length: a boundary inside a prefix is one of
// the whole line, except the prefix's own end (the rules look back, but
// ahead only at the next character).
std::optional<qsizetype> graphemeCut(QStringView line, int count)
{
    if (count <= 0) return line.isEmpty() ? std::nullopt : std::optional<qsizetype>(0);
    qsizetype length = std::min(line.size(), qsizetype(count) * 4 + 16);
    for (;;) {
        const bool whole = length == line.size();
        // Half a pair would stand for a character it is not.
        if (!whole && line.at(length - 1).isHighSurrogate()) --length;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line.left(length));
        int taken = 0;
        for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
            if (next == length && !whole) break;
            // `next` ends character `taken`; the cut needs more to follow it.
            if (++taken == count) return next < line.size() ? std::optional(next) : std::nullopt;
        }
        if (whole) return std::nullopt;
        length = std::min(line.size(), (length + 1) * 2);
    }
}

} // namespace

QString firstLineTitle(const QString& text, int maxCharacters)
{
    const auto trim = [](QChar c) { return TextLines::isWhiteSpace(c) || isMarker(c); };
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !TextLines::isNewline(text.at(i))) continue;
        QStringView line = QStringView(text).mid(start, i - start);
        start = i + 1;
        while (!line.isEmpty() && trim(line.front()))
            line = line.mid(1);
        while (!line.isEmpty() && trim(line.back()))
            line.chop(1);
        if (line.isEmpty()) continue;
        if (const auto cut = graphemeCut(line, maxCharacters))
            return line.left(*cut).toString() + QStringLiteral("…");
        return line.toString();
    }
    return QStringLiteral("Empty note");
}

} // namespace NoteTitles
