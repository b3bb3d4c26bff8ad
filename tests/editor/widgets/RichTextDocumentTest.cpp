/*
 * Checks that RichText survives the trip through a QTextDocument by way of RichTextDocument, the
 * bridge between them. Expected results come from running the same operation on a plain RichText,
 * and are compared with two views of the bridge: content(), its running mirror of the text, and
 * read(), which gives what the document holds. The tests load a text, edit it through the bridge
 * or straight through a QTextCursor, and then require both views to agree. samples() supplies the
 * texts for most of them, and several tests pick one out by its index.
 */
#include "editor/widgets/RichTextDocument.h"

#include "common/Style.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The encoder writes straight into the byte array through the buffer, so the image is 4 by 2
// pixels of real PNG data and the tests need no file on disk.
QByteArray tinyPng()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

TextAttributes everything()
{
    TextAttributes attributes;
    attributes.font
        = FontDescriptor::named(QStringLiteral("Comic Neue"), 17.5, true).withItalic(true);
    attributes.foreground = TextColor::rgba(0.1, 0.2, 0.3, 0.4);
    attributes.background = codeBackgroundColor();
    attributes.strikethrough = 1;
    attributes.underline = 2;
    attributes.kern = 4.0;
    attributes.paragraph = ParagraphStyle { 13, 2, 1.5 };
    attributes.link = QStringLiteral("https://example.org/a?b=c");
    return attributes;
}

// Every kind of attribute and break our rich text can carry.
QList<std::pair<const char*, RichText>> samples()
{
    // Order matters: other tests take samples()[4], the "mixed" text, by position. Add new samples
    // after it, or those tests will quietly run on a different text with different offsets.
    QList<std::pair<const char*, RichText>> result;
    result.append({ "empty", RichText() });
    result.append({ "no attributes", RichText(QStringLiteral("plain")) });
    result.append({ "plain", RichText(QStringLiteral("one\ntwo\n"), plainAttributes()) });
    result.append({ "breaks",
        RichText(QStringLiteral("\na\r\nb\u2029c\rd\u2028e\u0085f\n\n"), plainAttributes()) });

    RichText mixed(QStringLiteral("\u25CB milk\n\u25CF done\n\u2022 bullet\n12. item\ncode"),
        plainAttributes());
    TextAttributes done = plainAttributes();
    done.foreground = doneInkColor();
    done.strikethrough = 1;
    // Units 9 to 13 are "done" and the break after it, so the break carries the strikethrough and
    // colour as well as the word.
    mixed.addAttributes(done, { 9, 5 });
    mixed.setAttributes(codeAttributes(14), { 33, 4 });
    TextAttributes indent;
    indent.paragraph = ParagraphStyle { 20, 0, 0 };
    indent.kern = 4;
    // Unit 1 is the space after the circle. The paragraph style sits on that one character and not
    // on the rest of its line, so a round trip has to keep a paragraph attribute that varies
    // inside a paragraph.
    mixed.addAttributes(indent, { 1, 1 });
    mixed.addAttributes(everything(), { 16, 3 });
    // A break whose attributes differ from the text on both sides.
    mixed.setAttributes(everything(), { 14, 1 });
    result.append({ "mixed", mixed });

    RichText image(QStringLiteral("see\n\uFFFC\nafter"), plainAttributes());
    TextAttributes attachment = plainAttributes();
    // The attachment's size is half the PNG's pixel size, 2 by 1 against 4 by 2, so a size taken
    // from the image data instead of the attachment would fail the comparison.
    attachment.attachment = ImageAttachment { tinyPng(), QSizeF(2, 1) };
    image.setAttributes(attachment, { 4, 1 });
    result.append({ "image", image });

    RichText heading(QStringLiteral("Title\nbody"), headingAttributes(1));
    // "Title" is units 0 to 4. The range starts at the break, unit 5, so the break has plain
    // attributes while the text before it is a heading.
    heading.setAttributes(plainAttributes(), { 5, 5 });
    result.append({ "heading", heading });

    // More formats than a decoded-format cache would hold at first.
    RichText sizes(QString(60, u'x'), plainAttributes());
    for (int i = 0; i < sizes.length(); ++i) {
        TextAttributes sized = plainAttributes();
        // Sizes run from 8 to 37.5 points in half-point steps, giving 60 one-character runs with
        // no two formats alike.
        sized.font = sized.font->withSize(8 + i * 0.5);
        sizes.setAttributes(sized, { i, 1 });
    }
    result.append({ "many formats", sizes });
    return result;
}

} // namespace

