/*
 * Checks how a click on a checklist circle becomes an edit. A hit rectangle is built from the
 * glyph, its line and the container inset, then passed to the click with the character index and
 * the point. A returned edit is applied to a simulated editor, whose text, attributes and
 * selection are compared. No edit means that the editor handles the click itself.
 */
#include "editor/CheckboxClicks.h"

#include "TypingSimulator.h"
#include "common/Style.h"
#include "richtext/TextStyles.h"

#include <gtest/gtest.h>

namespace {

// The look expected of a ticked item's text: plain attributes with the done ink and a strike.
TextAttributes done()
{
    TextAttributes attributes = plainAttributes();
    attributes.foreground = doneInkColor();
    attributes.strikethrough = 1;
    return attributes;
}

const QRectF kGlyph(2, 4, 10, 12); // circle glyph: x middle 7
const QRectF kLine(0, 0, 300, 20); // line: y middle 10
const QPointF kOrigin(2, 4); // text container inset

} // namespace

TEST(CheckboxClicks, HitRectIsTwentyPointsAroundTheBox)
{
    // The centre is the glyph's x middle and the line's y middle plus the inset: (7 + 2, 10 + 4) =
    // (9, 14). Taking 10 off each gives (-1, 4). Without the inset, (7, 10) gives (-3, 0).
    EXPECT_EQ(CheckboxClicks::hitRect(kGlyph, kLine, kOrigin), QRectF(-1, 4, 20, 20));
    EXPECT_EQ(CheckboxClicks::hitRect(kGlyph, kLine), QRectF(-3, 0, 20, 20));
}

TEST(CheckboxClicks, ClickInsideTicksAndUntickRestoresInk)
{
    const QRectF hit = CheckboxClicks::hitRect(kGlyph, kLine, kOrigin);
    TypingSimulator editor = TypingSimulator::withText(QStringLiteral("top\n\u25CB milk\nend"));
    // Lies within "top", away from the clicked line, so it shows that ticking leaves the selection
    // alone.
    editor.selection = { 1, 2 };

    const std::optional<EditorEdit> tick
        = CheckboxClicks::click(editor.contextAt(4), 4, hit.topLeft() + QPointF(1, 1), hit);
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->steps.size(), 1);
    editor.apply(*tick);
    EXPECT_EQ(editor.text(), QStringLiteral("top\n\u25CF milk\nend"));
    EXPECT_EQ(editor.selection, (TextRange { 1, 2 }));
    // The circle at 4 stays plain. The done look runs from the space at 5 to the "k" at 9.
    EXPECT_EQ(editor.at(4), plainAttributes());
    EXPECT_EQ(editor.at(5), done());
    EXPECT_EQ(editor.at(9), done());
    EXPECT_EQ(editor.at(10), plainAttributes()); // the line feed is not struck

    // Index 5 is the space after the circle. It still counts, because the point is inside the
    // rectangle.
    const std::optional<EditorEdit> untick
        = CheckboxClicks::click(editor.contextAt(5), 5, hit.center(), hit);
    ASSERT_TRUE(untick);
    editor.apply(*untick);
    EXPECT_EQ(editor.text(), QStringLiteral("top\n\u25CB milk\nend"));
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(editor.at(i), plainAttributes()) << i;
}

TEST(CheckboxClicks, ClicksOffTheBoxOrOffChecklistLinesAreLeftToTheEditor)
{
    const QRectF hit = CheckboxClicks::hitRect(kGlyph, kLine, kOrigin);
    struct Case {
        const char* name;
        QString text;
        int index;
        QPointF point;
        std::optional<QRectF> rect;
    };
    // Each row breaks one condition. The first has a good line but a point one unit right of the
    // rectangle; the others with a rectangle are hit in its centre, so there the text alone must
    // refuse the click.
    const Case cases[] = {
        { "right of the box", QStringLiteral("\u25CB milk"), 2, hit.topRight() + QPointF(1, 5),
            hit },
        { "no layout", QStringLiteral("\u25CB milk"), 0, hit.center(), std::nullopt },
        { "plain line", QStringLiteral("milk"), 0, hit.center(), hit },
        { "circle inside the line", QStringLiteral("a \u25CB"), 2, hit.center(), hit },
        { "empty line", QString(), 0, hit.center(), hit },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypingSimulator editor = TypingSimulator::withText(c.text);
        EXPECT_FALSE(CheckboxClicks::click(editor.contextAt(c.index), c.index, c.point, c.rect));
    }
}

TEST(CheckboxClicks, LegacyBoxesTurnIntoCircles)
{
    const QRectF hit = CheckboxClicks::hitRect(kGlyph, kLine);
    struct Case {
        QString before;
        QString after;
    };
    // The old box characters are read as open or ticked, and the click writes the opposite state
    // as a circle. The last row has neither space nor text after its circle.
    const Case cases[] = {
        { QStringLiteral("\u2610 a"), QStringLiteral("\u25CF a") },
        { QStringLiteral("\u2611 a"), QStringLiteral("\u25CB a") },
        { QStringLiteral("\u25CF"), QStringLiteral("\u25CB") },
    };
    for (const Case& c : cases) {
        TypingSimulator editor = TypingSimulator::withText(c.before);
        const std::optional<EditorEdit> edit
            = CheckboxClicks::click(editor.contextAt(0), 0, hit.center(), hit);
        ASSERT_TRUE(edit) << c.before.toStdString();
        editor.apply(*edit);
        EXPECT_EQ(editor.text(), c.after);
    }
}
