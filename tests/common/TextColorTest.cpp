/*
 * Checks that named text colours turn black or white with the appearance, each with its own
 * opacity, and survive a trip through their registered names, while explicit colours stay fixed.
 */
#include "common/TextColor.h"

#include <gtest/gtest.h>

TEST(TextColor, NamedColoursResolveByAppearance)
{
    struct Case {
        TextColor::Name name;
        const char* registered;
        int lightAlpha255; // black
        int darkAlpha255; // white
    };
    // Opacities are rounded to 8 bits: 0.85 * 255 = 216.75 gives 217, and 0.92 * 255 = 234.6 gives
    // 235.
    const Case cases[] = {
        { TextColor::Name::Ink, "SkylatchInk", qRound(0.85 * 255), qRound(0.92 * 255) },
        { TextColor::Name::DoneInk, "SkylatchDoneInk", qRound(0.40 * 255), qRound(0.42 * 255) },
        { TextColor::Name::CodeBackground, "SkylatchCodeBackground", qRound(0.07 * 255),
            qRound(0.12 * 255) },
    };
    for (const Case& c : cases) {
        const TextColor color = TextColor::named(c.name);
        EXPECT_EQ(color.registeredName(), QLatin1String(c.registered));
        TextColor::Name parsed {};
        ASSERT_TRUE(TextColor::nameFromRegistered(color.registeredName(), &parsed));
        EXPECT_EQ(parsed, c.name);

        const QColor light = color.resolved(Appearance::Light);
        // rgb() fills the top byte with 0xFF, so the mask leaves just the colour and alpha is
        // checked separately.
        EXPECT_EQ(light.rgb() & 0xFFFFFF, 0x000000u);
        EXPECT_EQ(light.alpha(), c.lightAlpha255);
        const QColor dark = color.resolved(Appearance::Dark);
        EXPECT_EQ(dark.rgb() & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(dark.alpha(), c.darkAlpha255);
    }
}

TEST(TextColor, ExplicitColourIgnoresAppearanceAndDiffersFromNamed)
{
    const TextColor red = TextColor::rgba(1, 0, 0, 0.5);
    EXPECT_EQ(red.resolved(Appearance::Dark), red.resolved(Appearance::Light));
    EXPECT_EQ(red.resolved(Appearance::Light).red(), 255);
    EXPECT_TRUE(red.registeredName().isEmpty());
    // Both look the same in the light appearance, but Ink turns white in the dark one, so they
    // must not compare equal.
    EXPECT_NE(TextColor::rgba(0, 0, 0, 0.85), TextColor::named(TextColor::Name::Ink));
    TextColor::Name unused {};
    EXPECT_FALSE(TextColor::nameFromRegistered(QStringLiteral("SkylatchPaper"), &unused));
}
