/*
 * Converts a rich text to RTF in one pass over its runs, then builds the header and puts it in
 * front. The body has to come first because the font and colour tables fill up as runs ask for
 * their index, and the header lists what was collected. Paragraph and character formats are
 * restated from a reset, so a run never depends on the styling of the one before. The low-level
 * emitters share a flag that says whether the last control word still needs a space before literal
 * text.
 */
#include "richtext/rtf/RtfWriter.h"

#include "richtext/rtf/RtfMarks.h"

#include <QBuffer>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;

QByteArray number(double value)
{
    // The shortest form that parses back to the same double, so a value in a mark survives the
    // round trip: 0.1 is written as 0.1, not as a long expansion.
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// RTF measures in twips and half-points; values beyond int range are
// clamped here and carried exactly by a mark.
long long scaled(double value, double factor)
{
    // NaN would pass through the clamp and has no defined rounding, so NaN and infinities become
    // 0.
    if (!std::isfinite(value)) return 0;
    // With both indents held to 1e9, their difference in writeParagraph stays within 2e9, which
    // still fits a signed 32-bit parameter.
    constexpr double kLimit = 1e9;
    return std::llround(std::clamp(value * factor, -kLimit, kLimit));
}

bool exactlyScaled(double value, double factor)
{
    // Undoes the scaling and compares: 12.5 gives 250 twips and back 12.5, so no mark is needed,
    // while 12.34 gives 247 and back 12.35. Clamped and non-finite values fail the comparison too,
    // and so get a mark.
    return double(scaled(value, factor)) / factor == value;
}

// What other programs show for a colour with opacity: the colour over white
// paper. Named colours report their light form.
int compositeOverWhite(double component, double alpha)
{
    // A non-finite opacity counts as opaque and a non-finite component as 0. Black at half opacity
    // gives 0.5 * 255 = 127.5, which rounds to 128.
    const double a = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    const double c = std::isfinite(component) ? std::clamp(component, 0.0, 1.0) : 0.0;
    return int(std::lround((a * c + (1.0 - a)) * 255.0));
}

QByteArray exactColor(const TextColor& color)
{
    // The colour table holds flattened RGB, which loses both the name and the opacity. This keeps
    // the name, or else the four components separated by spaces.
    if (color.isNamed()) return color.registeredName().toLatin1();
    return number(color.red()) + ' ' + number(color.green()) + ' ' + number(color.blue()) + ' '
        + number(color.alpha());
}

struct FontClass {
    const char* family;
    const char* word;
    int pitch;
};

FontClass fontClass(FontDescriptor::Design design)
{
    switch (design) {
    case FontDescriptor::Design::System: return { "Sans", "fswiss", 2 };
    case FontDescriptor::Design::Rounded: return { "Sans", "fswiss", 2 };
    case FontDescriptor::Design::Serif: return { "Serif", "froman", 2 };
    case FontDescriptor::Design::Monospaced: return { "Monospace", "fmodern", 1 };
    // The family stays empty because header() takes the name from the font's own table entry for
    // this design.
    case FontDescriptor::Design::Named: return { "", "fnil", 0 };
    }
    return { "Sans", "fswiss", 2 };
}

// Printable ASCII that RTF takes literally.
bool isPlain(char16_t c)
{
    return c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}';
}

} // namespace

RtfWriter::RtfWriter(Images images) : m_images(images)
{
    // \deff0 is the system font, so a \plain run reads as the system face.
    m_fonts.push_back({ FontDescriptor::Design::System, {} });
}

QByteArray RtfWriter::write(const RichText& text, Images images)
{
    RtfWriter writer(images);
    // Most of a note is plain text, one byte a character.
    writer.m_body.reserve(2 * text.length() + 4096);
    // Must run before header(), which reads the fonts and colours gathered here.
    writer.writeBody(text);
    QByteArray out = writer.header();
    out.reserve(out.size() + writer.m_body.size() + 2);
    out.append(writer.m_body);
    // Closes the group that header() opened with {\rtf1.
    out.append("}\n", 2);
    return out;
}

