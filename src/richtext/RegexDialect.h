#pragma once

#include <QRegularExpression>
#include <QString>

// The notes' patterns are written for ICU's engine; QRegularExpression runs
// PCRE2, which differs in `.`, `$`, `\s` and `\w`. Patterns are rewritten so
// both engines give the same matches at the same UTF-16 indices.
namespace RegexDialect {

// `.` stops at every ICU line terminator (LF, VT, FF, CR, NEL, U+2028,
// U+2029); `$` also matches before a final terminator or CR LF; `\s` is
// [\t\n\f\r\p{Z}]; `\w` is ICU's word class.
QString translated(const QString& pattern);

// The translated pattern with Unicode properties, no other options; check
// isValid() before use.
QRegularExpression compile(const QString& pattern);

// `text` with unpaired surrogates replaced by U+FFFD: PCRE2 refuses invalid
// UTF-16 as a whole, ICU matches them as lone code points. Same length, so
// match offsets index the original text.
QString matchable(const QString& text);

} // namespace RegexDialect
