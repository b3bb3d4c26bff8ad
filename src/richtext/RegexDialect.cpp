/*
 * Rewrites a pattern in one left-to-right scan, copying most characters through and expanding `.`,
 * `$`, `\s`, `\w`, `\S` and `\W` into explicit classes or assertions. compile() hands the
 * rewritten pattern to QRegularExpression, while matchable() prepares the subject text, so a match
 * needs both steps. Nothing is kept between calls beyond the constant fragments.
 */
#include "richtext/RegexDialect.h"

namespace RegexDialect {
namespace {

// These three hold class members without brackets, so the code that uses them chooses between
// `[...]`, `[^...]` and a class that is already open.
const QString kLineTerminators = QStringLiteral(R"(\n\x0B\f\r\x{85}\x{2028}\x{2029})");
const QString kSpaceMembers = QStringLiteral(R"(\t\n\f\r\p{Z})");
const QString kWordMembers = QStringLiteral(R"(\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D})");

// `$` without multi-line mode: at the end, or before a final line
// terminator or CR LF, but never between that CR and LF.
const QString kDollar
    = QStringLiteral(R"((?:(?=\r\n\z|[\x0B\f\r\x{85}\x{2028}\x{2029}]?\z)|(?<!\r)(?=\n\z)))");

} // namespace

QString translated(const QString& pattern)
{
    QString out;
    out.reserve(pattern.size() * 2);
    bool inClass = false;
    bool classStart = false; // right after "[" or "[^", where "]" is literal
    const qsizetype size = pattern.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = pattern[i];
        const bool wasClassStart = classStart;
        classStart = false;
        if (c == u'\\' && i + 1 < size) {
            const QChar next = pattern[i + 1];
            ++i;
            // Text between \Q and \E is literal and is copied whole, so a `.` or `$` in it stays
            // unexpanded. Without an \E the quote runs to the end of the pattern.
            if (next == u'Q') {
                const qsizetype end = pattern.indexOf(QStringLiteral("\\E"), i + 1);
                const qsizetype stop = end < 0 ? size : end + 2;
                out += QStringView(pattern).mid(i - 1, stop - (i - 1));
                i = stop - 1;
                continue;
            }
            // Inside a class the bare members are spliced in, because a nested `[` would be read
            // as a literal there.
            if (next == u's' || next == u'w') {
                const QString& members = next == u's' ? kSpaceMembers : kWordMembers;
                out += inClass ? members : u'[' + members + u']';
                continue;
            }
            if (!inClass && (next == u'S' || next == u'W')) {
                out += u"[^" + (next == u'S' ? kSpaceMembers : kWordMembers) + u']';
                continue;
            }
            // Copying the escape as a pair keeps `\.`, `\$`, `\[` and `\]` from being read as
            // syntax on the next pass.
            out += c;
            out += next;
            continue;
        }
        if (inClass) {
            if (c == u'[' && i + 1 < size && pattern[i + 1] == u':') {
                // POSIX class such as [:alpha:]; copy it whole.
                const qsizetype end = pattern.indexOf(QStringLiteral(":]"), i + 2);
                if (end >= 0) {
                    out += QStringView(pattern).mid(i, end + 2 - i);
                    i = end + 1;
                    continue;
                }
            }
            // In `[^]a]` the `^` right after `[` keeps classStart set, so the first `]` is a
            // member and the second closes the class.
            if (c == u']' && !wasClassStart)
                inClass = false;
            else if (c == u'^' && wasClassStart && out.endsWith(u'['))
                classStart = true;
            out += c;
            continue;
        }
        if (c == u'[') {
            inClass = true;
            classStart = true;
            out += c;
        } else if (c == u'.') {
            out += u"[^" + kLineTerminators + u']';
        } else if (c == u'$') {
            out += kDollar;
        } else {
            out += c;
        }
    }
    return out;
}

QRegularExpression compile(const QString& pattern)
{
    return QRegularExpression(translated(pattern), QRegularExpression::UseUnicodePropertiesOption);
}

QString matchable(const QString& text)
{
    QString result;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        bool lone = false;
        if (c.isHighSurrogate())
            lone = !(i + 1 < size && text[i + 1].isLowSurrogate());
        else if (c.isLowSurrogate())
            lone = !(i > 0 && text[i - 1].isHighSurrogate());
        if (!lone) continue;
        // The copy is made at the first lone surrogate, so text without one is returned unchanged.
        // Neighbours are read from `text`, which keeps earlier replacements out of the test.
        if (result.isNull()) result = text;
        result[i] = QChar::ReplacementCharacter;
    }
    return result.isNull() ? text : result;
}

} // namespace RegexDialect
