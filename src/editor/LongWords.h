#pragma once

#include "common/TextRange.h"

#include <QStringView>

// Runs of characters with no white space or line break in them ("words").
// Qt wraps a word wider than a line by measuring the whole rest of the word
// for every line it makes, so a paragraph of a few hundred thousand unbroken
// characters takes seconds to lay out; a note holding such a word wraps
// anywhere instead.
namespace LongWords {

// Words this long and longer wrap anywhere.
inline constexpr int kLimit = 2000;

// Whether a word of `limit` characters or more meets `range`; looks at
// most `limit` characters beyond each end of the range.
bool meets(QStringView text, TextRange range, int limit = kLimit);
// Whether `text` holds such a word anywhere.
bool contains(QStringView text, int limit = kLimit);

} // namespace LongWords
