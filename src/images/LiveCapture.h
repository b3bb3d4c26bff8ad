#pragma once

#include "images/CaptureTarget.h"
#include "platform/LiveStream.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

// Keeps a pinned image live: one stream at a time for a capture target, its
// latest frame handed to the main thread and kept after the stream ends.
// Each start opens a new session; frames and notices of an earlier session
// are dropped, so a frozen or closed image never sees a stale frame.
class LiveCapture final : public QObject {
    Q_OBJECT
public:
    using StreamFactory = std::function<std::unique_ptr<LiveStream>()>;

    explicit LiveCapture(StreamFactory makeStream, QObject* parent = nullptr);
    ~LiveCapture() override;

    // What a stream reads for `target`: a window's frame, or the root window
    // for a display area.
    static LiveStream::Source sourceFor(const CaptureTarget& target);

    // Ends any running stream quietly, then starts; `started` or
    // `startFailed` follows. `backdrop`: what a display area showed without
    // our windows, for the parts that they cover.
    void start(const CaptureTarget& target, const QImage& backdrop = {});
    // The user's freeze or close: idle at once, and no `stoppedByItself`.
    // A start still pending is abandoned.
    void stop();

    bool isStarting() const { return m_state == State::Starting; }
    bool isRunning() const { return m_state == State::Running; }
    bool hasLatestFrame() const { return !m_latestFrame.isNull(); }
    QImage latestFrame() const { return m_latestFrame; }

Q_SIGNALS:
    void started();
    void startFailed(const QString& error);
    void frameArrived(const QImage& frame);
    // The source went away (window closed, display gone); once per session.
    void stoppedByItself();

private:
    enum class State { Idle, Starting, Running };

    StreamFactory m_makeStream;
    std::unique_ptr<LiveStream> m_stream;
    State m_state = State::Idle;
    quint64 m_session = 0;
    QImage m_latestFrame;
};
