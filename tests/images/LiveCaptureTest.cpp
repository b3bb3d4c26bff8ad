/*
 * Checks the sessions of LiveCapture without an X server, by handing it a factory that makes fake
 * streams. A test calls start(), finds the new stream in `streams`, queues signals on it and calls
 * settle() to have them delivered; the spies count what comes out. Since nothing arrives before
 * settle(), a test can put a stop or a restart between the sending and the handling of a signal.
 * The last test checks how a target becomes a pixel rectangle.
 */
#include "images/LiveCapture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Stands for a stream whose worker posts to the main thread: everything the
// test makes it say arrives queued, as from a real worker.
class FakeStream final : public LiveStream {
public:
    void start(const Source& source) override { lastSource = source; }
    void post(void (LiveStream::*signal)())
    {
        // The stream is the context object, so Qt drops the queued call if the stream is destroyed
        // before the call runs.
        QMetaObject::invokeMethod(
            this,
            [this, signal] {
                Q_EMIT(this->*signal)
                ();
            },
            Qt::QueuedConnection);
    }
    void postFrame(QRgb colour)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        QMetaObject::invokeMethod(
            this, [this, image] { Q_EMIT frame(image); }, Qt::QueuedConnection);
    }
    // What start() was given, for the test of pixel rectangles; the fake captures nothing.
    Source lastSource;
};

class LiveCaptureTest : public ::testing::Test {
protected:
    // The factory uses `streams`, which is declared later and so built later: it must not run
    // before start(). LiveCapture owns the stream, the list only watches it.
    LiveCapture live { [this] {
        auto stream = std::make_unique<FakeStream>();
        streams.append(stream.get());
        return stream;
    } };
    // Each entry turns null when its stream is deleted, which lets the tests see the release.
    QList<QPointer<FakeStream>> streams;
    QSignalSpy started { &live, &LiveCapture::started };
    QSignalSpy failed { &live, &LiveCapture::startFailed };
    QSignalSpy frames { &live, &LiveCapture::frameArrived };
    QSignalSpy stopped { &live, &LiveCapture::stoppedByItself };

    static CaptureTarget windowTarget()
    {
        CaptureTarget t;
        t.filter = { CaptureTarget::Kind::OneWindow, 77, QRectF(100, 100, 400, 300) };
        t.sourceRect = QRectF(10, 20, 320, 200);
        t.scale = 1;
        return t;
    }
    static void settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST_F(LiveCaptureTest, FramesFlowUntilTheSourceEndsWhichIsReportedOnce)
{
    live.start(windowTarget());
    EXPECT_TRUE(live.isStarting());
    FakeStream* stream = streams.last();
    stream->postFrame(qRgb(1, 1, 1)); // before started: not a frame of a running stream
    stream->post(&LiveStream::started);
    stream->postFrame(qRgb(255, 0, 0));
    stream->postFrame(qRgb(0, 255, 0));
    settle();
    EXPECT_TRUE(live.isRunning());
    EXPECT_EQ(started.size(), 1);
    // Three frames were posted, but the one ahead of `started` doesn't count.
    EXPECT_EQ(frames.size(), 2);
    EXPECT_EQ(live.latestFrame().pixel(0, 0), qRgb(0, 255, 0));

    // The second end and the late frame reach a capture that is already over, so neither may be
    // reported.
    stream->post(&LiveStream::ended);
    stream->post(&LiveStream::ended);
    stream->postFrame(qRgb(0, 0, 255));
    settle();
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_FALSE(live.isRunning());
    EXPECT_EQ(frames.size(), 2);
    // The last frame outlives the stream.
    EXPECT_EQ(live.latestFrame().pixel(0, 0), qRgb(0, 255, 0));
    settle();
    EXPECT_TRUE(streams.last().isNull()) << "the ended stream is released";
}

TEST_F(LiveCaptureTest, AStopTheUserAskedForIsQuietAndDropsWhatWasQueued)
{
    live.start(windowTarget());
    streams.last()->post(&LiveStream::started);
    settle();
    // Both are still queued when stop() runs, so neither the frame nor the end may come out
    // afterwards.
    streams.last()->postFrame(qRgb(9, 9, 9));
    streams.last()->post(&LiveStream::ended);
    live.stop();
    EXPECT_FALSE(live.isRunning());
    EXPECT_TRUE(streams.last().isNull()) << "stopping releases the stream at once";
    settle();
    EXPECT_EQ(frames.size(), 0);
    EXPECT_EQ(stopped.size(), 0);
}

TEST_F(LiveCaptureTest, AStartPendingWhenStoppedNeverRuns)
{
    live.start(windowTarget());
    QPointer<FakeStream> pending = streams.last();
    live.stop();
    EXPECT_TRUE(pending.isNull());
    settle();
    EXPECT_EQ(started.size(), 0);
    EXPECT_FALSE(live.isStarting());
    EXPECT_FALSE(live.isRunning());
}

TEST_F(LiveCaptureTest, AFailedStartLeavesItIdleAndANewStartIsANewSession)
{
    live.start(windowTarget());
    streams.last()->post(&LiveStream::started);
    settle();
    streams.last()->postFrame(qRgb(1, 2, 3));
    // Restart before the old frame was handled: it belongs to a stale session.
    live.start(windowTarget());
    // start() during a session makes another stream, so the last entry is now the new one and the
    // old frame's sender is the entry before it.
    FakeStream* second = streams.last();
    second->lastSource = {};
    QMetaObject::invokeMethod(
        second, [second] { Q_EMIT second->failed(QStringLiteral("gone")); }, Qt::QueuedConnection);
    settle();
    EXPECT_EQ(frames.size(), 0);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("gone"));
    EXPECT_FALSE(live.isRunning());
    EXPECT_FALSE(live.isStarting());
    EXPECT_EQ(stopped.size(), 0);
}

TEST_F(LiveCaptureTest, StreamsReadTheWindowOrTheRootInPixels)
{
    live.start(windowTarget());
    LiveStream::Source window = streams.last()->lastSource;
    EXPECT_EQ(window.window, 77u);
    // At scale 1 the source rectangle is used as it is: for a window, its position (100, 100)
    // isn't added.
    EXPECT_EQ(window.pixelRect, QRect(10, 20, 320, 200));
    EXPECT_DOUBLE_EQ(window.maximumFramesPerSecond, 15);

    CaptureTarget display;
    display.filter = { CaptureTarget::Kind::DisplayArea, 0, QRectF(1440, 0, 1280, 800) };
    display.sourceRect = QRectF(100.5, 50, 10.4, 8);
    display.scale = 2;
    const LiveStream::Source root = LiveCapture::sourceFor(display);
    EXPECT_EQ(root.window, 0u);
    // The display's origin is added before scaling: x is (1440 + 100.5) × 2 = 3081 and y is (0 +
    // 50) × 2 = 100. The width 10.4 × 2 = 20.8 becomes 20, not 21.
    EXPECT_EQ(root.pixelRect, QRect(3081, 100, 20, 16));
}
