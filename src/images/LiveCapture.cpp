/*
 * Runs one stream at a time through the states idle, starting and running, and passes its signals
 * on as its own. start() ends the old stream, makes a new one, connects to it and only then starts
 * it. Each handler checks the session number it captured and the current state before it acts. The
 * latest frame outlives stop() and the end of a stream, so it can still be taken as a still
 * afterwards.
 */
#include "images/LiveCapture.h"

#include <QCoreApplication>
#include <QRectF>

#include <cmath>

LiveCapture::LiveCapture(StreamFactory makeStream, QObject* parent)
    : QObject(parent), m_makeStream(std::move(makeStream))
{ }

LiveCapture::~LiveCapture() = default;

LiveStream::Source LiveCapture::sourceFor(const CaptureTarget& target)
{
    const StreamConfiguration configuration = StreamConfiguration::forTarget(target);
    QRectF points = target.sourceRect;
    // A display area's rectangle is relative to its frame, so it is shifted by the frame's origin;
    // a window's stays relative to the window.
    if (target.filter.kind == CaptureTarget::Kind::DisplayArea)
        points.translate(target.filter.frame.topLeft());
    LiveStream::Source source;
    source.window = target.filter.kind == CaptureTarget::Kind::OneWindow ? target.filter.window : 0;
    // The origin is rounded down to a whole pixel: x 10.5 at scale 1.5 is 15.75 and gives 15. The
    // size comes from the configuration instead.
    source.pixelRect = QRect(int(std::floor(points.x() * target.scale)),
        int(std::floor(points.y() * target.scale)), configuration.pixelSize.width(),
        configuration.pixelSize.height());
    source.maximumFramesPerSecond = 1.0 / configuration.minimumFrameInterval;
    return source;
}

void LiveCapture::start(const CaptureTarget& target, const QImage& backdrop)
{
    stop();
    const quint64 session = ++m_session;
    m_stream = m_makeStream ? m_makeStream() : nullptr;
    if (!m_stream) {
        // Emitted before start() returns, unlike the stream's own failures.
        Q_EMIT startFailed(tr("Live capture is not available."));
        return;
    }
    m_state = State::Starting;
    // Queued by nature (the stream's worker posts them); the session check
    // drops whatever an earlier stream left in the queue.
    connect(m_stream.get(), &LiveStream::started, this, [this, session] {
        if (session != m_session || m_state != State::Starting) return;
        m_state = State::Running;
        Q_EMIT started();
    });
    connect(m_stream.get(), &LiveStream::failed, this, [this, session](const QString& error) {
        if (session != m_session || m_state != State::Starting) return;
        m_state = State::Idle;
        // Not deleted inside its own signal.
        m_stream.release()->deleteLater();
        Q_EMIT startFailed(error);
    });
    connect(m_stream.get(), &LiveStream::frame, this, [this, session](const QImage& frame) {
        if (session != m_session || m_state != State::Running || frame.isNull()) return;
        m_latestFrame = frame;
        Q_EMIT frameArrived(frame);
    });
    connect(m_stream.get(), &LiveStream::ended, this, [this, session] {
        // An end that arrives while still starting is reported here too.
        if (session != m_session || m_state == State::Idle) return;
        m_state = State::Idle;
        m_stream.release()->deleteLater();
        Q_EMIT stoppedByItself();
    });
    LiveStream::Source source = sourceFor(target);
    // Our notes and pins never show in a display area.
    source.ownPid = QCoreApplication::applicationPid();
    source.backdrop = backdrop;
    m_stream->start(source);
}

void LiveCapture::stop()
{
    // A new session number makes everything still queued stale.
    ++m_session;
    m_state = State::Idle;
    m_stream.reset();
}
