/*
 * Covers turning notes into Markdown, plain text and a shared picture file. Small helpers build
 * styled text piece by piece, and each page goes through the exporter for comparison with exact
 * output. Export works paragraph by paragraph: it picks a prefix from the marker or font size and
 * then wraps the styled runs. Whole notes add the title and page separators. The last tests check
 * the layout numbers of the card, the file names and the writing of the file.
 */
#include "notes/export/NoteExport.h"

#include "common/Style.h"
#include "notes/NoteModel.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"
#include "richtext/markdown/MarkdownFormatting.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

TextAttributes plain()
{
    return plainAttributes();
}

// Replaces only the font and keeps the other plain attributes, so a case differs in nothing else.
TextAttributes withFont(FontDescriptor font)
{
    TextAttributes a = plain();
    a.font = font;
    return a;
}

TextAttributes bold(double size = 14)
{
    return withFont(FontDescriptor::system(size, true));
}

TextAttributes italic()
{
    return withFont(FontDescriptor::system(14).withItalic(true));
}

// Takes its argument by value, so the caller's attributes stay unstruck.
TextAttributes struck(TextAttributes a)
{
    a.strikethrough = 1;
    return a;
}

TextAttributes code()
{
    return codeAttributes(14);
}

struct Piece {
    QString text;
    TextAttributes attributes;
};

// Each piece keeps its own attributes, so the boundaries between pieces are where the style
// changes.
RichText rich(std::initializer_list<Piece> pieces)
{
    RichText text;
    for (const Piece& p : pieces)
        text.append(p.text, p.attributes);
    return text;
}

// The list needs at least one page, because first() is read for the constructor. That takes a
// single text, so setPages() then supplies the full list.
std::unique_ptr<NoteModel> note(const QList<RichText>& pages, const QString& title = {})
{
    auto model = std::make_unique<NoteModel>(QUuid::createUuid(), pages.first(), 0, title,
        QRectF(0, 0, 260, 220), false, std::nullopt, true);
    model->setPages(pages, std::nullopt, 0);
    return model;
}

} // namespace

TEST(NoteExportMarkdown, ParagraphRules)
{
    struct Case {
        const char* name;
        RichText page;
        QString expected;
    };
    // Size decides headings first: from 26 pt level 1, from 20 pt level 2 even when not bold.
    // Below that, bold 19.9 pt gives level 3 while 18 pt without bold stays text. A heading's own
    // bold is not written again. A ticked item loses its strike because the tick already implies
    // it; an open item keeps it.
    const Case cases[] = {
        { "bullet", rich({ { u"\u2022 milk"_s, plain() } }), u"- milk"_s },
        { "open item", rich({ { u"\u25CB eggs"_s, plain() } }), u"- [ ] eggs"_s },
        { "ticked item drops its strike",
            rich({ { u"\u25CF "_s, plain() }, { u"jam"_s, struck(plain()) } }), u"- [x] jam"_s },
        { "open item keeps a strike",
            rich({ { u"\u25CB "_s, plain() }, { u"jam"_s, struck(plain()) } }),
            u"- [ ] ~~jam~~"_s },
        { "marker alone", rich({ { u"\u25CB"_s, plain() } }), u"- [ ] "_s },
        { "marker without space", rich({ { u"\u25CBx"_s, plain() } }), u"- [ ] x"_s },
        { "numbered item is text", rich({ { u"10. ten"_s, plain() } }), u"10. ten"_s },
        { "26 pt heading", rich({ { u"Big"_s, bold(26) } }), u"# Big"_s },
        { "25.9 pt is level 2", rich({ { u"Big"_s, bold(25.9) } }), u"## Big"_s },
        { "20 pt not bold is level 2", rich({ { u"Mid"_s, withFont(FontDescriptor::system(20)) } }),
            u"## Mid"_s },
        { "19.9 pt bold is level 3", rich({ { u"Sub"_s, bold(19.9) } }), u"### Sub"_s },
        { "18 pt not bold is no heading",
            rich({ { u"Sub"_s, withFont(FontDescriptor::system(18)) } }), u"Sub"_s },
        { "28 pt bold heading writes no bold", rich({ { u"Title"_s, bold(28) } }), u"# Title"_s },
        { "bold run", rich({ { u"a "_s, plain() }, { u"b"_s, bold() }, { u" c"_s, plain() } }),
            u"a **b** c"_s },
        { "italic keeps spaces outside",
            rich({ { u"a"_s, plain() }, { u" note "_s, italic() }, { u"b"_s, plain() } }),
            u"a *note* b"_s },
        { "bold italic struck",
            rich({ { u"x"_s,
                struck(withFont(FontDescriptor::system(14, true).withItalic(true))) } }),
            u"~~***x***~~"_s },
        { "code run", rich({ { u"run "_s, plain() }, { u"a b"_s, code() }, { u"!"_s, plain() } }),
            u"run `a b`!"_s },
        { "only an image", rich({ { u"\uFFFC"_s, plain() } }), QString() },
        { "image dropped in text", rich({ { u"a\uFFFCb"_s, plain() } }), u"ab"_s },
    };
    // An expected QString() equals an empty result, since Qt compares null and empty strings as
    // equal.
    for (const Case& c : cases)
        EXPECT_EQ(NoteExport::pageMarkdown(c.page), c.expected) << c.name;
}

