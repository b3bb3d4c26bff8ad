#pragma once

#include "common/FontDescriptor.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Ignorable destinations ({\*\name ...}) through which our RTF carries what
// plain RTF cannot say exactly. Other readers skip them; ours restores the
// exact values from them.
namespace RtfMarks {

// Inside a font-table entry: the entry's design ("system", "rounded", ...).
inline constexpr char kFontDesign[] = "skylatchfont";
// After \colortbl: the exact colour of each table entry, ';'-separated and
// aligned with it: a registered colour name or "red green blue alpha".
inline constexpr char kColorTable[] = "skylatchcolortbl";
// After the character words of a run: exact values plain RTF rounds or
// cannot express ("nofont", "size=", "strike=", "ul=", "kern=").
inline constexpr char kRun[] = "skylatchrun";
// After \pard and its words: the exact paragraph style ("head first after").
inline constexpr char kParagraph[] = "skylatchpara";
// Before \par: the UTF-16 code units (decimal) the break stands for, when
// they are not a single line feed.
inline constexpr char kBreak[] = "skylatchchar";
// Before a picture: its exact display size in points ("width height").
inline constexpr char kImageSize[] = "skylatchimagesize";

// Characters with a meaning of their own in RTF.
inline constexpr char16_t kObjectReplacement = 0xFFFC; // an image attachment
inline constexpr char16_t kLineSeparator = 0x2028; // \line

QByteArray designName(FontDescriptor::Design design);
std::optional<FontDescriptor::Design> designFromName(QByteArrayView name);

} // namespace RtfMarks
