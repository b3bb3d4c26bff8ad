/*
 * Opens the real About window and checks its glyph, title, credits link and width, and the keys
 * that close it. The link is compared with what AboutCredits gives for this build, so the test
 * holds whichever target was chosen. Before looking or typing, the tests wait for the window to be
 * exposed or active, since that can come after show returns.
 */
#include "app/about/widgets/AboutPanel.h"

#include "app/about/AboutCredits.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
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
    // A pixmap can be valid and still fully transparent, so pixels more than half opaque are
    // counted. Over a twentieth must be inked: at 64 x 64, more than 204.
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
    // Centres are rounded to whole pixels, so an odd and an even width can differ by one.
    EXPECT_LE(std::abs(box.center().x() - panel.rect().center().x()), 1);

    if (const QByteArray dir = qgetenv("SKYLATCH_SCREENSHOT_DIR"); !dir.isEmpty())
        panel.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(u"about.png"_qs));
}

TEST(AboutPanelTest, IsWideEnoughForItsTitleInATitleBar)
{
    AboutPanel panel;
    QFont bold = panel.font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(panel.windowTitle());
    // Room for the whole title beside an icon and three buttons.
    EXPECT_GE(panel.width(), title + 4 * 24);
    EXPECT_GE(panel.width(), panel.minimumWidthForTitle());
    // Equal limits mean that the width is fixed.
    EXPECT_EQ(panel.minimumWidth(), panel.maximumWidth());
}

class AboutPanelKeys : public ::testing::TestWithParam<QKeyCombination> { };

TEST_P(AboutPanelKeys, CloseTheWindow)
{
    // Made with new because closing the panel also deletes it. The QPointer turns null when that
    // happens.
    auto* panel = new AboutPanel;
    QPointer<AboutPanel> alive(panel);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QTest::keyClick(panel, GetParam().key(), GetParam().keyboardModifiers());
    // Closed, and gone with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive; }, 3000));
    // Does nothing after a successful close, and frees the panel if it stayed open.
    delete alive.data();
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutPanelKeys,
    ::testing::Values(QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL, Qt::Key_W)));

} // namespace
