// Random text and keystrokes through the typing rules, checkbox clicks and
// paste: nothing may crash, every edit must fit the note, and reading only
// the caret's paragraph must decide exactly as reading the whole note.
#include "InputTimeBound.h"
#include "editor/CheckboxClicks.h"
#include "editor/PasteDecision.h"
#include "editor/TypingRules.h"
#include "richtext/TextStyles.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { }
    bool atEnd() const { return m_position >= m_size; }
    // Past the end this yields zeros instead of failing, so an operation cut short by the end of
    // the input still gets its operands.
    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_position++]; }
    char16_t unit() { return char16_t(byte() | (byte() << 8)); }
    // Raw UTF-16 units, unpaired surrogates and control characters included.
    QString text(int units)
    {
        QString result;
        // The text may come out shorter than asked for, because it stops when the input is used
        // up.
        for (int i = 0; i < units && !atEnd(); ++i)
            result.append(QChar(unit()));
        return result;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// Keys that take part in some rule, plus breaks and a lone surrogate.
constexpr char16_t kKeys[] = {
    u' ',
    u'*',
    u'_',
    u'~',
    u'`',
    u'-',
    u'[',
    u']',
    u'x',
    u'X',
    u'#',
    u'a',
    u'1',
    u'.',
    u'9',
    u'+',
    u'\u25CB',
    u'\u25CF',
    u'\u2610',
    u'\u2022',
    u'\r',
    u'\u2028',
    char16_t(0xD800),
};

void check(bool condition)
{
    // Calls abort directly because an assert would vanish in a build with NDEBUG, and the fuzzer
    // would then find nothing.
    if (!condition) std::abort();
}

void checkFits(const RichText& note, const EditorEdit& edit)
{
    RichText after = note;
    for (const TextEdit& step : edit.steps) {
        // Each range is measured against the text left by the steps before it, so the steps are
        // applied one by one to a copy. A range that ends exactly at the length is allowed; that
        // is how text is added at the end.
        check(step.range.location >= 0 && step.range.end() <= after.length());
        after.replace(step.range, step.replacement);
    }
    check(edit.selection.location >= 0 && edit.selection.end() <= after.length());
}

struct Editor {
    RichText note;
    TextRange selection;
    TextAttributes typing = plainAttributes();

    // The rules are asked through both of these contexts, and the answers must be equal. The
    // second one hands over the full note, starting at position 0.
    EditorContext local() const { return EditorContext::around(note, selection, typing); }
    EditorContext whole() const { return { note, 0, selection, typing }; }

    void apply(const std::optional<EditorEdit>& edit)
    {
        // No edit means that the rule declined, and the note, selection and typing attributes stay
        // as they are.
        if (!edit) return;
        checkFits(note, *edit);
        applyEditorEdit(note, *edit);
        selection = edit->selection;
        // An edit that names no typing attributes leaves the current ones in force for the next
        // key.
        if (edit->typingAttributes) typing = *edit->typingAttributes;
    }

    void type(const QString& key)
    {
        const std::optional<EditorEdit> edit = TypingRules::typeText(local(), key);
        // Compares the optionals themselves, so the two contexts must also agree on when no rule
        // applies.
        check(edit == TypingRules::typeText(whole(), key));
        if (edit) {
            apply(edit);
            return;
        }
        // Without a rule the key is inserted as it is, replacing the selection. With 2 characters
        // selected at 3, a one-unit key leaves the caret at 4.
        note.replace(selection, key, typing);
        selection = { selection.location + int(key.size()), 0 };
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Declared first so that it is destroyed last: its destructor measures the whole run, the
    // early text included.
    const InputTimeBound bound(std::chrono::seconds(2));
    Input input(data, size);
    Editor editor;
    editor.note = RichText(input.text(input.byte() * 4), plainAttributes());
    editor.selection = { editor.note.length(), 0 };

    int operations = 0;
    // The counter is raised before the test, so at most 399 operations run on one input.
    while (!input.atEnd() && ++operations < 400) {
        const std::uint8_t op = input.byte();
        const int length = editor.note.length();
        // Values 4 to 7 fall to the default case, so half of all operation bytes type a key.
        switch (op % 8) {
        case 0: { // move or select
            // The extra 1 lets the caret stand after the last character. The span is then cut to
            // fit: in a note of 5, position 4 with span 3 selects 1.
            const int at = length > 0 ? input.byte() % (length + 1) : 0;
            const int span = input.byte() % 4;
            editor.selection = { at, std::min(span, length - at) };
            break;
        }
        case 1: {
            const EditorEdit edit = TypingRules::pressReturn(editor.local());
            check(edit == TypingRules::pressReturn(editor.whole()));
            editor.apply(edit);
            break;
        }
        case 2: { // click on or beside a box
            const int at = length > 0 ? input.byte() % (length + 1) : 0;
            const QRectF rect(0, 0, 20, 20);
            // The box is 20 wide and x runs from 0 to 29, so the click can land inside it or to
            // its right.
            const QPointF point(input.byte() % 30, 5);
            const auto edit = CheckboxClicks::click(
                EditorContext::around(editor.note, at, editor.selection, editor.typing), at, point,
                rect);
            check(edit == CheckboxClicks::click(editor.whole(), at, point, rect));
            editor.apply(edit);
            break;
        }
        case 3: { // paste raw text, plain or as Markdown
            ClipboardContents contents;
            contents.text = input.text(input.byte());
            // Bit 3 does not affect the remainder by 8, so it is free to choose the kind of paste:
            // 3 pastes plainly, 11 as Markdown.
            editor.apply(op & 8 ? PasteDecision::pasteMarkdown(editor.local(), contents)
                                : PasteDecision::paste(editor.local(), contents, 300.0));
            break;
        }
        default: editor.type(QString(QChar(kKeys[input.byte() % std::size(kKeys)]))); break;
        }
    }
    return 0;
}
