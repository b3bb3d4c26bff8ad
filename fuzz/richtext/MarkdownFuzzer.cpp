#include "InputTimeBound.h"
#include "richtext/markdown/MarkdownFormatting.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// Markdown import of arbitrary text: the first byte picks UTF-8 or raw
// UTF-16 (unpaired surrogates and NUL included).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const InputTimeBound bound(std::chrono::seconds(2));
    const bool utf16 = data[0] & 1;
    ++data;
    --size;
    QString markdown;
    if (utf16) {
        markdown.resize(qsizetype(size / 2));
        for (qsizetype i = 0; i < markdown.size(); ++i) {
            const auto unit = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
            markdown[i] = QChar(unit);
        }
    } else {
        markdown = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    const RichText result = MarkdownFormatting::attributedString(markdown);
    // The import only drops markers, fences and CRs of CR LF.
    if (result.length() > markdown.size()) __builtin_trap();
    RichText again = result;
    MarkdownFormatting::applyInlineMarkdown(again);
    return 0;
}
