/*
 * Checks how clipboard data turns into an edit. Mime data is first reduced to an optional text and
 * an image, then a plain paste picks one of them, while a Markdown paste accepts text only. The
 * resulting edit is applied to a simulated editor to check text, caret and attributes. The
 * clipboard test uses real files on disk, because copied files arrive as URLs and have to be
 * loaded.
 */
#include "editor/PasteDecision.h"

#include "TypingSimulator.h"
#include "support/TemporaryDirectory.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A new QImage of a given size has undefined pixels, so it is filled before use.
QImage image(int width, int height)
{
    QImage result(width, height, QImage::Format_ARGB32);
    result.fill(Qt::red);
    return result;
}

TextAttributes boldTyping()
{
    TextAttributes attributes = plainAttributes();
    attributes.font = FontDescriptor::system(14, true);
    return attributes;
}

} // namespace

TEST(PasteDecision, TextWinsOverAnImage)
{
    struct Case {
        const char* name;
        ClipboardContents contents;
        PasteDecision::Kind kind;
    };
    // Text wins only if it has characters: an empty string beside an image still gives the image,
    // and alone it gives nothing.
    const Case cases[] = {
        { "text and image", { QStringLiteral("t"), image(4, 4) }, PasteDecision::Kind::PlainText },
        { "image only", { std::nullopt, image(4, 4) }, PasteDecision::Kind::Image },
        { "empty text and image", { QString(), image(4, 4) }, PasteDecision::Kind::Image },
        { "empty text", { QString(), QImage() }, PasteDecision::Kind::Nothing },
        { "nothing", {}, PasteDecision::Kind::Nothing },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasteDecision::preferredKind(c.contents), c.kind) << c.name;
}

TEST(PasteDecision, TextTakesTheTypingAttributesInPlaceOfTheSelection)
{
    TypingSimulator editor = TypingSimulator::withText(QStringLiteral("one two"));
    // Selects "two", which the paste has to replace.
    editor.selection = { 4, 3 };
    editor.typing = boldTyping();
    // The text holds Markdown signs on purpose: a plain paste must keep them as they are.
    const std::optional<EditorEdit> edit = PasteDecision::paste(
        editor.context(), { QStringLiteral("**x**\n- y"), QImage() }, std::nullopt);
    ASSERT_TRUE(edit);
    editor.apply(*edit);
    EXPECT_EQ(editor.text(), QStringLiteral("one **x**\n- y"));
    // The caret goes behind the pasted text: 4 + 9 characters = 13. Positions 4 and 12 below are
    // the first and last pasted ones.
    EXPECT_EQ(editor.selection, (TextRange { 13, 0 }));
    EXPECT_EQ(editor.at(4), boldTyping());
    EXPECT_EQ(editor.at(12), boldTyping());
}

TEST(PasteDecision, ImageBecomesAnAttachmentOnItsOwnLine)
{
    TypingSimulator editor = TypingSimulator::withText(QStringLiteral("ab\ncd"));
    // Between "c" and "d", so the line is split around the picture. The picture lands at 5 and its
    // line feed at 6, which puts the caret at 7, before the "d".
    editor.selection = { 4, 0 };
    const std::optional<EditorEdit> edit
        = PasteDecision::paste(editor.context(), { std::nullopt, image(1000, 500) }, 312.0);
    ASSERT_TRUE(edit);
    editor.apply(*edit);
    EXPECT_EQ(editor.text(), QStringLiteral("ab\nc\n\uFFFC\nd"));
    EXPECT_EQ(editor.selection, (TextRange { 7, 0 }));
    const std::optional<ImageAttachment> attachment = editor.at(5).attachment;
    ASSERT_TRUE(attachment);
    EXPECT_EQ(attachment->displaySize, QSizeF(300, 150));
    EXPECT_EQ(QImage::fromData(attachment->png).size(), QSize(600, 300));

    // At the start of a paragraph no line feed goes before it.
    TypingSimulator atStart = TypingSimulator::withText(QStringLiteral("ab\ncd"));
    atStart.selection = { 3, 0 };
    const auto second = PasteDecision::paste(atStart.context(), { std::nullopt, image(10, 5) }, {});
    ASSERT_TRUE(second);
    atStart.apply(*second);
    EXPECT_EQ(atStart.text(), QStringLiteral("ab\n\uFFFC\ncd"));
}

TEST(PasteDecision, MarkdownNeedsTextAndConvertsIt)
{
    TypingSimulator editor = TypingSimulator::withText(QStringLiteral("x"));
    // An image is no substitute here: without text the Markdown paste gives no edit.
    EXPECT_FALSE(PasteDecision::pasteMarkdown(editor.context(), { std::nullopt, image(4, 4) }));
    EXPECT_FALSE(PasteDecision::pasteMarkdown(editor.context(), {}));
    // Plain paste of the same clipboard inserts the image.
    EXPECT_TRUE(PasteDecision::paste(editor.context(), { std::nullopt, image(4, 4) }, {}));

    const std::optional<EditorEdit> edit
        = PasteDecision::pasteMarkdown(editor.context(), { QStringLiteral("a **b**"), QImage() });
    ASSERT_TRUE(edit);
    editor.apply(*edit);
    EXPECT_EQ(editor.text(), QStringLiteral("xa b"));
    // The result is "xa b", with the bold "b" at 3 and the plain "a" at 1. Where no font is set, a
    // default one is read in its place.
    EXPECT_TRUE(editor.at(3).font.value_or(FontDescriptor()).bold);
    EXPECT_FALSE(editor.at(1).font.value_or(FontDescriptor()).bold);
}

TEST(PasteDecision, ClipboardContentsFromMimeData)
{
    TemporaryDirectory folder;
    // Both names end in .png, so only the content tells the picture from the other file.
    const QString png = folder.path() + QStringLiteral("/a.png");
    const QString notImage = folder.path() + QStringLiteral("/b.png");
    ASSERT_TRUE(image(3, 2).save(png));
    {
        // The inner block closes the file, so its bytes are on disk before the clipboard code
        // reads it.
        QFile file(notImage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    QMimeData textAndImage;
    textAndImage.setText(QStringLiteral("hello"));
    textAndImage.setImageData(image(5, 5));
    // Both parts are kept at this stage; the choice between them is made later by the paste.
    const ClipboardContents both = ClipboardContents::fromMimeData(textAndImage);
    EXPECT_EQ(both.text, QStringLiteral("hello"));
    EXPECT_EQ(both.image.size(), QSize(5, 5));

    QMimeData files;
    // The unreadable file comes first, so the search has to go on to the next URL. Once a picture
    // is found, no text is reported for the URLs.
    files.setUrls({ QUrl::fromLocalFile(notImage), QUrl::fromLocalFile(png) });
    const ClipboardContents fromFile = ClipboardContents::fromMimeData(files);
    EXPECT_FALSE(fromFile.text);
    EXPECT_EQ(fromFile.image.size(), QSize(3, 2));

    QMimeData broken;
    // Neither URL yields a picture, one being no image and the other not a local file, so the
    // addresses come back as text.
    broken.setUrls(
        { QUrl::fromLocalFile(notImage), QUrl(QStringLiteral("https://x.invalid/a.png")) });
    const ClipboardContents noImage = ClipboardContents::fromMimeData(broken);
    EXPECT_TRUE(noImage.image.isNull());
    ASSERT_TRUE(noImage.text);
    EXPECT_TRUE(noImage.text->contains(QStringLiteral("https://x.invalid/a.png")));
}