// A hanging indent wider than the note (a nine-digit number in a large
// font) still leaves its wrapped lines room for more than a character each,
// and the note keeps the indent it was given.
TEST(RichTextDocument, AnIndentWiderThanTheNoteLeavesItsLinesRoom)
{
    TextAttributes large = plainAttributes();
    large.font = FontDescriptor::system(72);
    RichText item(QStringLiteral("999999999. ") + QString(2000, u'x'), large);
    restyleListParagraphs(item, { 0, item.length() });
    // Guards the premise: unless the restyled indent exceeds the 260 width set below, the line
    // count would prove nothing.
    ASSERT_GT(item.attributesAt(0).paragraph->headIndent, 260);

    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.load(item);
    document.setTextWidth(260);
    // The 2000 x's form one unbroken word, which has no place to wrap at word boundaries, so lines
    // must be allowed to break anywhere for the line count to mean something.
    QTextOption anywhere = document.defaultTextOption();
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    document.setDefaultTextOption(anywhere);
    // Asking for the size makes the layout run to the end; the block's line count is read only
    // after that.
    document.documentLayout()->documentSize();
    const QTextLayout* layout = document.begin().layout();
    // About 45 pt a character: a line of 100 pt holds two or more.
    EXPECT_LT(layout->lineCount(), item.length() / 2);
    // Whatever room the display gives the lines, the text read back must still hold the original
    // wide indent.
    EXPECT_EQ(bridge.read({ 0, item.length() }), item);
}

// Both appearances are tried because the document shows colours resolved for one of them, while
// reading must give back the colours as they were before resolving.
TEST(RichTextDocument, RoundTripIsTheIdentity)
{
    for (const Appearance appearance : { Appearance::Light, Appearance::Dark }) {
        for (const auto& [name, text] : samples()) {
            QTextDocument document;
            RichTextDocument bridge(&document);
            bridge.setAppearance(appearance);
            bridge.load(text);
            // The range runs far past the end of these samples, so this also checks that read()
            // clips to the text; the empty sample must give an empty result.
            EXPECT_EQ(bridge.read({ 0, 1 << 20 }), text) << name;
            EXPECT_EQ(bridge.content(), text) << name;
            // One document position per UTF-16 unit.
            EXPECT_EQ(document.characterCount() - 1, text.length()) << name;
            // A loaded document has nothing to undo.
            EXPECT_FALSE(document.isUndoAvailable()) << name;
        }
    }
}

// Starts step by 3 through the 36 units of the mixed sample, so reads begin and end inside runs,
// at breaks and between them. Length 0 must give an empty text, and length 40 runs past the end
// from any start, where read() must clip just as mid() does.
TEST(RichTextDocument, PartialReadsMatchTheText)
{
    const RichText text = samples()[4].second;
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.load(text);
    for (int start = 0; start < text.length(); start += 3)
        for (int length : { 0, 1, 5, 40 })
            EXPECT_EQ(bridge.read({ start, length }), text.mid({ start, length }))
                << start << length;
}

