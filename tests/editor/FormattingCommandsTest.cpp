/*
 * Checks the commands behind the formatting controls, which compute a change without making it.
 * With a selection they return an edit, a range and its replacement text, and with a bare caret
 * they return new typing attributes instead. The list and image commands return an optional edit
 * directly. The tests inspect the replacement or apply it to a copy and compare the whole rich
 * text, attributes included. The caller has to carry typing attributes from one call to the next,
 * as the on and off pairs do.
 */
#include "editor/FormattingCommands.h"

#include "common/Style.h"
#include "richtext/TextStyles.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace FormattingCommands;

namespace {

TextAttributes withFont(const FontDescriptor& font)
{
    TextAttributes attributes = plainAttributes();
    attributes.font = font;
    return attributes;
}

// Ticked item styling, used both as input to the list toggles and as a source of colour and strike
// to clear.
TextAttributes done()
{
    TextAttributes attributes = plainAttributes();
    attributes.foreground = doneInkColor();
    attributes.strikethrough = 1;
    return attributes;
}

// Puts an edit into a copy, so the text it was computed from stays as it was. The edit's range
// counts in that original text.
RichText applied(const RichText& text, const TextEdit& edit)
{
    RichText result = text;
    result.replace(edit.range, edit.replacement);
    return result;
}

} // namespace

TEST(FormattingCommandsLines, LineRangeDropsOnlyCrAndLf)
{
    // The CR is at 2, the LFs at 3 and 6, and the paragraph separator at 9. Location 7 gives { 7,
    // 3 }, "ef" plus the separator: it ends the line but stays in the range. Locations 99 and -5
    // are pulled to the last and first line.
    const QString text = QStringLiteral("ab\r\ncd\nef\u2029gh");
    struct Case {
        int location;
        TextRange expected;
    } cases[] = { { 0, { 0, 2 } }, { 2, { 0, 2 } }, { 4, { 4, 2 } }, { 7, { 7, 3 } },
        { 99, { 10, 2 } }, { -5, { 0, 2 } } };
    for (const Case& c : cases)
        EXPECT_EQ(lineRange(text, c.location), c.expected) << c.location;
    // Behind a final line feed there is an empty line of its own.
    EXPECT_EQ(lineRange(QStringLiteral("a\n"), 2), (TextRange { 2, 0 }));
}

TEST(FormattingCommandsLines, CheckboxStateAcceptsLegacyCircles)
{
    // Box and circle characters both count, with or without a space after them. A bullet or an
    // empty line has no checkbox state.
    struct Case {
        QString line;
        ChecklistState expected;
    } cases[] = { { QStringLiteral("\u25CB a"), ChecklistState::Open },
        { QStringLiteral("\u2610a"), ChecklistState::Open },
        { QStringLiteral("\u25CF a"), ChecklistState::Ticked },
        { QStringLiteral("\u2611"), ChecklistState::Ticked },
        { QStringLiteral("\u2022 a"), ChecklistState::None }, { QString(), ChecklistState::None } };
    for (const Case& c : cases)
        EXPECT_EQ(checkboxState(c.line, 0, int(c.line.size())), c.expected) << c.line.toStdString();
}

TEST(FormattingCommandsTraits, SelectionFollowsItsFirstCharacter)
{
    const FontDescriptor plain = defaultNoteFont();
    RichText boldFirst(QStringLiteral("ab"), withFont(plain));
    // Only "a" is bold. As the first character decides, the toggle turns bold off for both.
    boldFirst.addAttributes(withFont(plain.withBold(true)), { 0, 1 });
    const CommandResult unbold = toggleTrait(boldFirst, { 0, 2 }, {}, Trait::Bold);
    ASSERT_TRUE(unbold.edit);
    EXPECT_TRUE(unbold.edit->attributesOnly);
    EXPECT_EQ(unbold.edit->replacement, RichText(QStringLiteral("ab"), withFont(plain)));
    // With a selection the typing attributes are left unset, so a caller can tell the two kinds of
    // result apart.
    EXPECT_FALSE(unbold.typingAttributes);

    // The opposite mix: "a" is plain, so both become bold. The second run keeps its size of 20,
    // which shows that the toggle changes one trait in each run's own font and does not copy the
    // first font over the rest.
    RichText plainFirst(QStringLiteral("ab"), withFont(plain));
    plainFirst.addAttributes(withFont(plain.withBold(true).withSize(20)), { 1, 1 });
    const CommandResult bold = toggleTrait(plainFirst, { 0, 2 }, {}, Trait::Bold);
    ASSERT_TRUE(bold.edit);
    EXPECT_EQ(bold.edit->replacement.attributesAt(0).font, plain.withBold(true));
    EXPECT_EQ(bold.edit->replacement.attributesAt(1).font, plain.withBold(true).withSize(20));

    // A run without a font counts as the default font.
    const CommandResult italic
        = toggleTrait(RichText(QStringLiteral("x")), { 0, 1 }, {}, Trait::Italic);
    EXPECT_EQ(italic.edit->replacement.attributesAt(0).font, plain.withItalic(true));
}

