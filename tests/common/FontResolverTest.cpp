/*
 * Checks how font descriptors become Qt fonts, and that text is measured with the same fonts.
 * Expected families are taken from the machine's font database, so the tests don't depend on one
 * set of installed fonts. QFont holds what was requested while QFontInfo reports what was matched,
 * and the tests use both. Font queries need a running QGuiApplication.
 */
#include "common/widgets/FontResolver.h"

#include "common/widgets/FontMetricsMeasurer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(FontResolver, DescriptorsResolveToInstalledFaces)
{
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();

    const QFont plain = FontResolver::resolve(FontDescriptor::system(14));
    EXPECT_EQ(plain.family(), system);
    // The size goes through qtPointSize because Qt's points depend on the screen's resolution,
    // while a descriptor's points are pixels.
    EXPECT_DOUBLE_EQ(plain.pointSizeF(), FontResolver::qtPointSize(14));
    EXPECT_EQ(plain.weight(), QFont::Normal);
    EXPECT_FALSE(plain.italic());

    const QFont boldItalic
        = FontResolver::resolve(FontDescriptor::system(20, true).withItalic(true));
    EXPECT_EQ(boldItalic.weight(), QFont::Bold);
    EXPECT_TRUE(boldItalic.italic());
    EXPECT_DOUBLE_EQ(boldItalic.pointSizeF(), FontResolver::qtPointSize(20));

    EXPECT_EQ(FontResolver::resolve(FontDescriptor::monospaced(13)).family(), fixed);

    // A face that is not installed becomes the system face of the same weight.
    const QFont missing
        = FontResolver::resolve(FontDescriptor::named(QStringLiteral("No Such Face 42"), 12, true));
    EXPECT_EQ(missing.family(), system);
    EXPECT_EQ(missing.weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(missing.pointSizeF(), FontResolver::qtPointSize(12));

    FontDescriptor serif = FontDescriptor::system(15);
    serif.design = FontDescriptor::Design::Serif;
    // Which serif family is chosen varies between machines, so only its being installed is
    // checked.
    EXPECT_TRUE(FontResolver::isInstalled(FontResolver::family(serif)));
}

TEST(FontResolver, OnePointIsOnePixel)
{
    // Window geometry counts one point as one pixel; type must too, or a
    // 17-point title is a third taller than the note's layout expects.
    for (const double points : { 9.0, 12.5, 14.0, 17.0, 28.0 }) {
        const QFont font = FontResolver::resolve(FontDescriptor::system(points));
        EXPECT_EQ(QFontInfo(font).pixelSize(), qRound(points)) << points;
        // A copy of the application font, so setSize is checked on a font that did not come from
        // resolve and the application's own font stays as it was.
        QFont ui = QGuiApplication::font();
        FontResolver::setSize(ui, points);
        EXPECT_EQ(QFontInfo(ui).pixelSize(), qRound(points)) << points;
    }
}

TEST(FontResolver, HandwritingFaceUsesLightAndBoldWeights)
{
    const QString face = QStringLiteral("Comic Neue");
    if (!FontResolver::isInstalled(face)) GTEST_SKIP() << "fonts-comic-neue is not installed";
    const QFont regular = FontResolver::resolve(FontDescriptor::named(face, 14));
    EXPECT_EQ(regular.family(), face);
    // A descriptor that doesn't ask for bold gets Light for this face, where the system face gets
    // Normal.
    EXPECT_EQ(regular.weight(), QFont::Light);
    EXPECT_EQ(QFontInfo(regular).family(), face);

    const QFont bold = FontResolver::resolve(FontDescriptor::named(face, 14, true));
    EXPECT_EQ(bold.weight(), QFont::Bold);
    // QFontInfo shows that a bold face was really matched, not just requested.
    EXPECT_EQ(QFontInfo(bold).weight(), QFont::Bold);
}

TEST(FontMetricsMeasurer, MeasuresWithTheResolvedFont)
{
    const FontMetricsMeasurer measurer;
    const FontDescriptor font = FontDescriptor::system(14);
    const double width = measurer.width(u"\u25CB ", font);
    EXPECT_DOUBLE_EQ(
        width, QFontMetricsF(FontResolver::resolve(font)).horizontalAdvance(u"\u25CB "_qs));
    EXPECT_GT(width, 0);
    // Larger type is wider; the cache keeps fonts apart.
    EXPECT_GT(measurer.width(u"\u25CB ", font.withSize(28)), width);
    // Measured again after the larger size: a cache keyed by the text alone would return the wider
    // value here.
    EXPECT_DOUBLE_EQ(measurer.width(u"\u25CB ", font), width);
    EXPECT_EQ(measurer.width(u"", font), 0);
}
