/*
 * Builds a rich text from the input bytes and checks two properties of normalizeNoteText: it keeps
 * the length, and a second pass changes nothing. The first byte picks the font style; after it,
 * each step takes a control byte, a size byte and a count byte, then two bytes per unit. A broken
 * property traps, which the fuzzer records as a crash.
 */
#include "richtext/NoteText.h"

#include "common/Style.h"
#include "richtext/TextStyles.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// Reads the input as a program: each step appends a few UTF-16 units with
// attributes picked by a control byte.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { }
    bool atEnd() const { return m_position >= m_size; }
    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_position++]; }
    char16_t unit()
    {
        // Read in its own statement because the operands of | have no fixed order. The bytes 0x28
        // 0x20 thus always give U+2028.
        const auto low = byte();
        return char16_t(low | (byte() << 8));
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

const char16_t kInteresting[] = { u'\n', u'\r', u'\u2028', u'\u2029', u'\u0085', u'\u25CB',
    u'\u25CF', u'\u2610', u'\u2611', u'\u2022', u' ', u'.', u'1', u'\0', u'\xD800', u'\xDC00' };

TextAttributes attributesFor(std::uint8_t control, std::uint8_t size)
{
    TextAttributes attributes;
    if (control & 1) {
        FontDescriptor font;
        // The size byte serves several attributes at once: 24 gives design 4, 12 points and, if
        // bit 6 is set, a head indent of 24.
        font.design = FontDescriptor::Design(size % 5);
        if (font.design == FontDescriptor::Design::Named)
            font.family = QStringLiteral("Comic Neue");
        font.pointSize = double(size) / 2.0;
        font.bold = control & 2;
        font.italic = control & 4;
        attributes.font = font;
    }
    if (control & 8) attributes.foreground = TextColor::rgba(1, 0, 0);
    if (control & 16) attributes.background = codeBackgroundColor();
    if (control & 32) attributes.kern = 1.5;
    if (control & 64) {
        ParagraphStyle style;
        style.headIndent = size;
        attributes.paragraph = style;
    }
    if (control & 128) attributes.strikethrough = 2;
    return attributes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader reader(data, size);
    const auto style = NoteFontStyle(reader.byte() % allNoteFontStyles.size());
    RichText text;
    while (!reader.atEnd()) {
        const std::uint8_t control = reader.byte();
        const std::uint8_t fontSize = reader.byte();
        const std::uint8_t count = reader.byte() % 16;
        QString chars;
        for (int i = 0; i < count; ++i) {
            const char16_t u = reader.unit();
            // Random units would rarely hit the special characters, so every multiple of 3 is
            // mapped to one of them: 9 gives index 3, U+2029.
            chars += QChar(u % 3 == 0 ? kInteresting[(u / 3) % std::size(kInteresting)] : u);
        }
        text.append(chars, attributesFor(control, fontSize));
    }
    const RichText result = normalizeNoteText(text, style);
    if (result.length() != text.length()) __builtin_trap();
    // Prepared text is a fixed point.
    if (normalizeNoteText(result, style) != result) __builtin_trap();
    return 0;
}