TEST(FormattingCommandsTraits, EmptySelectionTogglesTypingFont)
{
    const RichText text(QStringLiteral("abc"), plainAttributes());
    // A length of 0 leaves no text to change, so the answer comes back as typing attributes.
    const CommandResult on = toggleTrait(text, { 1, 0 }, plainAttributes(), Trait::Bold);
    EXPECT_FALSE(on.edit);
    ASSERT_TRUE(on.typingAttributes);
    EXPECT_TRUE(on.typingAttributes->font->bold);
    // Feeds the first result back in, since the command keeps no state between calls. Toggling
    // twice must return exactly to the start.
    const CommandResult off = toggleTrait(text, { 1, 0 }, *on.typingAttributes, Trait::Bold);
    EXPECT_EQ(*off.typingAttributes, plainAttributes());
}

TEST(FormattingCommandsLineStyles, StrikethroughAndUnderlineToggle)
{
    using Toggle = CommandResult (*)(const RichText&, TextRange, const TextAttributes&);
    // Pairs each toggle with the attribute it changes, so that one sequence of checks serves both.
    struct Case {
        Toggle toggle;
        std::optional<int> TextAttributes::*member;
    } cases[] = { { toggleStrikethrough, &TextAttributes::strikethrough },
        { toggleUnderline, &TextAttributes::underline } };
    for (const Case& c : cases) {
        RichText text(QStringLiteral("abcd"), plainAttributes());
        const CommandResult set = c.toggle(text, { 1, 2 }, {});
        ASSERT_TRUE(set.edit);
        // Positions in the replacement count from the start of the selection: 0 is "b" and 1 is
        // "c".
        EXPECT_EQ(set.edit->replacement.attributesAt(0).*c.member, 1);
        EXPECT_EQ(set.edit->replacement.attributesAt(1).*c.member, 1);
        text = applied(text, *set.edit);
        // The "a" before the selection has no value at all. Clearing must give this unset state
        // too, as the comparison with plain text below requires.
        EXPECT_FALSE(text.attributesAt(0).*c.member);
        // First character set: removed from the whole selection.
        const CommandResult cleared = c.toggle(text, { 1, 3 }, {});
        EXPECT_EQ(cleared.edit->replacement, RichText(QStringLiteral("bcd"), plainAttributes()));

        // The caret stands before "a", but the typing attributes passed in decide the direction.
        const CommandResult typingOn = c.toggle(text, { 0, 0 }, plainAttributes());
        EXPECT_EQ((*typingOn.typingAttributes).*c.member, 1);
        const CommandResult typingOff = c.toggle(text, { 0, 0 }, *typingOn.typingAttributes);
        EXPECT_EQ(*typingOff.typingAttributes, plainAttributes());
    }
}

TEST(FormattingCommandsLists, ChecklistToggle)
{
    struct Case {
        RichText text;
        TextRange selection;
        RichText expected;
    };
    // The marker is plain and only the item's text is styled, which is how a ticked line looks.
    // Its length is 6, so the caret at 6 in the first case is at the line's end.
    RichText ticked(QStringLiteral("\u25CF "), plainAttributes());
    ticked.append(QStringLiteral("milk"), done());
    RichText openNoSpace(QStringLiteral("\u25CBmilk"), plainAttributes());
    RichText threeLines(QStringLiteral("one\ntwo\nthree"), plainAttributes());
    const Case cases[] = {
        // Done styling goes with the marker.
        { ticked, { 6, 0 }, RichText(QStringLiteral("milk"), plainAttributes()) },
        // Caret at the end of a plain line: the circle goes to its start.
        { RichText(QStringLiteral("a\nbuy"), plainAttributes()), { 5, 0 },
            RichText(QStringLiteral("a\n\u25CB buy"), plainAttributes()) },
        // A circle directly followed by text keeps the text's first letter.
        { openNoSpace, { 0, 0 }, RichText(QStringLiteral("milk"), plainAttributes()) },
        { RichText(QStringLiteral("\u25CB"), plainAttributes()), { 0, 0 }, RichText() },
        // A selection over three lines acts on its first line only.
        { threeLines, { 1, 9 },
            RichText(QStringLiteral("\u25CB one\ntwo\nthree"), plainAttributes()) },
    };
    for (const Case& c : cases) {
        // Each case is judged on the whole text after the edit, so neighbouring lines have to come
        // through unchanged. The selection { 1, 9 } reaches into "three", yet only "one" gets a
        // circle.
        const auto edit = toggleChecklist(c.text, c.selection);
        ASSERT_TRUE(edit);
        // The marker characters are added or removed, so this cannot pass as a change of
        // attributes alone.
        EXPECT_FALSE(edit->attributesOnly);
        EXPECT_EQ(applied(c.text, *edit), c.expected) << c.text.text().toStdString();
    }
}