void RtfWriter::writeBody(const RichText& text)
{
    // Links form the outer loop so that one field spans a whole link even when its formatting
    // changes inside; the inner loop then splits it into runs of equal attributes.
    for (const AttributeRun& linkRun :
        text.runsOf(TextAttributes::Key::Link, { 0, text.length() })) {
        const std::optional<QString>& link = linkRun.attributes.link;
        // A \pard inside the field's groups ends with them.
        const std::optional<ParagraphStyle> paragraphBefore = m_paragraph;
        if (link) writeLinkStart(*link);
        text.forEachRun(linkRun.range, [&](TextRange range, const TextAttributes& attributes) {
            // m_paragraph starts out absent, so a first run without a paragraph style would look
            // unchanged; the empty-body test still gives it a \pard.
            if (attributes.paragraph != m_paragraph || m_body.isEmpty())
                writeParagraph(attributes.paragraph);
            writeCharacterFormat(attributes);
            writeRunText(QStringView(text.text()).mid(range.location, range.length), attributes);
        });
        if (link) {
            // Closes the inner result group, \fldrslt and \field, the three groups writeLinkStart
            // leaves open.
            raw("}}}\n");
            m_paragraph = paragraphBefore;
        }
    }
}

void RtfWriter::writeLinkStart(const QString& link)
{
    // Field-code quoting first (\" and \\), then RTF escaping on top.
    QString quoted;
    quoted.reserve(link.size());
    for (const QChar c : link) {
        // A link a"b becomes a\"b here and a\\"b after RTF escaping; a single backslash ends up as
        // four.
        if (c == u'"' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    raw("{\\field{\\*\\fldinst{HYPERLINK \"");
    escapedText(quoted);
    raw("\"}}{\\fldrslt{");
}

void RtfWriter::writeParagraph(const std::optional<ParagraphStyle>& paragraph)
{
    word("pard");
    // Recorded before the early return, so following runs without a style compare equal and don't
    // repeat \pard.
    m_paragraph = paragraph;
    if (!paragraph) return;
    const long long left = scaled(paragraph->headIndent, 20);
    // RTF counts the first line from the left indent, not from the margin: a head indent of 20
    // with a first line at 0 gives \li400 and \fi-400.
    const long long first = scaled(paragraph->firstLineHeadIndent, 20) - left;
    const long long after = scaled(paragraph->paragraphSpacing, 20);
    if (left != 0) word("li", left);
    if (first != 0) word("fi", first);
    if (after != 0) word("sa", after);
    const bool exact = exactlyScaled(paragraph->headIndent, 20)
        && exactlyScaled(paragraph->firstLineHeadIndent, 20)
        && exactlyScaled(paragraph->paragraphSpacing, 20);
    // A style that is all zeros writes no words and would read as no style at all, so it gets a
    // mark as well.
    if (!exact || (left == 0 && first == 0 && after == 0)) {
        writeMark(RtfMarks::kParagraph,
            number(paragraph->headIndent) + ' ' + number(paragraph->firstLineHeadIndent) + ' '
                + number(paragraph->paragraphSpacing));
    }
}

void RtfWriter::writeCharacterFormat(const TextAttributes& attributes)
{
    // Resets character formatting, so the code below has to switch things on but never off.
    word("plain");
    QByteArrayList exact;
    if (const std::optional<FontDescriptor>& font = attributes.font) {
        word("f", fontIndex(*font));
        // At least one half-point is written. The check below compares with this raised value, so
        // a size of 0 still gets a mark. A size of 12.3 becomes \fs25, which reads as 12.5, and
        // adds size=12.3.
        const long long halfPoints = std::max(1LL, scaled(font->pointSize, 2));
        word("fs", halfPoints);
        if (double(halfPoints) / 2.0 != font->pointSize)
            exact.append("size=" + number(font->pointSize));
        if (font->bold) word("b");
        if (font->italic) word("i");
    } else {
        // Without this, the reset alone would read as the system font rather than as no font.
        exact.append("nofont");
    }
    if (attributes.foreground) word("cf", colorIndex(*attributes.foreground));
    if (attributes.background) {
        const int index = colorIndex(*attributes.background);
        word("cb", index);
        word("highlight", index);
        // Character shading: what word processors read as a run background.
        word("chshdng", 0);
        word("chcbpat", index);
    }
    if (const std::optional<int>& strike = attributes.strikethrough) {
        // Any nonzero style shows as a plain strike, and 1 is what that word stands for. An
        // explicit 0 writes no word, just strike=0, which keeps it apart from an absent attribute.
        // Underline works the same way.
        if (*strike != 0) word("strike");
        if (*strike != 1) exact.append("strike=" + QByteArray::number(*strike));
    }
    if (const std::optional<int>& underline = attributes.underline) {
        if (*underline != 0) word("ul");
        if (*underline != 1) exact.append("ul=" + QByteArray::number(*underline));
    }
    if (const std::optional<double>& kern = attributes.kern) {
        const long long twips = scaled(*kern, 20);
        if (twips != 0) {
            // \expnd counts quarter points and \expndtw twips, so a kern of 1.5 gives 6 and 30.
            word("expnd", scaled(*kern, 4));
            word("expndtw", twips);
        }
        // A kern that rounds to 0 twips has no control word, so the mark alone shows that it was
        // set.
        if (twips == 0 || !exactlyScaled(*kern, 20)) exact.append("kern=" + number(*kern));
    }
    if (!exact.isEmpty()) writeMark(RtfMarks::kRun, exact.join(' '));
}

void RtfWriter::writeRunText(QStringView text, const TextAttributes& attributes)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'\n':
            word("par");
            raw("\n");
            break;
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                writeBreakMark(text.mid(i, 2));
                // Skips the LF of the pair, which would otherwise produce a second \par.
                ++i;
            } else {
                writeBreakMark(text.mid(i, 1));
            }
            word("par");
            raw("\n");
            break;
        case kParagraphSeparator:
            writeBreakMark(text.mid(i, 1));
            word("par");
            raw("\n");
            break;
        case RtfMarks::kLineSeparator: word("line"); break;
        case u'\t': word("tab"); break;
        case RtfMarks::kObjectReplacement:
            if (m_images == Images::Embed && attributes.attachment)
                writePicture(*attributes.attachment);
            else
                unicode(c);
            break;
        default:
            if (isPlain(c)) {
                // A stretch of plain characters goes out in one piece.
                qsizetype end = i + 1;
                while (end < text.size() && isPlain(text[end].unicode()))
                    ++end;
                if (m_needsDelimiter) m_body += ' ';
                const qsizetype old = m_body.size();
                m_body.resize(old + (end - i));
                char* out = m_body.data() + old;
                for (qsizetype k = i; k < end; ++k)
                    *out++ = char(text[k].unicode());
                m_needsDelimiter = false;
                // The loop's own increment then moves on to the first character after the stretch.
                i = end - 1;
            } else {
                escapedText(text.mid(i, 1));
            }
            break;
        }
    }
}

