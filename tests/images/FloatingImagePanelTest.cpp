// The pinned image's window and view, offscreen: the one-time tip, lock,
// the live states with their alert, copy, and which moves are saved.

#include "images/widgets/FloatingImagePanel.h"
#include "common/Clock.h"
#include "common/MoveGate.h"
#include "images/FloatingImageStore.h"
#include "images/widgets/FloatingImageView.h"
#include "support/TemporaryDirectory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A stream whose outcome is fixed when it is made: with an error text its start fails, without one
// it succeeds. Frames and the end come only when a test calls post() or end().
class FakeStream final : public LiveStream {
public:
    explicit FakeStream(std::optional<QString> failWith) : m_failWith(std::move(failWith)) { }
    void start(const Source&) override
    {
        // Queued, so start() returns before either signal goes out, and a test has to run the
        // event loop before it looks for the result. With this as the context, the call is dropped
        // if the stream is deleted first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_failWith)
                    Q_EMIT failed(*m_failWith);
                else
                    Q_EMIT started();
            },
            Qt::QueuedConnection);
    }
    // Emitted directly, not queued: the live test reads the view's image right after this call
    // without waiting.
    void post(const QImage& image) { Q_EMIT frame(image); }
    void end() { Q_EMIT ended(); }

private:
    std::optional<QString> m_failWith;
};

// A double-click as the user makes it: the last release included, so no
// button stays down for the tests after.
void doubleClick(QWidget& widget, const QPoint& at)
{
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, at);
}

