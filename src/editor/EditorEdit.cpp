/*
 * Replays the steps of an edit on a note in their given order; selection and typing attributes are
 * left to the caller.
 */
#include "editor/EditorEdit.h"

void applyEditorEdit(RichText& note, const EditorEdit& edit)
{
    for (const TextEdit& step : edit.steps)
        note.replace(step.range, step.replacement);
}