TEST(NoteExportMarkdown, CodeBlocks)
{
    // Two code paragraphs, an empty paragraph, a third: two fenced blocks.
    const RichText page
        = rich({ { u"a\nb"_s, code() }, { u"\n\n"_s, plain() }, { u"c"_s, code() } });
    // The line break after "b" has plain attributes, yet "b" still counts as code. The empty
    // paragraph is not code, so it closes the first fence and stays as a blank line between the
    // blocks.
    EXPECT_EQ(NoteExport::pageMarkdown(page), u"```\na\nb\n```\n\n```\nc\n```"_s);
    // A page ending inside a code block closes it.
    EXPECT_EQ(NoteExport::pageMarkdown(rich({ { u"x\n"_s, plain() }, { u"y"_s, code() } })),
        u"x\n```\ny\n```"_s);
    // Every terminator ends a paragraph; CR LF is one.
    EXPECT_EQ(
        NoteExport::pageMarkdown(rich({ { u"a\r\nb\rc\u2029d"_s, plain() } })), u"a\nb\nc\nd"_s);
}

TEST(NoteExportMarkdown, WrapInMarkers)
{
    struct Case {
        QString text, markers, expected;
    };
    // Spaces at the ends move outside the markers, because Markdown does not recognise "**bold **"
    // as bold. Tabs at the ends are dropped instead, and text of spaces alone gets no markers. The
    // closing side is the opening one reversed, so "**_" ends with "_**".
    const Case cases[] = {
        { u"bold "_s, u"**"_s, u"**bold** "_s },
        { u"  x  "_s, u"*"_s, u"  *x*  "_s },
        { u"\tx\t"_s, u"**"_s, u"**x**"_s },
        { u"   "_s, u"**"_s, u"   "_s },
        { u"x"_s, QString(), u"x"_s },
        { u"**x**"_s, u"~~"_s, u"~~**x**~~"_s },
        { u"ab"_s, u"**_"_s, u"**_ab_**"_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteExport::wrapInMarkers(c.text, c.markers), c.expected) << c.text.toStdString();
}

TEST(NoteExportMarkdown, TitledNoteOfTwoPages)
{
    auto model = note(
        { rich({ { u"one"_s, plain() } }), rich({ { u"two"_s, plain() } }) }, u"  Shopping  "_s);
    // The title is trimmed and set apart by a blank line. Markdown writes it as a heading and
    // separates pages with a rule; plain text leaves out the "#" and uses three dashes.
    EXPECT_EQ(NoteExport::markdown(*model), u"# Shopping\n\none\n\n---\n\ntwo"_s);
    EXPECT_EQ(NoteExport::plainText(*model), u"Shopping\n\none\n\n\u2014 \u2014 \u2014\n\ntwo"_s);
    // A title of spaces is no title.
    auto untitled = note({ rich({ { u"one"_s, plain() } }) }, u"   "_s);
    EXPECT_EQ(NoteExport::markdown(*untitled), u"one"_s);
    EXPECT_EQ(NoteExport::plainText(*untitled), u"one"_s);
}

TEST(NoteExportMarkdown, ImportedDocumentsExportAsWritten)
{
    // These documents must survive import and export character for character, including a final
    // line break and the spaces inside a fence. In "snake_case_name" and "2*3*4" the signs must
    // neither become emphasis on import nor gain backslashes on export.
    const QString documents[] = {
        u"# Title\n\nplain line"_s,
        u"## Second\n### Third"_s,
        u"- [ ] milk\n- [x] eggs\n- bread"_s,
        u"1. one\n2. two"_s,
        u"a **b** c *d* ~~e~~ `f g`"_s,
        u"~~***x***~~"_s,
        u"**bold** and *italic* and ~~**both**~~"_s,
        u"```\nint x = 1;\n  **kept**\n```\nafter"_s,
        u"before\n```\ncode\n```\n"_s,
        u"- [ ] **urgent** call"_s,
        u"line one\n\nline three\n"_s,
        u"snake_case_name and 2*3*4"_s,
    };
    for (const QString& markdown : documents) {
        // Imported text is normalised to the standard note font before export, because the
        // exporter reads headings and styles from the font.
        const RichText text = normalizeNoteText(
            MarkdownFormatting::attributedString(markdown), NoteFontStyle::Standard);
        EXPECT_EQ(NoteExport::pageMarkdown(text), markdown) << markdown.toStdString();
    }
}

TEST(NoteExportPlainText, MarkersAndImages)
{
    const RichText page = rich({ { u"\u25CB a\n\u25CF b\n\u2022 c\n\n\uFFFCx"_s, plain() } });
    // Open and ticked circles become ballot boxes, while the bullet stays as it is. The image
    // character disappears but its paragraph remains.
    EXPECT_EQ(NoteExport::pagePlainText(page), u"\u2610 a\n\u2611 b\n\u2022 c\n\nx"_s);
}

TEST(NoteExportCard, Geometry)
{
    // Untitled: text 34 pt below the card's top edge.
    const auto untitled = NoteExport::cardGeometry(260, 100.2, std::nullopt);
    EXPECT_EQ(untitled.titleHeight, 0);
    // The text height is rounded up from 100.2 to 101; 34 above and 26 below make 161.
    EXPECT_EQ(untitled.height, 101 + 34 + 26);
    EXPECT_EQ(untitled.card, QRectF(24, 24, 260, 161));
    // A margin of 24 on each side: 260 + 48 by 161 + 48.
    EXPECT_EQ(untitled.imageSize, QSizeF(308, 209));
    EXPECT_EQ(untitled.textOrigin, QPointF(32, 58));
    // The text is inset by 8 on both sides, which also puts its left edge at 24 + 8 = 32.
    EXPECT_EQ(untitled.textWidth, 244);
    // Titled: T = ceil(measured) + 4 pushes the text down.
    const auto titled = NoteExport::cardGeometry(300, 40, 20.3);
    // 20.3 rounds up to 21, plus 4. The text then starts at 58 + 25 = 83, directly under the
    // title.
    EXPECT_EQ(titled.titleHeight, 25);
    EXPECT_EQ(titled.height, 40 + 34 + 25 + 26);
    EXPECT_EQ(titled.titleRect, QRectF(34, 58, 280, 25));
    EXPECT_EQ(titled.textOrigin, QPointF(32, 83));
    // An almost empty page: the card is 90 high.
    EXPECT_EQ(NoteExport::cardGeometry(260, 17, std::nullopt).height, 90);
    // The card ends at (284, 185). The footer keeps 10 from the right and 7 from the bottom: 50 +
    // 10 = 60 and 11 + 7 = 18.
    EXPECT_EQ(NoteExport::footerOrigin(untitled, QSizeF(50, 11)), QPointF(284 - 60, 185 - 18));
}

TEST(NoteExportShare, FileNames)
{
    struct Case {
        QString title, expected;
    };
    // Slashes, colons and control characters each become a hyphen, and a trailing ellipsis is
    // removed. The title is cut to 100 UTF-16 units. Ninety-nine letters and an emoji make 101
    // units, so the cut would fall inside the pair and the whole emoji goes.
    const Case cases[] = {
        { u"a/b: c\u2026"_s, u"Skylatch \u2013 a-b- c.png"_s },
        { u"../../etc"_s, u"Skylatch \u2013 ..-..-etc.png"_s },
        { u"x\u0000y\nz\u007F"_s, u"Skylatch \u2013 x-y-z-.png"_s },
        { QString(150, u'w'), u"Skylatch \u2013 "_s + QString(100, u'w') + u".png"_s },
        // A surrogate pair at the cut is not split.
        { QString(99, u'w') + u"\U0001F600"_s,
            u"Skylatch \u2013 "_s + QString(99, u'w') + u".png"_s },
    };
    for (const Case& c : cases) {
        const QString name = NoteExport::shareFileName(c.title);
        EXPECT_EQ(name, c.expected);
        // A slash would turn the name into a path with more than one component.
        EXPECT_FALSE(name.contains(u'/'));
    }
}

TEST(NoteExportShare, WritesPrivateFileAtomically)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Must be set before the first write, which takes its directory from this variable.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString name = NoteExport::shareFileName(u"a/b"_s);
    const QString first = NoteExport::writeSharedFile("first", name);
    // An empty path is how a failed write is reported.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFileInfo(first).dir().absolutePath(), runtime.path() + u"/skylatch-share"_s);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    // Tests the folder and then the file: no permission bit for group or others may be set on
    // either.
    EXPECT_FALSE(QFileInfo(QFileInfo(first).path()).permissions() & others);
    EXPECT_FALSE(QFile::permissions(first) & others);
    // Written again: replaced, not appended.
    ASSERT_EQ(NoteExport::writeSharedFile("second", name), first);
    // The same name gives the same path, so appending would leave "firstsecond" here.
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
}