// RGB32 has no alpha channel, so any transparency seen in a grab comes from the view and not from
// the picture.
QImage filled(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Remembers whether it was shown and answers the question as told.
class FakeClickThroughTip final : public ClickThroughTip {
public:
    bool wasShown() const override { return shown; }
    bool confirm(QWidget&) override
    {
        ++asked;
        return turnOn;
    }

    // Set by the fixture when the panel emits clickThroughTipSeen, not by confirm(). A panel that
    // forgot the signal would therefore ask a second time.
    bool shown = false;
    // False by default, which answers the question with Cancel.
    bool turnOn = false;
    int asked = 0;
};

// Holds what the panel borrows: the store, the tip and the move gate. Panels are locals of the
// tests, so they are gone before these members are destroyed.
class FloatingImagePanelTest : public ::testing::Test {
protected:
    // Without a target the image has no source to go live from. The default rectangle has the
    // natural size, 200 × 100; tests that need a visible resize or room for the toolbar pass 300 ×
    // 150.
    std::unique_ptr<FloatingImagePanel> makePanel(
        std::optional<CaptureTarget> target, const QRectF& contentRect = QRectF(100, 100, 200, 100))
    {
        // No frame is given here, so the panel has to take it from its window.
        auto model = std::make_unique<FloatingImageModel>(FloatingImageModel::Fields {
            .id = QUuid::createUuid(),
            .opacity = 1,
            .isLocked = false,
            .sourceName = u"Pattern"_s,
            .target = std::move(target),
            .still = filled(QSize(200, 100), Qt::blue),
            .naturalSize = QSizeF(200, 100),
        });
        FloatingImagePanel::Services services;
        // Reads failWith when a stream is asked for, not when the panel is made, so a test can let
        // one start fail and the next succeed on the same panel.
        services.streams = [this] {
            auto stream = std::make_unique<FakeStream>(failWith);
            // The panel gets the ownership. The list only watches through QPointer, which turns
            // null once the stream is deleted.
            streams.append(stream.get());
            return stream;
        };
        services.clickThroughTip = &tip;
        services.compositing = compositing;
        services.moves = &moves;
        auto panel = std::make_unique<FloatingImagePanel>(
            std::move(model), store, contentRect, std::move(services));
        // Plays the part of the settings that remember the tip. The lambdas capture the fixture,
        // and their connections end with the panel.
        QObject::connect(
            panel.get(), &FloatingImagePanel::clickThroughTipSeen, [this] { tip.shown = true; });
        QObject::connect(
            panel.get(), &FloatingImagePanel::liveViewFailed, [this](const QString& error) {
                alerts.append(FloatingImageRules::liveFailedTitle() + u": "_s + error);
            });
        panel->show();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return a panel.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    static CaptureTarget target()
    {
        CaptureTarget t;
        t.sourceRect = QRectF(0, 0, 200, 100);
        t.name = u"Pattern"_s;
        return t;
    }

    // Must stay above the store, which is built from its path; destroyed in reverse order, the
    // folder also outlives the store.
    TemporaryDirectory dir;
    FloatingImageStore store { dir.path() };
    std::optional<QString> failWith;
    QList<QPointer<FakeStream>> streams;
    bool compositing = true;
    FakeClickThroughTip tip;
    // Runs on the real clock, so the deadline given to it has to be a real time too.
    MoveGate moves { Clock::system() };
    QStringList alerts;
};

} // namespace

TEST_F(FloatingImagePanelTest, TheTipIsAskedOnceAndCancelLeavesTheImageClickable)
{
    auto panel = makePanel(std::nullopt);
    QSignalSpy changed(panel.get(), &FloatingImagePanel::changed);
    // The answer is Cancel, yet the tip counts as seen. The model stays as it was, and so no
    // change is announced.
    panel->enableClickThrough();
    EXPECT_EQ(tip.asked, 1);
    EXPECT_TRUE(tip.shown);
    EXPECT_FALSE(panel->model().clickThrough());
    EXPECT_EQ(changed.count(), 0);

    // Turns the mode on without a question, although the fake would still answer Cancel.
    panel->enableClickThrough();
    EXPECT_EQ(tip.asked, 1);
    EXPECT_TRUE(panel->model().clickThrough());
    EXPECT_EQ(changed.count(), 1);
    // Stays where it is and on the screen.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowFrame(), QRectF(100, 100, 200, 100));
}

TEST_F(FloatingImagePanelTest, ALockedImageIgnoresDoubleClicksUntilUnlocked)
{
    // Larger than the natural 200 × 100, so a double-click that got through the lock would show as
    // a resize.
    auto panel = makePanel(std::nullopt, QRectF(100, 100, 300, 150));
    QSignalSpy changed(panel.get(), &FloatingImagePanel::changed);
    panel->toggleLock();
    EXPECT_TRUE(panel->model().isLocked());
    EXPECT_EQ(changed.count(), 1);
    const QRect before = panel->geometry();
    doubleClick(panel->view(), QPoint(150, 100));
    EXPECT_EQ(panel->geometry(), before);

    panel->toggleLock();
    doubleClick(panel->view(), QPoint(150, 100));
    // The natural size, the left and top edges kept.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->geometry().size() == QSize(200, 100); }));
    EXPECT_EQ(panel->geometry().topLeft(), before.topLeft());
}

TEST_F(FloatingImagePanelTest, GoingLiveFreezingAndASourceThatCloses)
{
    // A start that fails says why and leaves a still that can try again.
    failWith = u"The window is gone."_s;
    // Going live needs a target; the pasted kind of image would not do here.
    auto panel = makePanel(target());
    QSignalSpy changed(panel.get(), &FloatingImagePanel::changed);
    panel->toggleLive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 2000));
    EXPECT_EQ(alerts, QStringList({ u"Couldn't start the live view: The window is gone."_s }));
    EXPECT_FALSE(panel->model().isLive());
    EXPECT_TRUE(panel->model().target());
    // A failed start leaves the model as it was, so there is nothing to announce or save.
    EXPECT_EQ(changed.count(), 0);

    failWith.reset();
    panel->toggleLive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->model().isLive(); }, 2000));
    EXPECT_EQ(changed.count(), 1);
    // Not null means that the panel still keeps the running stream, and that the calls through the
    // pointer below are valid.
    ASSERT_TRUE(streams.last());
    // Frames reach the view; copy takes the latest at the natural size.
    streams.last()->post(filled(QSize(400, 200), Qt::red));
    EXPECT_EQ(panel->view().image().pixelColor(1, 1), QColor(Qt::red));
    panel->copyImage();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.pixelColor(1, 1), QColor(Qt::red));

    // Freezing keeps the last frame as the still and the PNG.
    panel->toggleLive();
    // Freezing is finished when toggleLive() returns: the model and the PNG on disk are checked
    // without waiting, unlike a start.
    EXPECT_FALSE(panel->model().isLive());
    // The target survives freezing, which is what lets the next toggle go live again.
    EXPECT_TRUE(panel->model().target());
    EXPECT_EQ(QImage(store.imagePath(panel->model().id())).pixelColor(1, 1), QColor(Qt::red));

    // Live again, then the source closes by itself.
    panel->toggleLive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->model().isLive(); }, 2000));
    streams.last()->post(filled(QSize(200, 100), Qt::green));
    streams.last()->end();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->model().liveEnded(); }, 2000));
    EXPECT_FALSE(panel->model().isLive());
    // Unlike freezing, a source that closes takes the target with it. The live button goes too,
    // leaving five buttons instead of six.
    EXPECT_FALSE(panel->model().target());
    EXPECT_EQ(FloatingImageRules::toolButtons(panel->model()).size(), 5);
    EXPECT_EQ(QImage(store.imagePath(panel->model().id())).pixelColor(1, 1), QColor(Qt::green));
}

