/*
 * Pins images through a whole app delegate whose desktop, clock, pointer and windows are fakes,
 * and checks both the open windows and the files on disk. A pin starts from a picked area or a
 * clipboard image, gets a window and a model, has its PNG written at once and enters the JSON list
 * half a second later, so tests step the fake clock before they read the list. Restart tests shut
 * the delegate down, drop it and launch a second one, which finds the pins in those files. Frames
 * are in points, y up, on a 1440 × 900 main screen.
 */
#include "ShellFakes.h"

#include "images/FloatingImageRules.h"
#include "notes/JsonCoding.h"
#include "support/FileBytes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Red follows x, green y and blue their product, so a copy that is shifted, mirrored or has its
// channels swapped no longer compares equal.
QImage pattern(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

class PinnedImagesTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override
    {
        app = makeDelegate();
        app->launch();
    }

    PinnedImages& images() { return app->images(); }
    // The cast holds because the fixture's delegate builds its image windows as fakes. Indexes
    // follow the order of pinning, and `at` needs an index in range, so tests check the number of
    // panels first.
    FakeImageWindow* pin(int i) const
    {
        return static_cast<FakeImageWindow*>(app->images().imagePanels().at(i));
    }
    QString png(const QUuid& id) const { return app->images().store().imagePath(id); }
    QByteArray list() const { return readBytes(app->images().store().listURL()); }

    // Picks `frame` (y up) with the picker answering at once.
    void pickArea(const QRectF& frame)
    {
        // The fake desktop only keeps the callback, and the helper answers it. The exchange
        // empties `pending` before the call, so a later check of `pending` sees new picks only. A
        // failed ASSERT returns from this helper alone, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        images().pinScreenArea();
        ASSERT_TRUE(desktop.pending);
        auto done = std::exchange(desktop.pending, {});
        done(frame);
    }

    // Reset and built again by the restart tests while the fakes live on. As a member of the
    // derived class it is destroyed before the fixture base.
    std::unique_ptr<AppDelegate> app;
};

} // namespace

TEST_F(PinnedImagesTest, APickedAreaOpensExactlyOverItWithItsPngAndTheListFollows)
{
    // A 2× display: the still has twice the points in pixels.
    QImage still = pattern(QSize(400, 300));
    // 400 × 300 pixels at a ratio of 2 are 200 × 150 points, the size of the picked frame, so the
    // natural size must come out in points and the PNG in pixels.
    still.setDevicePixelRatio(2);
    desktop.captured = still;
    QSignalSpy changed(app.get(), &AppDelegate::changed);
    const QRectF frame(100, 200, 200, 150);
    ASSERT_NO_FATAL_FAILURE(pickArea(frame));

    ASSERT_EQ(images().imagePanels().size(), 1);
    const FloatingImageModel& m = pin(0)->model();
    EXPECT_EQ(pin(0)->rect, frame);
    EXPECT_EQ(m.frame(), frame);
    EXPECT_EQ(m.naturalSize(), frame.size());
    EXPECT_EQ(m.sourceName(), u"Pattern"_s);
    EXPECT_TRUE(m.target());
    EXPECT_FALSE(m.isLive() || m.liveEnded() || m.clickThrough() || m.isLocked());
    EXPECT_EQ(pin(0)->orderedFront, 1);
    EXPECT_GE(changed.count(), 1);
    // The PNG at once, pixel for pixel.
    const QImage written(png(m.id()));
    ASSERT_EQ(written.size(), QSize(400, 300));
    // Both sides are brought to one format first, since the format a PNG loads in need not be that
    // of the captured still.
    EXPECT_EQ(
        written.convertToFormat(QImage::Format_RGB32), still.convertToFormat(QImage::Format_RGB32));
    // The list half a second later.
    EXPECT_TRUE(list().isEmpty());
    clock.advance(0.5);
    const auto records = FloatingImageRecord::decodeList(list());
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1);
    // The last two numbers are the natural size in points, 200 × 150, and not the 400 × 300 pixels
    // of the PNG.
    EXPECT_EQ(records->first(),
        (FloatingImageRecord { m.id(), frame, 1, false, u"Pattern"_s, 200, 150 }));
    EXPECT_EQ(images().imageSummaries(), QList<ImageSummary>({ { m.id(), u"Pattern"_s, false } }));
}

