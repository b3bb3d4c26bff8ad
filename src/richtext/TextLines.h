#pragma once

#include "common/TextRange.h"

#include <QList>
#include <QString>
#include <QStringView>

// Lines and paragraphs of note text.
//
// Line terminators: LF, CR, CR LF, U+0085, U+2028, U+2029.
// Paragraph terminators: LF, CR, CR LF, U+2029 (a line separator or NEL
// breaks a line but stays inside its paragraph).
namespace TextLines {

struct Segment {
    TextRange content; // without its terminator
    TextRange enclosing; // with its terminator
};

bool isLineBreak(QChar c);
// Any newline character, vertical tab and form feed included: what titles
// and line counts break on.
bool isNewline(QChar c);
bool isParagraphBreak(QChar c);
// "White space": tab and the Unicode space separators (Zs), not line breaks.
bool isWhiteSpace(QChar c);
QStringView trimmedWhiteSpace(QStringView text);

// The whole lines (or paragraphs) that `range` touches, terminators included.
TextRange lineRange(QStringView text, TextRange range);
TextRange paragraphRange(QStringView text, TextRange range);

// Lines (or paragraphs) within `range` after widening it to whole ones.
// Empty text has no segments; a text ending in a terminator has no empty
// segment after it.
QList<Segment> lines(QStringView text, TextRange range);
QList<Segment> paragraphs(QStringView text, TextRange range);

// Whether `index` starts a line in the sense of the line-start markers:
// index 0 or right after CR or LF.
bool isMarkerLineStart(QStringView text, int index);

// Number of user-perceived characters (grapheme clusters).
int graphemeCount(const QString& text);

} // namespace TextLines
