// The colour fan on a real X server with openbox, driven by the X pointer
// (xdotool moves it through XTest): the bead opens the fan, a swatch under
// the pointer previews its colour, a click picks it, and leaving the fan or
// Escape closes it with the note's colour unchanged. Both arcs.
#include "note_window/fan/ColorFanState.h"
#include "note_window/widgets/NotePanel.h"
#include "note_window/widgets/NoteView.h"
#include "note_window/widgets/chrome/ColorTrigger.h"
#include "note_window/widgets/fan/ColorFanController.h"
#include "note_window/widgets/fan/ColorFanView.h"
#include "notes/NoteModel.h"
#include "platform/X11Pointer.h"
#include "platform/X11WindowHints.h"
#include "support/FakeClock.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kWait = 10000;

bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(kWait) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Moves the X pointer and waits until the server reports it there.
void movePointer(QPoint global)
{
    ASSERT_TRUE(xdotool({ QStringLiteral("mousemove"), QStringLiteral("--sync"),
        QString::number(global.x()), QString::number(global.y()) }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto p = X11Pointer::position();
            return p && *p == global;
        },
        kWait));
}

void click()
{
    ASSERT_TRUE(xdotool({ QStringLiteral("click"), QStringLiteral("1") }));
}

struct FanCase {
    const char* name;
    // The note's frame, y up; where it lies decides the arc.
    QRectF frame;
    ColorFanArc arc;
};

// Whether the window manager has taken `window` (it sets WM_STATE).
bool managed(const QWidget& window)
{
    QProcess process;
    process.start(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window.windowHandle()->winId()),
            QStringLiteral("WM_STATE") });
    process.waitForFinished(kWait);
    return process.readAllStandardOutput().contains("Normal");
}

class ColorFanX11 : public ::testing::TestWithParam<FanCase> {
protected:
    // openbox announces itself before it takes windows; a window mapped in
    // between is taken late or not at all, and Qt may keep a stale position
    // for it. A probe window that the window manager takes shows it is
    // ready; one it missed is mapped again.
    static void SetUpTestSuite()
    {
        if (!X11WindowHints::isAvailable()) return;
        QWidget probe;
        probe.setGeometry(0, 0, 50, 50);
        bool taken = false;
        for (int attempt = 0; attempt < 6 && !taken; ++attempt) {
            probe.show();
            taken = QTest::qWaitFor([&] { return managed(probe); }, kWait / 2);
            probe.hide();
        }
        ASSERT_TRUE(taken) << "the window manager takes no windows";
    }

    void SetUp() override
    {
        if (!X11WindowHints::isAvailable()) GTEST_SKIP() << "needs an X server";
        auto model
            = std::make_unique<NoteModel>(QUuid::createUuid(), RichText(QStringLiteral("Fan")),
                kStartColor, QString(), GetParam().frame, false, std::nullopt, true);
        panel = std::make_unique<NotePanel>(
            std::move(model), GetParam().frame, clock, NotePanel::Services {});
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        // Placed where its frame says (the window manager may move it first).
        const QPoint topLeft(int(GetParam().frame.x()), int(1000 - GetParam().frame.bottom()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->pos() == topLeft; }, kWait))
            << panel->pos().x() << "," << panel->pos().y();
    }

    NoteModel& note() const { return panel->model(); }
    ColorFanController& fan() const { return panel->colorFan(); }

    // Clicks the colour bead with the pointer and waits for the fan.
    void openFan()
    {
        ColorTrigger* bead = panel->view().colorTrigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bead->isVisible(); }, kWait));
        movePointer(bead->mapToGlobal(bead->rect().center()));
        // Qt has seen the pointer arrive on the bead.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bead->underMouse(); }, kWait))
            << "bead at " << bead->mapToGlobal(bead->rect().center()).x() << ","
            << bead->mapToGlobal(bead->rect().center()).y();
        click();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return fan().isOpen() && fan().window()->isVisible(); }, kWait));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fan().window()));
        ASSERT_EQ(fan().arc(), GetParam().arc);
    }

    QPoint swatchOnScreen(int swatch) const
    {
        const ColorFanView* view = fan().view();
        return view->mapToGlobal(view->swatchCenter(swatch)).toPoint();
    }

    bool closedWithoutPreview() const
    {
        return !fan().isOpen() && !fan().isTracking() && !note().previewColorIndex();
    }

    static constexpr int kStartColor = 1;
    FakeClock clock;
    std::unique_ptr<NotePanel> panel;
};

TEST_P(ColorFanX11, HoverPreviewsAndClickPicks)
{
    openFan();
    if (HasFatalFailure()) return;
    // Over the bead: inside the fan, no swatch.
    EXPECT_FALSE(fan().state()->hovered());
    EXPECT_FALSE(note().previewColorIndex());

    for (const int swatch : { 6, 3 }) {
        movePointer(swatchOnScreen(swatch));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return fan().state()->hovered() == swatch && note().previewColorIndex() == swatch;
            },
            kWait))
            << "swatch " << swatch;
        EXPECT_EQ(note().colorIndex(), kStartColor);
    }

    click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedWithoutPreview(); }, kWait));
    EXPECT_EQ(note().colorIndex(), 3);
    EXPECT_EQ(note().record().colorIndex, 3);
    EXPECT_FALSE(fan().window());
}

TEST_P(ColorFanX11, LeavingOrEscapeClosesUnchanged)
{
    openFan();
    if (HasFatalFailure()) return;
    movePointer(swatchOnScreen(5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return note().previewColorIndex() == 5; }, kWait));
    // Farther than radius + 25 from the centre, straight to the left.
    const QWidget* window = fan().window();
    const QPoint center = window->mapToGlobal(window->rect().center());
    movePointer(center - QPoint(int(fan().arc().radius + ColorFanArc::kReach + 10), 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedWithoutPreview(); }, kWait));
    EXPECT_EQ(note().colorIndex(), kStartColor);

    openFan();
    if (HasFatalFailure()) return;
    movePointer(swatchOnScreen(7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return note().previewColorIndex() == 7; }, kWait));
    ASSERT_TRUE(xdotool({ QStringLiteral("key"), QStringLiteral("Escape") }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedWithoutPreview(); }, kWait));
    EXPECT_EQ(note().colorIndex(), kStartColor);
    EXPECT_EQ(note().record().colorIndex, kStartColor);
}

TEST_P(ColorFanX11, NoteDestroyedWithItsFanOpen)
{
    openFan();
    if (HasFatalFailure()) return;
    movePointer(swatchOnScreen(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return note().previewColorIndex() == 2; }, kWait));
    const QPointer<QWidget> window = fan().window();
    panel.reset();
    EXPECT_FALSE(window);
}

// The screen is 1600 x 1000 (xvfb-run's -screen), frames y up.
INSTANTIATE_TEST_SUITE_P(BothArcs, ColorFanX11,
    ::testing::Values(
        FanCase { "aboveRight", QRectF(500, 400, 260, 220), ColorFanArc::aboveRight() },
        // The bead 40 pt left of the screen's right edge.
        FanCase { "belowLeft", QRectF(1600 - 260 - 24, 400, 260, 220), ColorFanArc::belowLeft() }),
    [](const ::testing::TestParamInfo<FanCase>& param) { return std::string(param.param.name); });

} // namespace
