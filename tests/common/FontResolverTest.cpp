#include "common/FontResolver.h"

#include "common/FontMetricsMeasurer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

TEST(FontResolver, DescriptorsResolveToInstalledFaces)
{
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();

    const QFont plain = FontResolver::resolve(FontDescriptor::system(14));
    EXPECT_EQ(plain.family(), system);
    EXPECT_EQ(plain.pointSizeF(), 14);
    EXPECT_EQ(plain.weight(), QFont::Normal);
    EXPECT_FALSE(plain.italic());

    const QFont boldItalic
        = FontResolver::resolve(FontDescriptor::system(20, true).withItalic(true));
    EXPECT_EQ(boldItalic.weight(), QFont::Bold);
    EXPECT_TRUE(boldItalic.italic());
    EXPECT_EQ(boldItalic.pointSizeF(), 20);

    EXPECT_EQ(FontResolver::resolve(FontDescriptor::monospaced(13)).family(), fixed);

    // A face that is not installed becomes the system face of the same weight.
    const QFont missing
        = FontResolver::resolve(FontDescriptor::named(QStringLiteral("No Such Face 42"), 12, true));
    EXPECT_EQ(missing.family(), system);
    EXPECT_EQ(missing.weight(), QFont::Bold);
    EXPECT_EQ(missing.pointSizeF(), 12);

    FontDescriptor serif = FontDescriptor::system(15);
    serif.design = FontDescriptor::Design::Serif;
    EXPECT_TRUE(FontResolver::isInstalled(FontResolver::family(serif)));
}

TEST(FontResolver, HandwritingFaceUsesLightAndBoldWeights)
{
    const QString face = QStringLiteral("Comic Neue");
    if (!FontResolver::isInstalled(face)) GTEST_SKIP() << "fonts-comic-neue is not installed";
    const QFont regular = FontResolver::resolve(FontDescriptor::named(face, 14));
    EXPECT_EQ(regular.family(), face);
    EXPECT_EQ(regular.weight(), QFont::Light);
    EXPECT_EQ(QFontInfo(regular).family(), face);

    const QFont bold = FontResolver::resolve(FontDescriptor::named(face, 14, true));
    EXPECT_EQ(bold.weight(), QFont::Bold);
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
    EXPECT_DOUBLE_EQ(measurer.width(u"\u25CB ", font), width);
    EXPECT_EQ(measurer.width(u"", font), 0);
}
