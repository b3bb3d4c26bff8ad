// The welcome tour's window and pages, offscreen, in the light and the dark
// look. With SKYLATCH_WELCOME_SHOTS set to a folder, every page is saved
// there as a picture for looking at.
#include "app/Config.h"
#include "app/welcome/WelcomeContent.h"
#include "app/welcome/WelcomeSettings.h"
#include "app/welcome/widgets/TourControls.h"
#include "app/welcome/widgets/WelcomePages.h"
#include "app/welcome/widgets/WelcomePanel.h"
#include "app/welcome/widgets/WelcomeView.h"
#include "common/widgets/WidgetAppearance.h"
#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Relative luminance as WCAG defines it: each channel is turned from sRGB into linear light and
// then weighted. The weights add up to 1, so white gives 1 and black 0.
double luminance(const QColor& color)
{
    const auto channel
        = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

// The colour `ink` shows as on `ground`.
QColor over(const QColor& ink, const QColor& ground)
{
    // The ground is taken as opaque. Black at alpha 0.5 on white gives 0.5 in each channel.
    const double a = ink.alphaF();
    return QColor::fromRgbF(float(ink.redF() * a + ground.redF() * (1 - a)),
        float(ink.greenF() * a + ground.greenF() * (1 - a)),
        float(ink.blueF() * a + ground.blueF() * (1 - a)));
}

// Ink from a palette can be partly transparent, so it is blended first. The lighter of the two
// goes on top, whichever it is: black on white gives 1.05 / 0.05 = 21, equal colours give 1.
double contrast(const QColor& ink, const QColor& ground)
{
    const double a = luminance(over(ink, ground));
    const double b = luminance(ground);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette lookPalette(Appearance appearance)
{
    QPalette palette = paletteForAppearance(appearance);
    // One fixed highlight for both looks, whatever the palette above brings.
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    return palette;
}

class WelcomeWidgetsTest : public ::testing::Test {
protected:
    // The palette belongs to the whole application. Resetting it here keeps the dark look out of
    // later tests, even when a failed ASSERT ends a test early.
    void TearDown() override { QApplication::setPalette(QPalette()); }

    void settle(WelcomePanel& panel)
    {
        // A page change slides, and positions measured during the slide would be wrong. The wait
        // keeps handling events, which the slide needs to get on, and gives up after 3 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.view().isSliding(); }, 3000));
    }

    TemporaryDirectory dir;
    Config config { dir.filePath(QStringLiteral("settings.ini")) };
    // Has to stand between dir and settings: it is built from the one and used by the other.
    QString autostartPath = dir.filePath(QStringLiteral("autostart/skylatch.desktop"));
    StoredWelcomeSettings settings { config,
        AutostartEntry(autostartPath, QStringLiteral("/usr/bin/skylatch")) };
};

TEST_F(WelcomeWidgetsTest, EveryPageShowsItsTextsWholeApartAndReadableInBothLooks)
{
    const QString shots = qEnvironmentVariable("SKYLATCH_WELCOME_SHOTS");
    for (const Appearance look : { Appearance::Light, Appearance::Dark }) {
        // Set before the panel is made, so that its widgets start out in this look.
        QApplication::setPalette(lookPalette(look));
        WelcomePanel panel(settings, true);
        panel.show();
        ASSERT_EQ(panel.size(), QSize(580, 560));
        for (int page = 0; page < 6; ++page) {
            panel.view().navigation().go(page);
            settle(panel);
            QWidget* shown = panel.view().currentPage();
            // Makes sure that the page measured below is the one asked for and not the one that
            // slid away.
            ASSERT_EQ(shown->objectName(), QStringLiteral("page%1").arg(page));
            // The room the page is given, not the page's own size: a page grown too tall would
            // contain its labels and still have them cut off.
            const QRect area = shown->parentWidget()->rect();
            const QList<TourLabel*> labels = shown->findChildren<TourLabel*>();
            ASSERT_GE(labels.size(), 2) << page;
            QList<QRect> placed;
            for (const TourLabel* label : labels) {
                const QString where = QStringLiteral("page %1: %2").arg(page).arg(label->text());
                // Whole: every wrapped line has its height, and the label lies in the page.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << qPrintable(where);
                const QRect rect(label->mapTo(shown, QPoint(0, 0)), label->size());
                EXPECT_TRUE(area.contains(rect)) << qPrintable(where);
                // Only earlier labels are in the list, so each pair is compared once and no label
                // with itself.
                for (const QRect& other : placed)
                    EXPECT_FALSE(rect.intersects(other)) << qPrintable(where);
                placed.append(rect);
                // Readable on the window: primary and secondary ink.
                const QColor ground = panel.palette().color(QPalette::Window);
                // WCAG asks for at least 4.5 to 1 for text of normal size.
                EXPECT_GE(contrast(label->palette().color(QPalette::WindowText), ground), 4.5)
                    << qPrintable(where);
            }
            // Pictures are saved only on request, under names such as page3-dark.png. The folder
            // has to exist, as saving does not create it.
            if (!shots.isEmpty()) {
                panel.grab().save(QStringLiteral("%1/page%2-%3.png")
                                      .arg(shots)
                                      .arg(page)
                                      .arg(look == Appearance::Dark ? u"dark" : u"light"));
            }
        }
    }
}

TEST_F(WelcomeWidgetsTest, SettingCardsKeepTheirTextsClearOfTheirControls)
{
    for (const bool captureAllowed : { true, false }) {
        WelcomePanel panel(settings, captureAllowed);
        panel.show();
        panel.view().navigation().go(5);
        settle(panel);
        const QList<SettingCardView*> cards
            = panel.view().currentPage()->findChildren<SettingCardView*>();
        ASSERT_EQ(cards.size(), 3);
        for (const SettingCardView* card : cards) {
            // Direct children only: their geometries share the card's coordinates, while a deeper
            // child is measured from its own parent and could seem to overlap.
            const QList<QWidget*> parts = card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (const QWidget* a : parts) {
                for (const QWidget* b : parts) {
                    if (a != b && a->isVisible() && b->isVisible()) {
                        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                            << qPrintable(a->metaObject()->className()) << " "
                            << qPrintable(b->metaObject()->className());
                    }
                }
            }
        }
        QWidget* page = panel.view().currentPage();
        // Just one of the two may exist: the mark when capture is allowed, or the label with the
        // reason when it is not. Hiding the other would not be enough, since findChild finds
        // hidden widgets too.
        EXPECT_EQ(
            page->findChild<QWidget*>(QStringLiteral("captureAllowed")) != nullptr, captureAllowed);
        const auto* why = page->findChild<TourLabel*>(QStringLiteral("captureStatus"));
        EXPECT_EQ(why != nullptr, !captureAllowed);
        if (why) {
            EXPECT_EQ(why->text(), WelcomeContent::captureStatus(false));
        }
    }
}

TEST_F(WelcomeWidgetsTest, SwitchesChangeTheSettingsAndFollowThem)
{
    WelcomePanel panel(settings, true);
    panel.show();
    panel.view().navigation().go(5);
    settle(panel);
    QWidget* page = panel.view().currentPage();
    auto* fade = page->findChild<TourSwitch*>(QStringLiteral("fadeWhenIdle"));
    auto* login = page->findChild<TourSwitch*>(QStringLiteral("openAtLogin"));
    ASSERT_TRUE(fade && login);
    EXPECT_TRUE(fade->isChecked());
    EXPECT_FALSE(login->isChecked());

    QTest::mouseClick(fade, Qt::LeftButton);
    // Read from the file by a new Config, so the click has to get past the switch and into
    // storage.
    EXPECT_EQ(Config(config.fileName()).storedBool(Config::Key::FadeWhenIdle), false);
    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(autostartPath));
    EXPECT_TRUE(login->isChecked());

    // Changed elsewhere (the tray menu): the switches follow.
    settings.setFadeWhenIdle(true);
    // No signal is sent by hand here, because the setter emits changed itself.
    EXPECT_TRUE(fade->isChecked());
    QFile::remove(autostartPath);
    // Deleting the file goes past the settings object, so nothing is emitted. The signal sent by
    // hand makes the switch ask again, and the answer follows the missing file.
    Q_EMIT settings.changed();
    EXPECT_FALSE(login->isChecked());
}

TEST_F(WelcomeWidgetsTest, ReturnWalksTheTourAndStartWritingClosesIt)
{
    WelcomePanel panel(settings, true);
    panel.present();
    auto* backFade
        = qobject_cast<QGraphicsOpacityEffect*>(panel.view().backButton().graphicsEffect());
    ASSERT_TRUE(backFade);
    // On the first page the button is both disabled and drawn with opacity 0. Both are checked,
    // since a button that is merely transparent would still take clicks.
    EXPECT_FALSE(panel.view().backButton().isEnabled());
    EXPECT_EQ(backFade->opacity(), 0.0);
    for (int page = 1; page <= 5; ++page) {
        // There is no wait for the slide here: the page number, the dots and the back button have
        // to follow the key at once.
        QTest::keyClick(&panel, Qt::Key_Return);
        EXPECT_EQ(panel.view().navigation().page(), page);
        EXPECT_EQ(panel.view().dots().current(), page);
        EXPECT_TRUE(panel.view().backButton().isEnabled());
        EXPECT_EQ(backFade->opacity(), 1.0);
    }
    EXPECT_EQ(panel.view().forwardButton().text(), QStringLiteral("Start Writing"));
    QTest::mouseClick(&panel.view().backButton(), Qt::LeftButton);
    EXPECT_EQ(panel.view().navigation().page(), 4);
    EXPECT_EQ(panel.view().forwardButton().text(), QStringLiteral("Continue"));
    // Back has led to page 4, so this Return only reaches page 5 and the panel stays open. The
    // next one closes it.
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_TRUE(panel.isVisible());
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(WelcomeWidgetsTest, ADotJumpsStraightToItsPage)
{
    WelcomePanel panel(settings, true);
    panel.show();
    panel.view().navigation().go(1);
    PageDots& dots = panel.view().dots();
    QTest::mouseClick(&dots, Qt::LeftButton, {}, dots.dotRect(5).center().toPoint());
    EXPECT_EQ(panel.view().navigation().page(), 5);
    EXPECT_TRUE(panel.view().navigation().forward());
    // The dot of the current page does nothing, and the click may come while the slide to that
    // page still runs.
    QTest::mouseClick(&dots, Qt::LeftButton, {}, dots.dotRect(5).center().toPoint());
    EXPECT_EQ(panel.view().navigation().page(), 5);
}

TEST_F(WelcomeWidgetsTest, LongerKeyNamesGetWiderCapsAndSingleKeysSquareOnes)
{
    const QList<WelcomeContent::ShortcutRow> rows = WelcomeContent::shortcutRows();
    ShortcutRowView last(rows.last(), 200);
    // The row is never shown and no layout gives it a size, so it is set by hand before the caps
    // are asked for.
    last.resize(380, 32);
    const QList<QRectF> caps = last.keycapRects();
    ASSERT_EQ(caps.size(), 3);
    ShortcutRowView first(rows.first(), 200);
    first.resize(380, 32);
    const QRectF single = first.keycapRects().last();
    EXPECT_EQ(single.size(), QSizeF(30, 30));
    // Text widths depend on the font in use, so the wide caps are only compared with the square
    // one and not with fixed numbers.
    EXPECT_GT(caps[2].width(), single.width());
    EXPECT_GT(caps[0].width(), single.width()); // "Ctrl"
    // Right-aligned at the key column, 5 apart.
    EXPECT_DOUBLE_EQ(caps[2].right(), 200);
    EXPECT_DOUBLE_EQ(caps[1].left() - caps[0].right(), 5);
}

} // namespace
