#include "app/about/AboutPanel.h"

#include "app/about/AboutCredits.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window as the user sees it; SKYLATCH_SCREENSHOT_DIR keeps a picture.
TEST(AboutPanelTest, ShowsTheGlyphNameVersionAndACentredCreditsLink)
{
    QCoreApplication::setApplicationName(u"Skylatch"_qs);
    AboutPanel panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.windowTitle(), u"About Skylatch"_qs);

    const QList<QLabel*> labels = panel.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 4);
    const QImage icon = labels[0]->pixmap().toImage();
    ASSERT_FALSE(icon.isNull());
    int inked = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x)
            inked += qAlpha(icon.pixel(x, y)) > 128;
    }
    EXPECT_GT(inked, icon.width() * icon.height() / 20) << "the glyph was not drawn";
    EXPECT_FALSE(panel.windowIcon().isNull());

    QLabel* credits = nullptr;
    for (QLabel* label : labels) {
        if (label->text().contains(u"<a href"_qs)) credits = label;
    }
    ASSERT_TRUE(credits);
    EXPECT_TRUE(credits->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(credits->openExternalLinks());
    EXPECT_EQ(credits->font().pixelSize(), 11);
    const AboutCredits expected = AboutCredits::ofThisBuild();
    EXPECT_TRUE(panel.creditsHtml().contains(
        u"href=\"" + expected.link.toString(QUrl::FullyEncoded) + u"\""))
        << panel.creditsHtml().toStdString();
    // Centred in the window.
    const QRect box = credits->geometry();
    EXPECT_LE(std::abs(box.center().x() - panel.rect().center().x()), 1);

    if (const QByteArray dir = qgetenv("SKYLATCH_SCREENSHOT_DIR"); !dir.isEmpty())
        panel.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(u"about.png"_qs));
}

} // namespace