TEST(RichTextDocument, DisplayFollowsTheAttributes)
{
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.setAppearance(Appearance::Dark);
    RichText text(QStringLiteral("\u25CB a\nb\n\u25CBc"), plainAttributes());
    TextAttributes indented;
    // With just the paragraph set, adding these attributes to units 0 to 3, the first line and its
    // break, leaves the ink colour in place for the check at the end.
    indented.paragraph = ParagraphStyle { 18, 0, 0 };
    text.addAttributes(indented, { 0, 4 });
    bridge.load(text);

    const QTextBlock first = document.begin();
    EXPECT_EQ(first.blockFormat().leftMargin(), 18);
    // Checklist items get 6 pt below them; plain paragraphs none.
    EXPECT_EQ(first.blockFormat().bottomMargin(), 6);
    EXPECT_EQ(first.next().blockFormat().bottomMargin(), 0);
    EXPECT_EQ(first.next().next().blockFormat().bottomMargin(), 6);
    const QTextCharFormat format = first.begin().fragment().charFormat();
    EXPECT_EQ(format.foreground().color(), inkColor().resolved(Appearance::Dark));
}

// These edits go through a plain QTextCursor and bypass the bridge's own methods, so the mirror
// can learn of them only from the document's change signals.
TEST(RichTextDocument, MirrorFollowsEditsMadeInTheDocument)
{
    const RichText text = samples()[4].second;
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.load(text);
    std::vector<std::tuple<TextRange, int, bool>> reports;
    // Connected after load(), so the reports hold just the edits that follow. With no edit block
    // around them, the insertion, deletion, format change and new block are reported one by one,
    // four in all.
    QObject::connect(
        &bridge, &RichTextDocument::edited, [&](TextRange range, int delta, bool characters) {
            reports.emplace_back(range, delta, characters);
        });

    QTextCursor cursor(&document);
    cursor.setPosition(3);
    cursor.insertText(QStringLiteral("xy"));
    cursor.setPosition(8);
    cursor.deletePreviousChar(); // joins two blocks
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    // characterCount() includes the final paragraph separator, so one less is the last position a
    // cursor can take.
    cursor.setPosition(document.characterCount() - 1);
    cursor.insertBlock();

    EXPECT_EQ(bridge.content(), bridge.read({ 0, 1 << 20 }));
    // A fatal check, since the lines below index into the reports.
    ASSERT_EQ(reports.size(), 4u);
    // Two characters went in at position 3: the range covers them as they now stand, and the delta
    // is the growth in length.
    EXPECT_EQ(reports[0], std::make_tuple(TextRange { 3, 2 }, 2, true));
    EXPECT_TRUE(std::get<2>(reports[1]));
    // A format change alone edits no characters.
    EXPECT_FALSE(std::get<2>(reports[2]));
}

TEST(RichTextDocument, ReplaceAndApplyAttributesMatchTheRichTextOperations)
{
    const RichText text = samples()[4].second;
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.load(text);

    RichText expected = text;
    RichText insertion(QStringLiteral("new\r\nlines"), everything());
    // Units 2 to 11 run from "milk" across a break to "don", so the replacement removes a
    // paragraph boundary. The insertion is also 10 units, counting \r\n as two, and brings in
    // breaks of its own.
    expected.replace({ 2, 10 }, insertion);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bridge.replace(cursor, { 2, 10 }, insertion);
    cursor.endEditBlock();
    EXPECT_EQ(bridge.content(), expected);
    EXPECT_EQ(bridge.read({ 0, 1 << 20 }), expected);

    // Twelve units are the two kept at the start plus the ten just inserted. The characters stay
    // the same and only the attributes differ, which is what applyAttributes() is given.
    RichText restyled = expected.mid({ 0, 12 });
    restyled.setAttributes(headingAttributes(2), { 0, 12 });
    expected.replace({ 0, 12 }, restyled);
    cursor.beginEditBlock();
    bridge.applyAttributes(cursor, 0, restyled);
    cursor.endEditBlock();
    EXPECT_EQ(bridge.content(), expected);
    EXPECT_EQ(bridge.read({ 0, 1 << 20 }), expected);
    EXPECT_TRUE(document.isUndoAvailable());

    // Attributes already right change nothing and record nothing.
    const int steps = document.availableUndoSteps();
    // The edit block is opened even though nothing should change, since an undo step that did
    // nothing would otherwise be left for the user to step through.
    cursor.beginEditBlock();
    bridge.applyAttributes(cursor, 0, restyled);
    cursor.endEditBlock();
    EXPECT_EQ(document.availableUndoSteps(), steps);
}

