#include "editor/PasteDecision.h"
#include "editor/TypingRules.h"
#include "richtext/TextStyles.h"

#include <benchmark/benchmark.h>

namespace {

// About 100 KB of note text in short lines, with lists and spans.
RichText largeNote(const QString& lastLine)
{
    const QString block = QStringLiteral(
        "\u25CB buy milk and bread\n"
        "\u25CF call the plumber about the sink\n"
        "\u2022 a bullet with snake_case_name and 2*3*4\n"
        "12. a numbered item with some text\n"
        "A plain paragraph that goes on for a while without any markers at all, just text.\n");
    QString text;
    while (text.size() < 100 * 1024)
        text += block;
    return RichText(text + lastLine, plainAttributes());
}

// One keystroke at the end of the note: the editor builds the context from
// its current paragraph and asks for the rule; a rule's edit is applied.
void keystroke(benchmark::State& state, const RichText& note, const QString& key)
{
    const TextRange caret { note.length(), 0 };
    for (auto _ : state) {
        const EditorContext context = EditorContext::around(note, caret, plainAttributes());
        if (key == u"\n") {
            benchmark::DoNotOptimize(TypingRules::pressReturn(context));
        } else {
            benchmark::DoNotOptimize(TypingRules::typeText(context, key));
        }
    }
}

void BM_KeystrokeLetter100KB(benchmark::State& state)
{
    keystroke(state, largeNote(QStringLiteral("some words")), QStringLiteral("s"));
}
BENCHMARK(BM_KeystrokeLetter100KB)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeClosingBold100KB(benchmark::State& state)
{
    keystroke(state, largeNote(QStringLiteral("a **bold*")), QStringLiteral("*"));
}
BENCHMARK(BM_KeystrokeClosingBold100KB)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeBulletShortcut100KB(benchmark::State& state)
{
    keystroke(state, largeNote(QStringLiteral("-")), QStringLiteral(" "));
}
BENCHMARK(BM_KeystrokeBulletShortcut100KB)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeReturnOnNumberedItem100KB(benchmark::State& state)
{
    keystroke(state, largeNote(QStringLiteral("41. item")), QStringLiteral("\n"));
}
BENCHMARK(BM_KeystrokeReturnOnNumberedItem100KB)->Unit(benchmark::kMicrosecond);

// The worst case: the whole 100 KB note is one line full of markers and the
// typed asterisk closes a span, so the line is matched from its start.
void BM_KeystrokeClosingBoldOneLine100KB(benchmark::State& state)
{
    QString line;
    while (line.size() < 100 * 1024)
        line += QStringLiteral("a *b* c **d** e_f_g `h` ~~i~~ ");
    keystroke(
        state, RichText(line + QStringLiteral("**last*"), plainAttributes()), QStringLiteral("*"));
}
BENCHMARK(BM_KeystrokeClosingBoldOneLine100KB)->Unit(benchmark::kMicrosecond);

// 1 MB of clipboard text with control characters and unpaired surrogates,
// pasted into the middle of the 100 KB note and applied to it.
QString megabyteOfText()
{
    QString text;
    text.reserve(1024 * 1024);
    for (int i = 0; text.size() < 1024 * 1024; ++i) {
        text += QStringLiteral("- [ ] pasted **line** number ");
        text += QString::number(i);
        text += QChar(char16_t(i % 32));
        if (i % 7 == 0) text += QChar(char16_t(0xD800 + i % 0x400));
        text += u'\n';
    }
    return text;
}

void BM_Paste1MB(benchmark::State& state)
{
    const RichText note = largeNote(QString());
    const ClipboardContents contents { megabyteOfText(), QImage() };
    const TextRange caret { note.length() / 2, 0 };
    for (auto _ : state) {
        const EditorContext context = EditorContext::around(note, caret, plainAttributes());
        const std::optional<EditorEdit> edit = PasteDecision::paste(context, contents, 300.0);
        RichText after = note;
        applyEditorEdit(after, *edit);
        benchmark::DoNotOptimize(after);
    }
}
BENCHMARK(BM_Paste1MB)->Unit(benchmark::kMillisecond);

void BM_PasteMarkdown1MB(benchmark::State& state)
{
    const RichText note = largeNote(QString());
    const ClipboardContents contents { megabyteOfText(), QImage() };
    const TextRange caret { note.length() / 2, 0 };
    for (auto _ : state) {
        const EditorContext context = EditorContext::around(note, caret, plainAttributes());
        benchmark::DoNotOptimize(PasteDecision::pasteMarkdown(context, contents));
    }
}
BENCHMARK(BM_PasteMarkdown1MB)->Unit(benchmark::kMillisecond);

} // namespace
