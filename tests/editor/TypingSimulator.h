#pragma once

#include "editor/EditorContext.h"
#include "editor/EditorEdit.h"
#include "editor/TypingRules.h"
#include "richtext/TextStyles.h"

#include <QString>

// A stand-in for the editor: keeps a note, a selection and typing
// attributes, and does what the editor does with the decisions, with the
// platform's plain insertion where no rule answers. "\n" presses Return.
struct TypingSimulator {
    RichText note;
    TextRange selection;
    TextAttributes typing = plainAttributes();

    // A note ending with the caret, or with "|" marking where the caret is.
    static TypingSimulator withText(
        const QString& text, const TextAttributes& attributes = plainAttributes())
    {
        TypingSimulator editor;
        QString chars = text;
        const qsizetype caret = chars.indexOf(u'|');
        if (caret >= 0) chars.remove(caret, 1);
        editor.note = RichText(chars, attributes);
        editor.selection = { int(caret >= 0 ? caret : chars.size()), 0 };
        editor.typing = attributes;
        return editor;
    }

    EditorContext context() const { return EditorContext::around(note, selection, typing); }
    EditorContext contextAt(int location) const
    {
        return EditorContext::around(note, location, selection, typing);
    }

    void apply(const EditorEdit& edit)
    {
        applyEditorEdit(note, edit);
        selection = edit.selection;
        if (edit.typingAttributes) typing = *edit.typingAttributes;
    }

    // Returns how many keys a rule answered.
    int type(const QString& keys)
    {
        int answered = 0;
        for (const QChar key : keys) {
            if (key == u'\n') {
                apply(TypingRules::pressReturn(context()));
                ++answered;
                continue;
            }
            if (const auto edit = TypingRules::typeText(context(), QString(key))) {
                apply(*edit);
                ++answered;
                continue;
            }
            note.replace(selection, QString(key), typing);
            selection = { selection.location + 1, 0 };
        }
        return answered;
    }

    const QString& text() const { return note.text(); }
    TextAttributes at(int index) const { return note.attributesAt(index); }
};
