#include "notes/NoteTitles.h"

#include "richtext/TextLines.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace NoteTitles {

namespace {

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
    return trimmed(text, [](QChar c) { return TextLines::isWhiteSpace(c) || isNewline(c); });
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

QString firstLineTitle(const QString& text, int maxCharacters)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isNewline(text.at(i))) continue;
        const QString line = trimmed(text.mid(start, i - start),
            [](QChar c) { return TextLines::isWhiteSpace(c) || isMarker(c); });
        start = i + 1;
        if (line.isEmpty()) continue;
        if (TextLines::graphemeCount(line) <= maxCharacters) return line;
        return leftGraphemes(line, maxCharacters) + QStringLiteral("…");
    }
    return QStringLiteral("Empty note");
}

} // namespace NoteTitles