TEST(RichTextDocument, MirrorTakesWhatAReplaceLeftInTheDocument)
{
    // The mirror takes a replacement as given when the caller changes
    // nothing else; each case leaves the document holding something else or
    // more, which the mirror must follow.
    constexpr auto only = RichTextDocument::Afterwards::ChangesNothingElse;
    const RichText insertion(QStringLiteral("in\nserted\r\ntext"), everything());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    struct Case {
        const char* name;
        std::function<void(RichTextDocument&, QTextCursor&)> edit;
    };
    // Cases that pass `only` promise that nothing else follows the replacement. Some then break
    // that promise or have Qt alter the text, and the mirror must still match. The lambdas capture
    // by reference, so `insertion` and `bold` must outlive this list.
    const QList<Case> cases {
        { "inside an edit block",
            [&](RichTextDocument& bridge, QTextCursor& cursor) {
                cursor.beginEditBlock();
                bridge.replace(cursor, { 2, 10 }, insertion, only);
                cursor.endEditBlock();
            } },
        { "with no edit block",
            [&](RichTextDocument& bridge, QTextCursor& cursor) {
                bridge.replace(cursor, { 2, 10 }, insertion, only);
            } },
        { "frame characters Qt turns into breaks",
            [&](RichTextDocument& bridge, QTextCursor& cursor) {
                cursor.beginEditBlock();
                bridge.replace(cursor, { 2, 0 },
                    RichText(QStringLiteral("a\uFDD0b\uFDD1c"), plainAttributes()), only);
                cursor.endEditBlock();
            } },
        { "two replaces in one block",
            [&](RichTextDocument& bridge, QTextCursor& cursor) {
                cursor.beginEditBlock();
                // The first replacement omits the promise because another follows it. The second
                // lies earlier in the text and shifts the first, and both reach the mirror
                // together when the edit block ends.
                bridge.replace(cursor, { 20, 3 }, insertion);
                bridge.replace(cursor, { 1, 2 }, insertion, only);
                cursor.endEditBlock();
            } },
        { "attributes changed after, in the same block",
            [&](RichTextDocument& bridge, QTextCursor& cursor) {
                cursor.beginEditBlock();
                bridge.replace(cursor, { 2, 0 }, insertion, only);
                RichText restyled = insertion;
                restyled.setAttributes(headingAttributes(2), { 0, 4 });
                // Restyles the first four units of the insertion after the promise was given, so a
                // mirror that kept the replacement as passed would miss the heading attributes.
                bridge.applyAttributes(cursor, 2, restyled);
                cursor.endEditBlock();
            } },
        { "a direct edit of the document after, in the same block",
            [&](RichTextDocument& bridge, QTextCursor& cursor) {
                cursor.beginEditBlock();
                bridge.replace(cursor, { 2, 0 }, insertion);
                cursor.setPosition(4);
                cursor.setPosition(8, QTextCursor::KeepAnchor);
                cursor.mergeCharFormat(bold);
                cursor.setPosition(0);
                // Inserting at 0 moves the replacement from position 2 to 3, so its recorded place
                // no longer holds by the time the block ends.
                cursor.insertText(QStringLiteral("z"));
                cursor.endEditBlock();
            } },
        { "undone and redone",
            [&](RichTextDocument& bridge, QTextCursor& cursor) {
                cursor.beginEditBlock();
                bridge.replace(cursor, { 2, 10 }, insertion, only);
                cursor.endEditBlock();
                // Undo and redo change the document without any call to replace(), so the mirror
                // has to take the text from the document both times.
                bridge.document()->undo();
                bridge.document()->redo();
            } },
    };
    for (const Case& c : cases) {
        // A fresh document and bridge per case keeps one case's undo history and mirror from
        // reaching the next.
        QTextDocument document;
        RichTextDocument bridge(&document);
        bridge.load(samples()[4].second);
        QTextCursor cursor(&document);
        c.edit(bridge, cursor);
        EXPECT_EQ(bridge.content(), bridge.read({ 0, 1 << 20 })) << c.name;
        EXPECT_EQ(bridge.length(), document.characterCount() - 1) << c.name;
    }
}