TEST(FormattingCommandsLists, BulletToggle)
{
    RichText ticked(QStringLiteral("\u25CF "), plainAttributes());
    ticked.append(QStringLiteral("milk"), done());
    // Turning a ticked item into a bullet swaps the marker but leaves the done look on "milk",
    // whereas removing the checkbox clears it.
    RichText tickedBullet(QStringLiteral("\u2022 "), plainAttributes());
    tickedBullet.append(QStringLiteral("milk"), done());
    struct Case {
        RichText text;
        RichText expected;
    } cases[] = {
        { ticked, tickedBullet },
        { RichText(QStringLiteral("\u2022 x"), plainAttributes()),
            RichText(QStringLiteral("x"), plainAttributes()) },
        { RichText(QStringLiteral("x"), plainAttributes()),
            RichText(QStringLiteral("\u2022 x"), plainAttributes()) },
        // Only the circle goes when no space follows it.
        { RichText(QStringLiteral("\u25CBx"), plainAttributes()),
            RichText(QStringLiteral("\u2022 x"), plainAttributes()) },
    };
    // The caret is at the start in every case, so the line's own marker decides: a bullet is
    // removed, a circle is replaced, and a plain line gains a bullet.
    for (const Case& c : cases) {
        const auto edit = toggleBullet(c.text, { 0, 0 });
        ASSERT_TRUE(edit);
        EXPECT_EQ(applied(c.text, *edit), c.expected) << c.text.text().toStdString();
    }
}

TEST(FormattingCommandsSizes, EachRunStepsFromItsOwnSize)
{
    // One step is two points and is taken per run: 12 becomes 14, and the bold 16 becomes 18 and
    // stays bold.
    RichText text(QStringLiteral("ab"), withFont(FontDescriptor::system(12)));
    text.addAttributes(withFont(FontDescriptor::system(16, true)), { 1, 1 });
    const CommandResult larger = increaseFontSize(text, { 0, 2 }, {});
    EXPECT_EQ(larger.edit->replacement.attributesAt(0).font->pointSize, 14);
    EXPECT_EQ(larger.edit->replacement.attributesAt(1).font, FontDescriptor::system(18, true));

    // At 11 a decrease changes nothing. Setting a size directly takes 100 as given.
    const RichText small(QStringLiteral("a"), withFont(FontDescriptor::system(11)));
    EXPECT_EQ(
        decreaseFontSize(small, { 0, 1 }, {}).edit->replacement.attributesAt(0).font->pointSize,
        11);
    EXPECT_EQ(
        setFontSize(small, { 0, 1 }, {}, 100).edit->replacement.attributesAt(0).font->pointSize,
        100);

    // The caret follows the 11 point "a", but the size comes from the typing attributes: 14 + 2 =
    // 16, not 13.
    const CommandResult typing = increaseFontSize(small, { 1, 0 }, plainAttributes());
    EXPECT_FALSE(typing.edit);
    EXPECT_EQ(typing.typingAttributes->font->pointSize, 16);
}