void RtfWriter::writePicture(const ImageAttachment& image)
{
    const double width = image.displaySize.width();
    const double height = image.displaySize.height();
    if (!exactlyScaled(width, 20) || !exactlyScaled(height, 20))
        writeMark(RtfMarks::kImageSize, number(width) + ' ' + number(height));
    raw("{");
    word("pict");
    word("pngblip");
    QByteArray png = image.png;
    QBuffer buffer(&png);
    QImageReader reader(&buffer, "png");
    // The size comes from the image header. Data without the PNG signature, or with an unreadable
    // size, leaves out the pixel dimensions but is still written.
    const QSize pixels = png.startsWith("\x89PNG") ? reader.size() : QSize();
    if (pixels.isValid()) {
        word("picw", pixels.width());
        word("pich", pixels.height());
    }
    word("picwgoal", scaled(width, 20));
    word("pichgoal", scaled(height, 20));
    // Ends the \pichgoal number; hex digits directly after it would be read as part of it.
    raw("\n");
    const QByteArray hex = image.png.toHex();
    constexpr qsizetype kLine = 128;
    for (qsizetype at = 0; at < hex.size(); at += kLine) {
        m_body += hex.mid(at, kLine);
        m_body += '\n';
    }
    raw("}");
}

void RtfWriter::writeBreakMark(QStringView characters)
{
    QByteArrayList units;
    for (const QChar c : characters)
        units.append(QByteArray::number(c.unicode()));
    writeMark(RtfMarks::kBreak, units.join(' '));
}

void RtfWriter::writeMark(const char* name, const QByteArray& content)
{
    // \* tells readers that don't know the name to skip the group. The content goes out unescaped,
    // so callers must pass none of RTF's special characters.
    raw("{\\*\\");
    bytes(name, qsizetype(std::strlen(name)));
    m_body += ' ';
    raw(content);
    raw("}");
}

