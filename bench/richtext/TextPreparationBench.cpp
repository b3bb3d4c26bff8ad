/*
 * Times two steps on the same large Markdown text: turning it into rich text, and normalizing rich
 * text that was imported beforehand. Both benchmarks build their input before the timed loop, so
 * the second one leaves out the cost of the import. Each also reports throughput, counted in bytes
 * of UTF-16.
 */
#include "richtext/NoteText.h"
#include "richtext/markdown/MarkdownFormatting.h"

#include <benchmark/benchmark.h>

namespace {

// About 100 KB of Markdown mixing every block and inline rule.
QString largeMarkdown()
{
    const QString block = QStringLiteral(
        "# Weekly notes\n"
        "Some **bold** words, *italic* ones, `code spans` and ~~struck~~ text in a line.\n"
        "- [ ] buy **milk** and _bread_\n"
        "- [x] call the `plumber` about the sink\n"
        "* a bullet with snake_case_name and 2*3*4\n"
        "12. a numbered item with __strong__ text\n"
        "```\n"
        "let x = *not italic*;\n"
        "```\n"
        "A plain paragraph that goes on for a while without any markers at all, just text.\n");
    QString text;
    // Only whole blocks are added, so every code fence that opens is also closed.
    while (text.size() < 100 * 1024)
        text += block;
    return text;
}

void BM_MarkdownImport100KB(benchmark::State& state)
{
    const QString markdown = largeMarkdown();
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownFormatting::attributedString(markdown));
    // A QString holds 16-bit units, hence the factor 2: at least 102,400 units count as 204,800
    // bytes a round.
    state.SetBytesProcessed(int64_t(state.iterations()) * markdown.size() * 2);
}
BENCHMARK(BM_MarkdownImport100KB)->Unit(benchmark::kMillisecond);

void BM_Normalize100KB(benchmark::State& state)
{
    // A stored page: imported text with legacy boxes and a stale colour.
    QString markdown = largeMarkdown();
    // Replaced before the import, so the importer meets the box character and not the open task
    // marker.
    markdown.replace(QStringLiteral("- [ ]"), QStringLiteral("\u2610"));
    RichText stored = MarkdownFormatting::attributedString(markdown);
    TextAttributes red;
    red.foreground = TextColor::rgba(1, 0, 0);
    stored.addAttributes(red, { 0, stored.length() });
    for (auto _ : state)
        benchmark::DoNotOptimize(normalizeNoteText(stored, NoteFontStyle::Serif));
    state.SetBytesProcessed(int64_t(state.iterations()) * stored.length() * 2);
}
BENCHMARK(BM_Normalize100KB)->Unit(benchmark::kMillisecond);

} // namespace