TEST_F(PinnedImagesTest, NoPinWithoutPermissionOnCancelOrWhenTheCaptureFails)
{
    // Without permission the picker must not even start, so no callback is left waiting.
    desktop.permitted = false;
    images().pinScreenArea();
    EXPECT_FALSE(desktop.pending);

    // A cancelled pick gives the keyboard back to the window that had it.
    desktop.permitted = true;
    // The window to return to has to be noted when the pick starts: 42 is active then, 7 by the
    // time of the cancel, and 42 alone may be activated. The callback is answered by hand here
    // because the change must fall between the two.
    activeWindow.active = 42;
    images().pinScreenArea();
    activeWindow.active = 7; // the picker's
    std::exchange(desktop.pending, {})(std::nullopt);
    EXPECT_EQ(activeWindow.activated, std::vector<quint64>({ 42 }));
    EXPECT_TRUE(desktop.alerts.empty());

    // Two different steps fail in turn: finding the capture target, then reading the picture. The
    // target error is cleared in between, or the second pick would stop at the first step again.
    desktop.targetError = u"No display was found to capture."_s;
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(0, 0, 50, 50)));
    desktop.targetError.reset();
    desktop.captured = u"The area could not be read from the screen."_s;
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(0, 0, 50, 50)));
    ASSERT_EQ(desktop.alerts.size(), 2u);
    for (const auto& [message, text] : desktop.alerts)
        EXPECT_EQ(message, u"Couldn't capture that area"_s);
    EXPECT_EQ(desktop.alerts[0].second, u"No display was found to capture."_s);
    EXPECT_EQ(desktop.alerts[1].second, u"The area could not be read from the screen."_s);
    EXPECT_TRUE(images().imagePanels().isEmpty());
    // One second is well past the half-second save delay, so a list that is still empty means no
    // save was waiting.
    clock.advance(1);
    EXPECT_TRUE(list().isEmpty());
}

TEST_F(PinnedImagesTest, TheHotKeyStartsAPick)
{
    // Ctrl+Alt+S is the third key.
    grabber.press(app->hotKeys().at(2)->id());
    // Lets the event loop deliver whatever the key press has queued before the result is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(desktop.pending);
}

TEST_F(PinnedImagesTest, ClipboardImagesAreScaledDownAndCentredOnThePointersScreen)
{
    const auto pngBytes = [](const QSize& size) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        pattern(size).save(&buffer, "PNG");
        return bytes;
    };
    desktop.clipboardContent.imageData.append({ u"image/png"_s, pngBytes(QSize(1200, 600)) });
    desktop.pointerScreen = QRectF(0, 100, 1000, 800);
    images().pinImageFromClipboard();
    ASSERT_EQ(images().imagePanels().size(), 1);
    const FloatingImageModel& big = pin(0)->model();
    // 1200 × 600 is shown at 0.4 of its size. Centred on the pointer's screen that gives x = (1000
    // - 480) / 2 = 260 and y = 100 + (800 - 240) / 2 = 380; the 100 is the screen's own origin.
    EXPECT_EQ(big.naturalSize(), QSizeF(480, 240));
    EXPECT_EQ(big.frame(), QRectF(260, 380, 480, 240));
    EXPECT_EQ(big.sourceName(), u"Pasted image"_s);
    EXPECT_FALSE(big.target());
    // The PNG keeps every pixel; only the shown size is smaller.
    EXPECT_EQ(QImageReader(png(big.id())).size(), QSize(1200, 600));

    // Without a known pointer screen: the main screen's visible frame.
    desktop.pointerScreen.reset();
    desktop.clipboardContent.imageData = { { u"image/png"_s, pngBytes(QSize(300, 200)) } };
    images().pinImageFromClipboard();
    ASSERT_EQ(images().imagePanels().size(), 2);
    // 300 × 200 needs no scaling: (1440 - 300) / 2 = 570 and (900 - 200) / 2 = 350.
    EXPECT_EQ(pin(1)->model().frame(), QRectF(570, 350, 300, 200));

    desktop.clipboardContent = {};
    images().pinImageFromClipboard();
    ASSERT_EQ(desktop.alerts.size(), 1u);
    EXPECT_EQ(desktop.alerts[0].first, u"No image on the clipboard"_s);
    EXPECT_EQ(desktop.alerts[0].second, PinnedImages::noClipboardImageText());
    // Over the bounds: said so, with the image's size.
    desktop.clipboardContent.imageData = { { u"image/png"_s, pngBytes(QSize(17000, 100)) } };
    images().pinImageFromClipboard();
    ASSERT_EQ(desktop.alerts.size(), 2u);
    EXPECT_EQ(desktop.alerts[1].first, u"This image is too large to pin"_s);
    EXPECT_TRUE(desktop.alerts[1].second.contains(u"17000 × 100 pixels"_s))
        << desktop.alerts[1].second.toStdString();
    // Neither the empty clipboard nor the oversized image may leave a window behind.
    EXPECT_EQ(images().imagePanels().size(), 2);
}