QByteArray RtfWriter::header() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    // A scratch writer, used for its escaping alone; its body is cleared for each font.
    RtfWriter names(Images::Omit);
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        const FontKey& font = m_fonts[i];
        const FontClass kind = fontClass(font.design);
        names.m_body.clear();
        names.m_needsDelimiter = false;
        names.escapedText(font.design == FontDescriptor::Design::Named
                ? font.family
                : QString::fromLatin1(kind.family),
            Semicolons::Escaped);
        out += "{\\f" + QByteArray::number(qulonglong(i)) + '\\' + kind.word + "\\fprq"
            + QByteArray::number(kind.pitch) + "\\fcharset0{\\*\\" + RtfMarks::kFontDesign + ' '
            + RtfMarks::designName(font.design) + '}' + names.m_body + ";}";
    }
    out += "}\n{\\colortbl;";
    // The leading empty item mirrors the empty first entry of \colortbl, so both lists share the
    // same positions: two colours give ;first;second; in the mark.
    QByteArrayList exact { QByteArray() };
    for (const TextColor& color : m_colors) {
        out += "\\red" + QByteArray::number(compositeOverWhite(color.red(), color.alpha()))
            + "\\green" + QByteArray::number(compositeOverWhite(color.green(), color.alpha()))
            + "\\blue" + QByteArray::number(compositeOverWhite(color.blue(), color.alpha())) + ';';
        exact.append(exactColor(color));
    }
    out += "}\n";
    if (!m_colors.empty())
        out += "{\\*\\" + QByteArray(RtfMarks::kColorTable) + ' ' + exact.join(';') + ";}\n";
    return out;
}

int RtfWriter::fontIndex(const FontDescriptor& font)
{
    // The family counts for named fonts alone, so other fonts of one design share an entry.
    // Entries are appended and never moved, because the body already contains their indexes.
    FontKey key { font.design,
        font.design == FontDescriptor::Design::Named ? font.family : QString() };
    const auto it = std::find(m_fonts.begin(), m_fonts.end(), key);
    if (it != m_fonts.end()) return int(it - m_fonts.begin());
    m_fonts.push_back(std::move(key));
    return int(m_fonts.size()) - 1;
}

int RtfWriter::colorIndex(const TextColor& color)
{
    const auto it = std::find(m_colors.begin(), m_colors.end(), color);
    // Index 0 is the table's empty default entry, so the first colour is 1. After an append, the
    // new size is already that shifted index.
    if (it != m_colors.end()) return int(it - m_colors.begin()) + 1;
    m_colors.push_back(color);
    return int(m_colors.size());
}

void RtfWriter::word(const char* name)
{
    m_body += '\\';
    bytes(name, qsizetype(std::strlen(name)));
    m_needsDelimiter = true;
}

void RtfWriter::bytes(const char* data, qsizetype size)
{
    // Resizing within the reserved capacity is cheaper than QByteArray's
    // general insert, which every append goes through.
    const qsizetype old = m_body.size();
    m_body.resize(old + size);
    std::memcpy(m_body.data() + old, data, std::size_t(size));
}

void RtfWriter::word(const char* name, long long parameter)
{
    word(name);
    std::array<char, 24> digits {};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), parameter).ptr;
    // The delimiter stays pending after the digits, so that text starting with a digit can't
    // extend the parameter.
    bytes(digits.data(), end - digits.data());
}

void RtfWriter::literal(char c)
{
    if (m_needsDelimiter) m_body += ' ';
    m_body += c;
    m_needsDelimiter = false;
}

void RtfWriter::raw(QByteArrayView text)
{
    // Adds no space even when one is pending, so the text must begin with something that ends a
    // control word by itself, such as a backslash, brace or line break.
    bytes(text.data(), text.size());
    m_needsDelimiter = false;
}

void RtfWriter::escapedText(QStringView text, Semicolons semicolons)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            const char escaped[] { '\\', char(c) };
            raw(QByteArrayView(escaped, 2));
        } else if (c == u';' && semicolons == Semicolons::Escaped) {
            // Keeps a ';' in a font name from ending its table entry.
            raw("\\'3b");
        } else if (c >= 0x20 && c < 0x7F) {
            literal(char(c));
        } else {
            unicode(c);
        }
    }
}

void RtfWriter::unicode(char16_t unit)
{
    // \uN takes a signed 16-bit value; '?' is the fallback for readers
    // without Unicode.
    std::array<char, 16> digits {};
    const auto end
        = std::to_chars(digits.data(), digits.data() + digits.size(), int(std::int16_t(unit))).ptr;
    bytes("\\u", 2);
    bytes(digits.data(), end - digits.data());
    m_body += '?';
    m_needsDelimiter = false;
}
