/*
 * Checks the RTF codec in both directions. Helpers build styled text from one base set of
 * attributes; a table of such texts is written, read back and compared for full equality, and
 * texts with pictures make the same trip. Other tests take one side alone: the writer's output is
 * searched for control words, and hand-written RTF is read and its text and attributes compared.
 * Further tests give the reader broken or oversized input, which must yield no result instead of
 * partial text. Positions passed to attributesAt are counted by hand, so changing a sample means
 * recounting them.
 */
#include "richtext/rtf/RtfCodec.h"

#include "richtext/rtf/RtfReader.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Design = FontDescriptor::Design;

// The base that the other helpers start from. A style that a case does not mention is therefore
// system 14 in Ink, not an empty attribute set.
TextAttributes plain()
{
    TextAttributes a;
    a.font = FontDescriptor::system(14);
    a.foreground = TextColor::named(TextColor::Name::Ink);
    return a;
}

// Applies the change to a fresh copy of the base, so nothing carries over from one call to the
// next and whatever the change leaves alone keeps its base value.
TextAttributes with(const std::function<void(TextAttributes&)>& change)
{
    TextAttributes a = plain();
    change(a);
    return a;
}

// Leaving out the attributes gives the base style, while passing {} gives a text with no
// attributes at all; the round trip has a case for each.
RichText text(const QString& characters, const TextAttributes& attributes = plain())
{
    return RichText(characters, attributes);
}

// Pieces with their own attributes, one after another.
RichText joined(std::initializer_list<RichText> pieces)
{
    RichText result;
    for (const RichText& piece : pieces)
        result.append(piece);
    return result;
}