TEST_F(PinnedImagesTest, RemovingDeletesThePngAndRewritesTheListButQuittingKeepsEverything)
{
    desktop.captured = pattern(QSize(60, 40));
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(10, 10, 60, 40)));
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(300, 10, 60, 40)));
    clock.advance(0.5);
    const QUuid first = pin(0)->model().id();
    const QUuid second = pin(1)->model().id();
    ASSERT_TRUE(QFile::exists(png(first)));

    images().closeImage(first);
    EXPECT_FALSE(QFile::exists(png(first)));
    EXPECT_EQ(images().imagePanels().size(), 1);
    // The PNG goes at once but the list waits the full half second: at 0.49 s it still names the
    // removed pin, at 0.50 s it no longer does.
    clock.advance(0.49);
    EXPECT_TRUE(list().contains(JsonCoding::uuidText(first).toUtf8()));
    clock.advance(0.01);
    EXPECT_FALSE(list().contains(JsonCoding::uuidText(first).toUtf8()));
    EXPECT_TRUE(list().contains(JsonCoding::uuidText(second).toUtf8()));
    // An id of no open image does nothing.
    images().closeImage(QUuid::createUuid());

    EXPECT_TRUE(app->shutDown());
    // After the shutdown a closing window is part of quitting and not a removal, so the PNG and
    // the list entry must survive it. The remaining pin is the second one, now at index 0.
    pin(0)->closeWindow();
    EXPECT_TRUE(QFile::exists(png(second)));
    EXPECT_TRUE(list().contains(JsonCoding::uuidText(second).toUtf8()));
}

TEST_F(PinnedImagesTest, TheMenuTurnsClickThroughOnAndOffAndBringsImagesToFront)
{
    desktop.captured = pattern(QSize(60, 40));
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(10, 10, 60, 40)));
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(300, 10, 60, 40)));
    const QUuid id = pin(1)->model().id();
    images().setClickThrough(true, id);
    EXPECT_TRUE(pin(1)->ignoresMouse);
    EXPECT_FALSE(pin(0)->ignoresMouse);
    EXPECT_TRUE(images().imageSummaries().at(1).clickThrough);
    // Both pins are clicked through by now, so the release has to reach more than the one set
    // last.
    images().setClickThrough(true, pin(0)->model().id());
    images().releaseAllClickThrough();
    EXPECT_FALSE(pin(0)->ignoresMouse || pin(1)->ignoresMouse);
    EXPECT_FALSE(images().imageSummaries().at(0).clickThrough);
    images().showImage(id);
    // Once when it was pinned and once more for showImage.
    EXPECT_EQ(pin(1)->orderedFront, 2);
    // A live image's title says so.
    pin(1)->model().setLive(true);
    EXPECT_EQ(images().imageSummaries().at(1).title, u"Pattern (live)"_s);
}

TEST_F(PinnedImagesTest, PinsComeBackAtLaunchAtTheirSavedFramesAndLiveOnesFreezeAtQuit)
{
    desktop.captured = pattern(QSize(60, 40));
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(10, 10, 60, 40)));
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(300, 10, 60, 40)));
    pin(0)->model().setOpacity(0.5);
    pin(1)->model().setLive(true);
    // Saved on a display that is gone since.
    pin(1)->model().setFrame(QRectF(5000, 5000, 60, 40));
    // The clock has not moved since the changes above, so it is the shutdown that must write the
    // opacity and the frame without waiting for the delay.
    EXPECT_TRUE(app->shutDown());
    EXPECT_FALSE(pin(0)->frozen);
    EXPECT_TRUE(pin(1)->frozen);
    const QUuid first = pin(0)->model().id();
    app.reset();

    app = makeDelegate();
    app->launch();
    ASSERT_EQ(images().imagePanels().size(), 2);
    EXPECT_EQ(pin(0)->model().id(), first);
    EXPECT_DOUBLE_EQ(pin(0)->model().opacity(), 0.5);
    EXPECT_EQ(pin(0)->model().frame(), QRectF(10, 10, 60, 40));
    // A picked pin has a capture target, but one restored from the list starts without.
    EXPECT_FALSE(pin(0)->model().target());
    EXPECT_EQ(pin(0)->model().sourceName(), u"Pattern"_s);
    // Opened on a visible screen, the saved frame kept until the user moves it.
    EXPECT_LT(pin(1)->rect.x(), 1440);
    EXPECT_EQ(pin(1)->model().frame(), QRectF(5000, 5000, 60, 40));
    EXPECT_FALSE(pin(1)->model().isLive());
}