// Inserts one long text whole into one document and a unit at a time into another, then requires
// the same blocks and formats from both. The slow way acts as the reference for the bulk path,
// including \r\n pairs that arrive split and paragraphs whose circle comes after the break that
// opened them.
TEST(RichTextDocument, TextGoesInAsItWouldACharacterAtATime)
{
    // More sets of attributes than are kept at hand, equal sets held apart
    // and shared, runs holding every kind of break, and an image.
    RichText text;
    QString body;
    for (int i = 0; i < 40; ++i)
        body += QStringLiteral("r%1 a\nb\r\nc\u2029d\re\u2028f").arg(i);
    // Circles after each kind of break, and paragraphs right to left.
    body += QStringLiteral("\n\u25CB g\u2029\u25CF h\r\u25CB\n\u05D0 i\n. \u05D1\r\n\r\n\n");
    text.append(body, plainAttributes());
    for (int i = 0; i < 40; ++i) {
        TextAttributes attributes = plainAttributes();
        // Kerns repeat every 11 turns, so turns 2 and 13 both get kern 2 with no paragraph style
        // of their own: equal sets built separately. Turns divisible by 3 add head indents of 0,
        // 9, 18 or 27.
        attributes.kern = i % 11;
        if (i % 3 == 0) attributes.paragraph = ParagraphStyle { double(i % 4) * 9, 0, 0 };
        // Runs of 12 units start every 23, while the body repeats every 15 or 16, so run edges
        // drift across the different breaks instead of meeting the same one each time.
        text.setAttributes(attributes, { i * 23 + 2, 12 });
    }
    for (const auto& [name, sample] : samples())
        text.append(sample);

    // Position 0 puts the text before everything, and 7 splits the first paragraph between
    // "0123456" and "789".
    for (const int at : { 0, 7 }) {
        SCOPED_TRACE(at);
        const RichText before(QStringLiteral("0123456789\nend"), plainAttributes());
        RichText expected = before;
        expected.insert(at, text);

        QTextDocument whole;
        RichTextDocument wholeBridge(&whole);
        wholeBridge.load(before);
        QTextCursor cursor(&whole);
        cursor.beginEditBlock();
        wholeBridge.replace(
            cursor, { at, 0 }, text, RichTextDocument::Afterwards::ChangesNothingElse);
        cursor.endEditBlock();

        QTextDocument single;
        RichTextDocument singleBridge(&single);
        singleBridge.load(before);
        QTextCursor step(&single);
        for (int i = 0; i < text.length(); ++i) {
            step.beginEditBlock();
            // Each unit goes in with its own edit block, so the bridge must bring block formats up
            // to date after every step.
            singleBridge.replace(step, { at + i, 0 }, text.mid({ i, 1 }));
            step.endEditBlock();
        }

        EXPECT_EQ(wholeBridge.content(), expected);
        EXPECT_EQ(wholeBridge.read({ 0, 1 << 20 }), expected);
        EXPECT_EQ(singleBridge.content(), expected);
        // Fatal, because the loop below tests only `a` for its end and relies on `b` having as
        // many blocks.
        ASSERT_EQ(whole.blockCount(), single.blockCount());
        for (QTextBlock a = whole.begin(), b = single.begin(); a.isValid();
             a = a.next(), b = b.next()) {
            ASSERT_EQ(a.text(), b.text()) << a.position();
            EXPECT_EQ(a.charFormat(), b.charFormat()) << a.position();
            EXPECT_EQ(a.blockFormat(), b.blockFormat()) << a.position();
            // Formats left in the document must equal what the bridge works out for the block as
            // it now stands, so nothing stale remains from the insertion.
            EXPECT_EQ(a.blockFormat(), wholeBridge.blockFormat(a)) << a.position();
            EXPECT_EQ(a.textFormats(), b.textFormats()) << a.position();
        }
        // One undo step takes the whole insertion back.
        whole.undo();
        EXPECT_EQ(wholeBridge.content(), before);
    }
}