TEST(FormattingCommandsClear, SelectionKeepsColourAndParagraph)
{
    // Sets each kind of formatting at once, so that the result shows which kinds survive.
    TextAttributes busy = done();
    busy.font = FontDescriptor::system(22, true);
    busy.underline = 1;
    busy.background = codeBackgroundColor();
    busy.paragraph = ParagraphStyle { 12, 0, 0 };
    const RichText text(QStringLiteral("abc"), busy);
    const CommandResult cleared = clearFormatting(text, { 0, 3 }, {});
    // Starts from empty attributes, so underline, strike and background have to be absent from the
    // result. Only the ink and the paragraph style are carried over, and the font goes back to the
    // default.
    TextAttributes expected;
    expected.font = defaultNoteFont();
    expected.foreground = doneInkColor();
    expected.paragraph = ParagraphStyle { 12, 0, 0 };
    EXPECT_EQ(cleared.edit->replacement, RichText(QStringLiteral("abc"), expected));

    // With a caret the reset goes further: the typing attributes become the plain ones, and the
    // done ink and paragraph style are dropped too.
    const CommandResult typing = clearFormatting(text, { 1, 0 }, busy);
    EXPECT_FALSE(typing.edit);
    EXPECT_EQ(*typing.typingAttributes, plainAttributes());
}

TEST(FormattingCommandsState, ReadsSelectionOrTypingAttributes)
{
    TextAttributes boldUnderlined = withFont(FontDescriptor::system(18, true));
    boldUnderlined.underline = 1;
    RichText text(QStringLiteral("ab"), plainAttributes());
    text.addAttributes(boldUnderlined, { 1, 1 });
    // The fields are bold, italic, underline and point size. The selection covers only "b", so the
    // plain "a" has no say.
    EXPECT_EQ(formattingState(text, { 1, 1 }, {}), (FormattingState { true, false, true, 18 }));
    // Empty selection, or one starting at the end: the typing attributes.
    const TextAttributes italic = withFont(FontDescriptor::system(12).withItalic(true));
    EXPECT_EQ(
        formattingState(text, { 1, 0 }, italic), (FormattingState { false, true, false, 12 }));
    // The caret is past the last character and the typing attributes hold no font, so the default
    // size of 14 is reported.
    EXPECT_EQ(formattingState(text, { 2, 0 }, {}), (FormattingState { false, false, false, 14 }));
}

TEST(FormattingCommandsImages, DisplaySizeFitsWithoutEnlarging)
{
    // A width of 312 leaves 300 for the picture, so 1000 by 500 becomes 300 by 150. A width of 50
    // would leave 38, but the result does not go below 60. For 301 by 3 the height works out at
    // about 2.99 and is rounded to 3. An image without width gives an empty size.
    struct Case {
        QSizeF image;
        std::optional<double> container;
        QSizeF expected;
    } cases[] = { { { 1000, 500 }, 312, { 300, 150 } }, { { 100, 50 }, 312, { 100, 50 } },
        { { 1000, 500 }, 50, { 60, 30 } }, { { 1000, 500 }, std::nullopt, { 228, 114 } },
        { { 301, 3 }, 312, { 300, 3 } }, { { 0, 10 }, 312, {} } };
    for (const Case& c : cases)
        EXPECT_EQ(imageDisplaySize(c.image, c.container), c.expected) << c.image.width();
}

TEST(FormattingCommandsImages, StoresPngAtTwiceTheShownSizeOnItsOwnLine)
{
    QImage image(1000, 500, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const RichText text(QStringLiteral("abcd"), plainAttributes());

    // Between "b" and "c" the picture needs a line feed on both sides. The object replacement
    // character stands for it in the text.
    const auto middle = insertImage(text, { 2, 0 }, image, 312);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->replacement.text(), QStringLiteral("\n\uFFFC\n"));
    // Index 1, because the leading line feed takes index 0.
    const auto attachment = middle->replacement.attributesAt(1).attachment;
    ASSERT_TRUE(attachment);
    EXPECT_EQ(attachment->displaySize, QSizeF(300, 150));
    // Decodes the stored bytes to check the real picture: shown at 300 by 150, it is kept at 600
    // by 300, scaled down from 1000 by 500.
    const QImage stored = QImage::fromData(attachment->png, "PNG");
    EXPECT_EQ(stored.size(), QSize(600, 300));
    EXPECT_EQ(stored.pixelColor(300, 150), QColor(Qt::red));

    // The text's start already begins a line, so only the line feed behind the picture remains.
    const auto atStart = insertImage(text, { 0, 0 }, image, 312);
    EXPECT_EQ(atStart->replacement.text(), QStringLiteral("\uFFFC\n"));
    // A null image gives no edit, so nothing is inserted.
    EXPECT_FALSE(insertImage(text, { 0, 0 }, QImage(), 312));
}