TEST_F(FloatingImagePanelTest, MovesByTheSystemAreNotSavedButTheUsersAre)
{
    auto panel = makePanel(std::nullopt);
    // A model never placed takes the window's frame.
    EXPECT_EQ(panel->model().frame(), QRectF(100, 100, 200, 100));
    QSignalSpy changed(panel.get(), &FloatingImagePanel::changed);
    // Shuts the gate for a minute, far longer than the test runs, so the next move counts as the
    // system's.
    moves.ignoreMovesUntil(QDateTime::currentDateTime().addSecs(60));
    panel->setWindowFrame(QRectF(300, 100, 200, 100));
    // Delivers the pending move events first; otherwise the frame could look unsaved only because
    // the panel had not heard of the move yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->model().frame(), QRectF(100, 100, 200, 100));
    EXPECT_EQ(changed.count(), 0);

    // A null time opens the gate again.
    moves.ignoreMovesUntil({});
    panel->setWindowFrame(QRectF(400, 100, 200, 100));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return panel->model().frame() == QRectF(400, 100, 200, 100); }));
    // At least one, since a single move may be reported in more than one step.
    EXPECT_GE(changed.count(), 1);
}

TEST_F(FloatingImagePanelTest, ToolbarButtonsReachTheWindow)
{
    auto panel = makePanel(std::nullopt, QRectF(100, 100, 300, 150));
    FloatingImageView& view = panel->view();
    // No real pointer enters an offscreen window, so the hover is sent by hand. The global point
    // is the local one plus the window's origin: (150, 75) + (100, 100) = (250, 175).
    QEnterEvent enter(QPointF(150, 75), QPointF(150, 75), QPointF(250, 175));
    QCoreApplication::sendEvent(&view, &enter);

    // Clicks the middle of the cell that has the same index as the action's button. Both lists are
    // fetched again for each click because the model changes in between; false means that the
    // button is not there.
    const auto click = [&](FloatingImageRules::Action action) {
        const QList<FloatingImageRules::ToolButton> buttons
            = FloatingImageRules::toolButtons(panel->model());
        const QList<QRectF> cells = view.toolButtonRects();
        for (qsizetype i = 0; i < buttons.size() && i < cells.size(); ++i) {
            if (buttons[i].action != action) continue;
            const QPoint at = cells[i].center().toPoint();
            QTest::mousePress(&view, Qt::LeftButton, {}, at);
            QTest::mouseRelease(&view, Qt::LeftButton, {}, at);
            return true;
        }
        return false;
    };
    const double opacity = panel->model().opacity();
    ASSERT_TRUE(click(FloatingImageRules::Action::CycleOpacity));
    EXPECT_NE(panel->model().opacity(), opacity);
    ASSERT_TRUE(click(FloatingImageRules::Action::ToggleLock));
    EXPECT_TRUE(panel->model().isLocked());
    ASSERT_TRUE(click(FloatingImageRules::Action::ToggleLock));
    EXPECT_FALSE(panel->model().isLocked());
}

TEST_F(FloatingImagePanelTest, WithoutACompositorTheImageIsOpaqueAndItsOpacityKept)
{
    auto panel = makePanel(std::nullopt, QRectF(100, 100, 300, 150));
    for (int i = 0; i < 3; ++i)
        panel->cycleOpacity();
    // Three steps down from 1: 0.75, 0.5, 0.25. A quarter of 255 is about 64, well under the 128
    // used as the limit below.
    ASSERT_EQ(panel->model().opacity(), 0.25);
    const QPoint centre = panel->view().rect().center();
    // Faded over nothing, a pixel keeps a quarter of its cover.
    EXPECT_LT(qAlpha(panel->view().grab().toImage().pixel(centre)), 128);

    panel->setCompositing(false);
    const QImage shown = panel->view().grab().toImage();
    // qRgb() sets alpha to 255, so this one comparison asks for full cover and for the unmixed
    // blue.
    EXPECT_EQ(shown.pixel(centre), qRgb(0, 0, 255)) << "opaque, not darkened";
    const auto buttons = FloatingImageRules::toolButtons(panel->model(), panel->isCompositing());
    // An image without a target has no live button, which puts opacity first; the click below
    // relies on that when it takes the first cell.
    ASSERT_EQ(buttons[0].action, FloatingImageRules::Action::CycleOpacity);
    EXPECT_FALSE(buttons[0].enabled);
    EXPECT_EQ(buttons[0].help, FloatingImageRules::opacityNeedsCompositorHelp());
    // Its button does nothing; the stored opacity waits for a compositor.
    const QPointF inside(centre);
    QEnterEvent enter(inside, inside, inside);
    QCoreApplication::sendEvent(&panel->view(), &enter);
    const QPoint at = panel->view().toolButtonRects().first().center().toPoint();
    QTest::mousePress(&panel->view(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(&panel->view(), Qt::LeftButton, {}, at);
    EXPECT_EQ(panel->model().opacity(), 0.25);

    // The stored 0.25 takes effect again without anyone setting it.
    panel->setCompositing(true);
    EXPECT_LT(qAlpha(panel->view().grab().toImage().pixel(centre)), 128);
    EXPECT_TRUE(FloatingImageRules::toolButtons(panel->model(), panel->isCompositing())[0].enabled);
}