TEST_F(PinnedImagesTest, PinsFollowHiddenNotesAndComeBackOnScreenAfterADisplayChange)
{
    desktop.captured = pattern(QSize(60, 40));
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(10, 10, 60, 40)));
    app->watching().hideAllNotes();
    EXPECT_FALSE(pin(0)->shown);
    // A new pin brings the notes and the other pins back.
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(300, 10, 60, 40)));
    EXPECT_FALSE(app->notesHidden());
    EXPECT_TRUE(pin(0)->shown && pin(1)->shown);
    app->watching().hideAllNotes();
    // Asking for a single pin ends the hiding for all of them, so the other pin must show again
    // too.
    images().showImage(pin(1)->model().id());
    EXPECT_FALSE(app->notesHidden());
    EXPECT_TRUE(pin(0)->shown);

    // Saved on a display that is gone: back on the main screen; a held
    // button leaves every pin where it is.
    const QRectF gone(5000, 5000, 60, 40);
    // Model and window are both moved, as for a pin whose display has just been unplugged.
    pin(0)->model().setFrame(gone);
    pin(0)->rect = gone;
    pointer.state = PointerState { QPointF(20, 20), true };
    app->watching().displayConfigurationChanged();
    // Long enough for the delayed check after a display change to have run, so the unmoved rect is
    // due to the held button.
    clock.advance(2.5);
    EXPECT_EQ(pin(0)->rect, gone);
    pointer.state = PointerState { QPointF(20, 20), false };
    app->watching().displayConfigurationChanged();
    clock.advance(2.5);
    // The pin lands 32 pt inside the top right corner. With y up, 828 + 40 + 32 = 900 is the top
    // edge.
    EXPECT_EQ(pin(0)->rect, QRectF(1440 - 60 - 32, 900 - 40 - 32, 60, 40));
    EXPECT_EQ(pin(1)->rect, QRectF(300, 10, 60, 40));
    // The saved frame is the model's to change, not the system's.
    EXPECT_EQ(pin(0)->model().frame(), gone);
}

TEST_F(PinnedImagesTest, APinSavedOverTheScreensTopEdgeOpensInsideWithItsSavedFrameKept)
{
    desktop.captured = pattern(QSize(60, 40));
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(100, 10, 60, 40)));
    // Saved where a larger scale put it: its top 20 pt above the screen.
    pin(0)->model().setFrame(QRectF(100, 880, 60, 40));
    ASSERT_TRUE(app->shutDown());
    app.reset();

    app = makeDelegate();
    app->launch();
    ASSERT_EQ(images().imagePanels().size(), 1);
    // 880 + 40 = 920 is 20 over the screen's 900, so the window opens at 860 while the model keeps
    // 880.
    EXPECT_EQ(pin(0)->rect, QRectF(100, 860, 60, 40));
    EXPECT_EQ(pin(0)->model().frame(), QRectF(100, 880, 60, 40));
}

TEST_F(PinnedImagesTest, APinWhosePngCannotBeWrittenIsToldAndLeftOutOfTheList)
{
    desktop.captured = pattern(QSize(40, 30));
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(10, 10, 40, 30)));
    const QUuid kept = pin(0)->model().id();
    // A file where the Images folder was: no PNG can be written (even as root).
    const QString folder = images().store().folder();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        // Opening for writing creates the file, and the end of the scope closes it again.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    ASSERT_NO_FATAL_FAILURE(pickArea(QRectF(100, 100, 40, 30)));
    ASSERT_EQ(images().imagePanels().size(), 2);
    const QUuid lost = pin(1)->model().id();
    EXPECT_EQ(pin(1)->orderedFront, 1) << "shown for this run";
    ASSERT_EQ(notifications.sent.size(), 1u);
    EXPECT_EQ(notifications.sent[0].first, PinnedImages::imageNotKeptTitle());
    EXPECT_TRUE(notifications.sent[0].second.contains(folder));
    // The pin that was kept stays recorded although its PNG went with the folder; what leaves a
    // pin out is that its own write failed.
    const QList<FloatingImageRecord> records = images().imageRecords();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].id, kept);

    // Once the folder is back the list is written without the lost pin.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    images().closeImage(kept);
    clock.advance(0.5);
    // The lost pin is still open at this point, so an empty array shows that it was skipped on
    // purpose.
    EXPECT_EQ(list(), "[]");
    EXPECT_EQ(images().imagePanels().size(), 1);
    EXPECT_EQ(pin(0)->model().id(), lost);
}
