#pragma once

#include <QString>

// The title rules shared by open notes and Recently Deleted.
namespace NoteTitles {

// Spaces and tabs (Unicode space separators and the tab) trimmed.
QString trimmedWhiteSpace(const QString& text);
// Also trims line and paragraph terminators.
QString trimmedWhiteSpaceAndNewlines(const QString& text);

// The first line of `text` that is not empty once white space and the
// markers "○●☐☑" are trimmed from its ends, cut to `maxCharacters`
// user-perceived characters plus "…"; "Empty note" when there is none.
QString firstLineTitle(const QString& text, int maxCharacters);

// The first `count` user-perceived characters.
QString leftGraphemes(const QString& text, int count);

} // namespace NoteTitles