// Encodes a one-colour picture in memory. The pixel size matters to callers: a picture read
// without a stated display size is expected to take its size from it.
QByteArray png(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// A picture is a single U+FFFC, the object replacement character, with the image as an attribute.
// The attributes come in by value, so setting the attachment leaves the caller's set as it was.
RichText image(const QByteArray& data, QSizeF size, TextAttributes attributes = plain())
{
    attributes.attachment = ImageAttachment { data, size };
    return RichText(QString(QChar(0xFFFC)), attributes);
}

// Takes code units one by one without pairing surrogates, so a sample can hold half a pair, such
// as 0xD83D between two letters, or a zero unit in the middle.
QString utf16(std::initializer_list<char16_t> units)
{
    QString result;
    for (const char16_t unit : units)
        result += QChar(unit);
    return result;
}

// The name also becomes part of the test's name once its punctuation is replaced, so two cases
// must still differ after that.
struct RoundTripCase {
    const char* name;
    RichText text;
};

// Every text here must survive exactly, attributes included, through both forms of the writer. A
// value that RTF can only approximate is therefore a useful case, and so is a boundary where two
// runs, links or paragraphs meet.
std::vector<RoundTripCase> roundTripCases()
{
    const auto font = [](FontDescriptor descriptor) {
        return with([&](TextAttributes& a) { a.font = descriptor; });
    };
    // \fs counts whole half points, so 13.5 fits as 27, but 13.3 would be 26.6 and 144.125 would
    // be 288.25. Those sizes come back equal only if the RTF carries more than \fs.
    const auto sized = [&](double size) { return font(FontDescriptor::system(size)); };
    // Colour table components are whole numbers up to 255. A component of 0.1 would be 25.5 there,
    // and the table has no place for opacity, so the fractional colours need more than a plain
    // table entry to come back equal.
    const auto foreground
        = [](TextColor color) { return with([&](TextAttributes& a) { a.foreground = color; }); };
    // Both indents are measured from the same edge, so (18, 0, 2) is a hanging indent: the first
    // line starts at 0 and the following lines at 18.
    const auto paragraph = [](double head, double first, double after) {
        return with([&](TextAttributes& a) {
            a.paragraph = ParagraphStyle { head, first, after };
        });
    };
    // The link is added to whatever attributes are given, which lets a bold run share its address
    // with the plain run before it.
    const auto linked = [](const QString& link, TextAttributes a = plain()) {
        a.link = link;
        return a;
    };
    const TextAttributes bold = font(FontDescriptor::system(14, true));
    const TextAttributes italic = font(FontDescriptor::system(14).withItalic(true));

    return {
        { "empty", RichText() },
        { "no attributes at all", text(QStringLiteral("bare"), {}) },
        { "plain", text(QStringLiteral("Hello, world")) },
        { "rtf specials", text(QStringLiteral("a\\b {c} ; d?")) },
        { "system design", text(QStringLiteral("x"), font(FontDescriptor::system(14))) },
        { "rounded design",
            text(QStringLiteral("x"), font({ Design::Rounded, {}, 14, false, false })) },
        { "serif design",
            text(QStringLiteral("x"), font({ Design::Serif, {}, 14, false, false })) },
        { "monospaced design", text(QStringLiteral("x"), font(FontDescriptor::monospaced(13))) },
        { "named face",
            text(QStringLiteral("x"),
                font(FontDescriptor::named(QStringLiteral("Comic Neue"), 14))) },
        { "named face with ; and non-ASCII",
            text(QStringLiteral("x"),
                font(FontDescriptor::named(QStringLiteral("Fönt; {Face}\\"), 14))) },
        { "named face called like the system face",
            joined({ text(QStringLiteral("a"),
                         font(FontDescriptor::named(QStringLiteral("Sans"), 14))),
                text(QStringLiteral("b")) }) },
        { "bold, italic, both",
            joined({ text(QStringLiteral("b"), bold), text(QStringLiteral("i"), italic),
                text(QStringLiteral("bi"),
                    font(FontDescriptor::system(14, true).withItalic(true))) }) },
        { "sizes, half points and fractional",
            joined({ text(QStringLiteral("a"), sized(13.5)), text(QStringLiteral("b"), sized(13.3)),
                text(QStringLiteral("c"), sized(0.2)),
                text(QStringLiteral("d"), sized(144.125)) }) },
        { "named colours",
            joined({ text(QStringLiteral("ink")),
                text(
                    QStringLiteral("done"), foreground(TextColor::named(TextColor::Name::DoneInk))),
                text(QStringLiteral("code"), with([](TextAttributes& a) {
                    a.font = FontDescriptor::monospaced(13);
                    a.background = TextColor::named(TextColor::Name::CodeBackground);
                })) }) },
        { "explicit colours with opacity",
            joined({ text(QStringLiteral("red"), foreground(TextColor::rgba(1, 0, 0))),
                text(QStringLiteral("odd"), foreground(TextColor::rgba(0.1, 0.2, 0.3, 0.4))),
                text(QStringLiteral("bg"), with([](TextAttributes& a) {
                    // The opacity belongs to the background alone; the text keeps the base
                    // foreground, so the two colours must not be mixed up on the way back.
                    a.background = TextColor::rgba(0.93, 0.5, 0.25, 0.75);
                })) }) },
        { "no foreground", text(QStringLiteral("auto"), font(FontDescriptor::system(14))) },
        { "strikethrough values",
            joined({ text(QStringLiteral("one"),
                         with([](TextAttributes& a) { a.strikethrough = 1; })),
                text(QStringLiteral("zero"), with([](TextAttributes& a) { a.strikethrough = 0; })),
                text(QStringLiteral("two"),
                    with([](TextAttributes& a) { a.strikethrough = 2; })) }) },
        { "underline values",
            joined({ text(QStringLiteral("one"), with([](TextAttributes& a) { a.underline = 1; })),
                text(QStringLiteral("double"), with([](TextAttributes& a) { a.underline = 9; })),
                text(QStringLiteral("zero"), with([](TextAttributes& a) { a.underline = 0; })) }) },
        { "kern",
            joined({ text(QStringLiteral("a"), with([](TextAttributes& a) { a.kern = 0.35; })),
                text(QStringLiteral("b"), with([](TextAttributes& a) { a.kern = 0.0; })),
                text(QStringLiteral("c"), with([](TextAttributes& a) { a.kern = -1.5; })),
                text(QStringLiteral("d"), with([](TextAttributes& a) { a.kern = 0.123; })) }) },
        { "paragraph styles",
            joined({ text(QStringLiteral("○ item\n"), paragraph(20, 0, 4)),
                text(QStringLiteral("zero style\n"), paragraph(0, 0, 0)),
                text(QStringLiteral("none\n")),
                text(QStringLiteral("odd\n"), paragraph(17.3, 2.1, 0.05)),
                text(QStringLiteral("hanging"), paragraph(18, 0, 0)) }) },
        { "paragraph style spanning runs",
            joined({ text(QStringLiteral("• a "), paragraph(18, 0, 2)),
                text(QStringLiteral("bold"), with([](TextAttributes& a) {
                    a.font = FontDescriptor::system(14, true);
                    // No line feed separates this run from the one before, so both lie in one
                    // paragraph and repeat the same style; only the font differs.
                    a.paragraph = ParagraphStyle { 18, 0, 2 };
                })) }) },
        { "link",
            joined({ text(QStringLiteral("see ")),
                text(QStringLiteral("example"),
                    linked(QStringLiteral("https://example.com/a?b=c&d=e#f"))),
                text(QStringLiteral(" now")) }) },
        { "link with quote, backslash and non-ASCII",
            text(QStringLiteral("odd"),
                linked(QStringLiteral("https://example.com/\"q\"\\p/Grüße"))) },
        { "adjacent links and styled runs inside one",
            joined({ text(QStringLiteral("one"), linked(QStringLiteral("https://one.example"))),
                text(QStringLiteral("two"), linked(QStringLiteral("https://two.example"))),
                text(QStringLiteral("bold"),
                    linked(QStringLiteral("https://two.example"), bold)) }) },
        { "link across a paragraph with a style",
            joined({ text(QStringLiteral("a\nb"),
                         linked(QStringLiteral("https://x.example"), paragraph(10, 10, 0))),
                text(QStringLiteral("after"), paragraph(10, 10, 0)) }) },
        { "non-ASCII", text(QStringLiteral("Grüße € ☐☑ ○● 中文 ñ")) },
        { "emoji and surrogate pairs", text(QStringLiteral("👍🏽 🇩🇪 𝄞")) },
        { "lone surrogate", text(utf16({ u'a', 0xD83D, u'b' })) },
        { "line feeds", text(QStringLiteral("a\nb\n\nc\n")) },
        { "CR LF, CR, paragraph and line separators",
            text(utf16(
                { u'a', u'\r', u'\n', u'b', u'\r', u'c', 0x2029, u'd', 0x2028, u'e', u'\r' })) },
        { "tab and other controls", text(utf16({ u'a', u'\t', u'b', 0x01, 0x00, 0x7F, u'c' })) },
        { "break at a run boundary",
            joined({ text(QStringLiteral("a\r"), bold), text(QStringLiteral("\nb")) }) },
    };
}

class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

TEST_P(RtfRoundTrip, ReadingWhatWeWroteGivesTheSameText)
{
    const RichText& original = GetParam().text;
    // Without pictures both forms of the writer must be lossless, so each case runs through the
    // two of them.
    for (const QByteArray& rtf :
        { RtfCodec::write(original), RtfCodec::writeWithImages(original) }) {
        // Holds for the empty text too: it is written as a document with no characters, and
        // reading that gives an empty text, not a failed read.
        ASSERT_FALSE(rtf.isEmpty());
        // The cast matters where char is signed: a byte such as 0xE9 would be negative there and
        // slip under 0x80. Characters outside ASCII must have been escaped.
        for (const char byte : rtf)
            ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "RTF is 7-bit";
        const std::optional<RichText> read = RtfCodec::read(rtf);
        ASSERT_TRUE(read.has_value()) << rtf.toStdString();
        // Compared apart from the attributes, so a failure shows whether characters were lost or
        // only their styling.
        EXPECT_EQ(read->text(), original.text());
        EXPECT_EQ(*read, original) << rtf.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfRoundTrip, ::testing::ValuesIn(roundTripCases()),
    [](const ::testing::TestParamInfo<RoundTripCase>& testCase) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "CR LF, CR" becomes
        // "CR_LF__CR". The cast is needed because isalnum is undefined for negative values.
        for (const char c : std::string(testCase.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(RtfImages, EmbeddedPicturesComeBackAsAttachments)
{
    const QByteArray red = png(4, 3, Qt::red);
    const QByteArray blue = png(2, 5, Qt::blue);
    TextAttributes linkedBold = with([](TextAttributes& a) {
        a.font = FontDescriptor::system(14, true);
        a.link = QStringLiteral("https://pic.example");
    });
    // The blue picture and the second red one touch, so two neighbouring U+FFFC characters must
    // keep their own image, size and attributes. The second red one also has a link and bold type,
    // which must survive beside the attachment.
    const RichText page = joined({ text(QStringLiteral("before ")), image(red, { 120, 80.5 }),
        text(QStringLiteral(" mid\n")), image(blue, { 33.333, 10.01 }),
        image(red, { 4, 3 }, linkedBold), text(QStringLiteral("end")) });
    ASSERT_TRUE(RtfCodec::hasAttachments(page));

    const QByteArray rtfd = RtfCodec::writeWithImages(page);
    EXPECT_TRUE(rtfd.contains("\\pict\\pngblip"));
    // Goal sizes are in twips, twenty to a point: 120 points give 2400 and 80.5 give 1610.
    EXPECT_TRUE(rtfd.contains("\\picwgoal2400\\pichgoal1610"));
    const std::optional<RichText> read = RtfCodec::read(rtfd);
    ASSERT_TRUE(read.has_value());
    // Equality covers the display sizes too. A width of 33.333 points is 666.66 twips, so whole
    // goal values alone would not bring it back.
    EXPECT_EQ(*read, page);

    // The plain form keeps the character but not the image.
    const std::optional<RichText> withoutImages = RtfCodec::read(RtfCodec::write(page));
    ASSERT_TRUE(withoutImages.has_value());
    EXPECT_EQ(withoutImages->text(), page.text());
    EXPECT_FALSE(RtfCodec::hasAttachments(*withoutImages));
    EXPECT_FALSE(RtfCodec::write(page).contains("\\pict"));
}

// Bytes that do not decode as an image cost the text its object character as well as the
// attachment: "a", picture, "b" comes back as two characters.
TEST(RtfImages, PictureThatIsNotAnImageIsDropped)
{
    const RichText page = joined(
        { text(QStringLiteral("a")), image("not a png", { 10, 10 }), text(QStringLiteral("b")) });
    const std::optional<RichText> read = RtfCodec::read(RtfCodec::writeWithImages(page));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text(), QStringLiteral("ab"));
}

// Both conditions must meet on one character. U+FFFC without an attachment does not count, and
// neither does an attachment on an ordinary letter.
TEST(RtfImages, HasAttachmentsNeedsAnImageOnAnObjectCharacter)
{
    const QByteArray red = png(1, 1, Qt::red);
    EXPECT_FALSE(RtfCodec::hasAttachments(RichText()));
    EXPECT_FALSE(RtfCodec::hasAttachments(text(QString(QChar(0xFFFC)))));
    EXPECT_TRUE(
        RtfCodec::hasAttachments(joined({ text(QStringLiteral("x")), image(red, { 1, 1 }) })));
    TextAttributes onLetter = plain();
    onLetter.attachment = ImageAttachment { red, { 1, 1 } };
    EXPECT_FALSE(RtfCodec::hasAttachments(text(QStringLiteral("x"), onLetter)));
}

// What other programs need to see the same styling: standard control words.
TEST(RtfWriter, WritesStandardControlWordsOtherProgramsRead)
{
    // Each expected string is searched for on its own, so the order between them and any further
    // output are not checked. Control words that must stand together are therefore joined in one
    // string.
    struct Case {
        const char* name;
        RichText text;
        std::vector<const char*> expected;
    };
    const std::vector<Case> cases {
        { "header and font classes",
            joined({ text(QStringLiteral("a")),
                text(QStringLiteral("b"),
                    with([](TextAttributes& a) { a.font = FontDescriptor::monospaced(12); })),
                text(QStringLiteral("c"), with([](TextAttributes& a) {
                    // The third font in the text, hence \f2 after \f0 and \f1, and 14 points make
                    // \fs28.
                    a.font = FontDescriptor { Design::Serif, {}, 14, false, false };
                })) }),
            { "{\\rtf1\\ansi\\ansicpg1252\\deff0", "\\f0\\fswiss", "\\fmodern\\fprq1", "\\froman",
                "\\f1\\fs24", "\\f2\\fs28" } },
        { "bold italic size", text(QStringLiteral("x"), with([](TextAttributes& a) {
             // 13.5 points are 27 half points. The space before the x in the expected string ends
             // the control word \cf1 and is not text.
             a.font = FontDescriptor::system(13.5, true).withItalic(true);
         })),
            { "\\fs27\\b\\i\\cf1 x" } },
        { "ink as its light colour over white", text(QStringLiteral("x")),
            { "\\red38\\green38\\blue38;", "\\cf1", "SkylatchInk" } },
        { "explicit colour and background", text(QStringLiteral("x"), with([](TextAttributes& a) {
             a.foreground = TextColor::rgba(1, 0, 0);
             // The foreground takes colour entry 1 and the background entry 2. The background's
             // index must appear in \cb, \highlight and \chcbpat alike.
             a.background = TextColor::rgba(0, 0, 1);
         })),
            { "\\red255\\green0\\blue0;", "\\red0\\green0\\blue255;",
                "\\cf1\\cb2\\highlight2\\chshdng0\\chcbpat2" } },
        { "strike underline kern", text(QStringLiteral("x"), with([](TextAttributes& a) {
             a.strikethrough = 1;
             a.underline = 1;
             // The same spacing is written in two units: \expnd in quarter points, 1.5 * 4 = 6,
             // and \expndtw in twips, 1.5 * 20 = 30.
             a.kern = 1.5;
         })),
            { "\\strike\\ul\\expnd6\\expndtw30" } },
        { "paragraph", text(QStringLiteral("x"), with([](TextAttributes& a) {
             // \fi is relative to \li, so the first indent becomes (0 - 20) * 20 = -400 beside
             // \li400. The space after is 4 * 20 = 80.
             a.paragraph = ParagraphStyle { 20, 0, 4 };
         })),
            { "\\pard\\li400\\fi-400\\sa80" } },
        { "link", text(QStringLiteral("x"), with([](TextAttributes& a) {
             a.link = QStringLiteral("https://example.com/");
         })),
            { "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/\"}}{\\fldrslt{" } },
        { "unicode with fallback", text(QStringLiteral("é€👍")),
            { "\\u233?\\u8364?\\u-10179?\\u-9139?" } },
        { "breaks", text(QStringLiteral("a\nb\tc") + QChar(0x2028) + u'd'),
            { "a\\par\n", "b\\tab c\\line d" } },
    };
    for (const Case& c : cases) {
        const QByteArray rtf = RtfCodec::write(c.text);
        for (const char* expected : c.expected)
            EXPECT_TRUE(rtf.contains(expected)) << c.name << ": " << expected << "\n"
                                                << rtf.toStdString();
    }
}

// The check may be null, for cases where comparing the text says enough.
struct ForeignCase {
    const char* name;
    QByteArray rtf;
    QString text;
    std::function<void(const RichText&)> check;
};

TEST(RtfReader, ReadsWhatOtherWritersProduce)
{
    const QByteArray red = png(3, 2, Qt::red);
    const std::vector<ForeignCase> cases {
        { "word processor paragraph with code page 1252",
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 "
            "{\\*\\panose 02020603050405020304}Times New Roman{\\*\\falt Times};}"
            "{\\f1\\fmodern\\fcharset0 Courier New;}}\n"
            "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Writer;}{\\info{\\title Secret}}"
            "\\pard\\plain\\f0\\fs24 Caf\\'e9 \\'80\\'96{\\b bold}\\par\n"
            "{\\f1\\cf1 code}}",
            QStringLiteral("Café €–bold\ncode"),
            [](const RichText& t) {
                // The space after \'e9 is text, since a hex escape needs no delimiter. In code
                // page 1252, \'80 is the euro sign and \'96 an en dash.
                const TextAttributes first = t.attributesAt(0);
                ASSERT_TRUE(first.font);
                EXPECT_EQ(first.font->design, Design::Named);
                // The \panose and \falt groups nested in the font entry must not leak into the
                // family name.
                EXPECT_EQ(first.font->family, QStringLiteral("Times New Roman"));
                EXPECT_EQ(first.font->pointSize, 12.0);
                EXPECT_FALSE(first.foreground);
                // Position 8 lies in "bold"; 11 is the line feed, so 12 and 13 are the first
                // letters of "code".
                EXPECT_TRUE(t.attributesAt(8).font->bold);
                EXPECT_FALSE(t.attributesAt(12).font->bold);
                const TextAttributes code = t.attributesAt(13);
                // \fmodern makes this the monospaced design although the entry names a face, while
                // the \froman entry above keeps its name.
                EXPECT_EQ(code.font->design, Design::Monospaced);
                EXPECT_EQ(code.foreground, TextColor::rgba(1, 0, 0));
            } },
        { "unicode skip counts",
            "{\\rtf1\\uc2 a\\u8364\\'80\\'80b{\\uc0\\u8364}c\\uc1\\u-10179 ?\\u-9139 ?\\u233?\\par "
            "d}",
            QStringLiteral("a€b€c👍é\nd"), nullptr },
        { "unknown words and destinations are skipped",
            "{\\rtf1{\\*\\unknowndest hidden {nested} text}\\madeupword12 visible"
            "{\\stylesheet{\\s0 Normal;}}{\\header head}\\~x\\emdash\\bullet\\tab y\\line z}",
            QStringLiteral("visible") + QChar(0xA0) + QStringLiteral("x—•\ty") + QChar(0x2028)
                + QStringLiteral("z"),
            nullptr },
        { "groups restore and plain resets",
            "{\\rtf1\\b a{\\i b\\plain c}d\\plain e\\ul f\\ulnone g\\strike h\\strike0 i}",
            QStringLiteral("abcdefghi"),
            [](const RichText& t) {
                EXPECT_TRUE(t.attributesAt(0).font->bold);
                EXPECT_TRUE(t.attributesAt(1).font->italic);
                // \plain inside the group clears bold for "c", and closing the group brings back
                // the bold set before it opened, so "d" is bold again.
                EXPECT_FALSE(t.attributesAt(2).font->bold);
                EXPECT_TRUE(t.attributesAt(3).font->bold);
                EXPECT_FALSE(t.attributesAt(4).font->bold);
                EXPECT_EQ(t.attributesAt(5).underline, 1);
                EXPECT_FALSE(t.attributesAt(6).underline);
                EXPECT_EQ(t.attributesAt(7).strikethrough, 1);
                EXPECT_FALSE(t.attributesAt(8).strikethrough);
            } },
        { "paragraph indents and spacing",
            "{\\rtf1\\pard\\li720\\fi-360\\sa120 item\\par\\pard plain}",
            QStringLiteral("item\nplain"),
            [](const RichText& t) {
                // In twips, 720 / 20 = 36 for the head indent. The first line is relative to it,
                // 36 - 360 / 20 = 18, and the space after is 120 / 20 = 6.
                EXPECT_EQ(t.attributesAt(0).paragraph, (ParagraphStyle { 36, 18, 6 }));
                // \pard drops the paragraph style, so the second paragraph has none instead of one
                // filled with zeros.
                EXPECT_FALSE(t.attributesAt(6).paragraph);
            } },
        { "hyperlink fields with switches and anchors",
            "{\\rtf1 go {\\field{\\*\\fldinst {\\rtlch HYPERLINK \"https://a.example/x\" \\\\o "
            "\"tip\"}}"
            "{\\fldrslt {\\ul\\cf0 there}}} and {\\field{\\*\\fldinst HYPERLINK \\\\l \"top\" }"
            "{\\fldrslt up}} {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}",
            QStringLiteral("go there and up 3"),
            [](const RichText& t) {
                EXPECT_FALSE(t.attributesAt(0).link);
                // The instruction sits in a nested group behind \rtlch, and its \o switch with the
                // tip is not part of the address.
                EXPECT_EQ(t.attributesAt(3).link, QStringLiteral("https://a.example/x"));
                EXPECT_EQ(t.attributesAt(3).underline, 1);
                // An \l switch without an address gives a link to an anchor, written with a
                // leading #.
                EXPECT_EQ(t.attributesAt(13).link, QStringLiteral("#top"));
                // Fields other than HYPERLINK keep their visible result, here the 3, but gain no
                // link.
                EXPECT_FALSE(t.attributesAt(16).link);
            } },
        { "word picture pair",
            "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}}}\\pngblip\\picw3\\pich2"
            "\\picwgoal600\\pichgoal300\\picscalex50\\picscaley100 "
                + red.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}",
            QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("b"),
            [red](const RichText& t) {
                const std::optional<ImageAttachment> attachment = t.attributesAt(1).attachment;
                ASSERT_TRUE(attachment);
                EXPECT_EQ(attachment->png, red);
                // The scales are percentages of the goal size: 600 twips are 30 points, halved to
                // 15, and 300 twips are 15 points at 100 percent. The \nonshppict copy adds no
                // second character.
                EXPECT_EQ(attachment->displaySize, QSizeF(15, 15));
            } },
        { "binary picture data and unsupported pictures",
            "{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(red.size()) + " " + red
                + "}{\\pict\\wmetafile8 0102}b}",
            QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("b"),
            [](const RichText& t) {
                // Without goal sizes the display size falls back to the 3 by 2 pixels of the
                // image. \bin announces the exact number of raw bytes, which may include braces
                // and backslashes, and the metafile picture leaves no character.
                EXPECT_EQ(t.attributesAt(1).attachment->displaySize, QSizeF(3, 2));
            } },
        { "flat font table, auto colour, default font",
            "{\\rtf1\\deff1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fnil\\fprq1 Fixed;}"
            "{\\colortbl;\\red0\\green128\\blue0;;}\\cf2 a\\cf1 b\\cf0 c\\f0 d}",
            QStringLiteral("abcd"),
            [](const RichText& t) {
                // The text starts without \f, so \deff1 selects the second font, whose \fprq1
                // marks a fixed pitch.
                EXPECT_EQ(t.attributesAt(0).font->design, Design::Monospaced);
                // The table holds an empty entry 0, green as entry 1 and an empty entry 2. Both
                // \cf2 here and \cf0 later mean automatic, which reads as no foreground.
                EXPECT_FALSE(t.attributesAt(0).foreground);
                EXPECT_EQ(t.attributesAt(1).foreground, TextColor::rgba(0, 128 / 255.0, 0));
                EXPECT_FALSE(t.attributesAt(2).foreground);
                EXPECT_EQ(t.attributesAt(3).font->family, QStringLiteral("Helvetica"));
            } },
        { "opacity from the expanded colour table",
            "{\\rtf1{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue0;"
            "\\red255\\green0\\blue0;\\red128\\green128\\blue128;}"
            "{\\*\\expandedcolortbl;;\\cssrgb\\c0\\c0\\c0\\c7000;"
            "\\csgenericrgb\\c100000\\c0\\c0;\\csgray\\c50000\\c50000;}"
            "\\cb2 a\\cb0\\cf3 b\\cf4 c\\cf1 d}",
            QStringLiteral("abcd"),
            [](const RichText& t) {
                // The expanded table runs parallel to the colour table. Its entry 2 has \c7000 as
                // the last component, in units of 1/100000, which gives 0.07.
                EXPECT_EQ(t.attributesAt(0).background, TextColor::rgba(0, 0, 0, 0.07));
                EXPECT_EQ(t.attributesAt(1).foreground, TextColor::rgba(1, 0, 0, 1));
                const double gray = 128 / 255.0;
                // Only the opacity comes from the expanded table, 50000 / 100000 = 0.5. The gray
                // stays 128 / 255 from the colour table, about 0.502, not the 0.5 of \csgray.
                EXPECT_EQ(t.attributesAt(2).foreground, TextColor::rgba(gray, gray, gray, 0.5));
                // Entry 1 is blank in the expanded table, so the colour is opaque.
                EXPECT_EQ(t.attributesAt(3).foreground, TextColor::rgba(1, 1, 1, 1));
            } },
        { "text after the document and escaped newline",
            "  {\\rtf1 a\\\nb\\{\\}\\\\} trailing junk {", QStringLiteral("a\nb{}\\"), nullptr },
    };
    for (const ForeignCase& c : cases) {
        // Also names the case for failures inside its check function.
        SCOPED_TRACE(c.name);
        const std::optional<RichText> read = RtfCodec::read(c.rtf);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->text(), c.text);
        // An ASSERT that fails inside the check leaves only that function, whereas the one on the
        // read above ends the whole test.
        if (c.check) c.check(*read);
    }
}

// The document's own group counts as the first level, so depth must be at least 1: nested(3) is
// "{\rtf1 {{x}}}".
QByteArray nested(int depth)
{
    return "{\\rtf1 " + QByteArray(depth - 1, '{') + 'x' + QByteArray(depth, '}');
}

TEST(RtfReader, RejectsWhatIsNotWholeRtfOrExceedsALimit)
{
    // Limits small enough for short samples to cross. Going past one must fail the whole read, not
    // cut the text off.
    RtfReadLimits small;
    small.maxTextLength = 10;
    small.maxRuns = 3;
    small.maxPictureBytes = 4;
    small.maxTotalPictureBytes = 6;
    small.maxTableEntries = 2;

    struct Case {
        const char* name;
        QByteArray rtf;
        bool readable;
    };
    // With these limits, ten characters pass and eleven fail; a, b, c and d alternate in bold and
    // make four runs against three; five picture bytes exceed four. For the total, 3 + 3 + 1 = 7
    // exceeds 6 although each picture fits. A parameter too large for its type is no error by
    // itself.
    const std::vector<Case> cases {
        { "empty", "", false },
        { "not rtf", "hello {\\rtf1 x}", false },
        { "plain json", "{\"rtf\": 1}", false },
        { "cut short", "{\\rtf1 abc{\\b d}", false },
        { "cut inside a control word", "{\\rtf1 abc\\", false },
        { "nesting at the limit", nested(100), true },
        { "nesting beyond the limit", nested(101), false },
        { "text at the limit", "{\\rtf1 0123456789}", true },
        { "text beyond the limit", "{\\rtf1 0123456789a}", false },
        { "runs beyond the limit", "{\\rtf1 a\\b b\\b0 c\\b d}", false },
        { "picture beyond the limit", "{\\rtf1{\\pict\\pngblip 0102030405}}", false },
        { "pictures beyond the total", "{\\rtf1{\\pict 010203}{\\pict 010203}{\\pict 01}}", false },
        { "colour table beyond the limit", "{\\rtf1{\\colortbl;\\red1;\\red2;}}", false },
        { "font table beyond the limit", "{\\rtf1{\\fonttbl{\\f0 a;}{\\f1 b;}{\\f2 c;}}}", false },
        { "huge parameters are clamped", "{\\rtf1\\fs99999999999999999999\\u99999999999 x}", true },
        { "binary length past the end", "{\\rtf1{\\pict\\bin999999 ab}}", false },
        { "hex escape cut short", "{\\rtf1 \\'4", false },
    };
    for (const Case& c : cases) {
        // The limits are chosen by the start of the case's name, so renaming a nesting case would
        // move it to the small set.
        const bool usesDefaults = QByteArrayView(c.name).startsWith("nesting");
        const std::optional<RichText> read
            = usesDefaults ? RtfReader::read(c.rtf) : RtfReader::read(c.rtf, small);
        EXPECT_EQ(read.has_value(), c.readable) << c.name;
    }
}

TEST(RtfReader, DefaultLimitsBoundPicturesAndText)
{
    const RtfReadLimits limits;
    // The nesting cases above use 100 and 101 as fixed numbers, so they have to change together
    // with this default.
    EXPECT_EQ(limits.maxGroupDepth, 100);
    // The byte count after \bin matches the data, so the picture is complete and just one byte
    // over its limit.
    const QByteArray tooBig = "{\\rtf1{\\pict\\pngblip\\bin"
        + QByteArray::number(limits.maxPictureBytes + 1) + ' '
        + QByteArray(limits.maxPictureBytes + 1, '\x01') + "}}";
    EXPECT_FALSE(RtfCodec::read(tooBig).has_value());
    const QByteArray longText = "{\\rtf1 " + QByteArray(limits.maxTextLength + 1, 'a') + '}';
    EXPECT_FALSE(RtfCodec::read(longText).has_value());
}

TEST(RtfReader, ManyRunsReadInReasonableTime)
{
    // Alternating bold on every character: one run each.
    QByteArray rtf = "{\\rtf1 ";
    // Even positions switch bold on and odd ones off, so neighbours differ and cannot merge into
    // one run. The space only ends the control word, which leaves one character per run.
    for (int i = 0; i < 50'000; ++i)
        rtf += i % 2 ? "\\b0 x" : "\\b x";
    rtf += '}';
    const std::optional<RichText> read = RtfCodec::read(rtf);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->runs().size(), 50'000);
}

} // namespace
