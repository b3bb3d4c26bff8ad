#pragma once

#include "common/TextRange.h"
#include "richtext/NoteFontStyle.h"
#include "richtext/RichText.h"

// The editor's tidy pass as a computation on rich text: fonts of the note's
// style on the edited runs and, when characters changed, list indents on
// the paragraphs around them. Running it on text before it goes into the
// editor spares the editor a second layout of a large edit.
namespace TidyPass {

struct Result {
    // The part of the text the pass looked at, and that part tidied.
    TextRange window;
    RichText tidied;
};

Result run(const RichText& content, TextRange edited, bool charactersEdited, NoteFontStyle style);

// The whole of `content` as the pass leaves it.
RichText tidyAll(const RichText& content, NoteFontStyle style);

// `replacement` as the pass would leave it once it stood in `range` of
// `content`.
RichText tidyReplacement(
    const RichText& content, TextRange range, const RichText& replacement, NoteFontStyle style);

} // namespace TidyPass
