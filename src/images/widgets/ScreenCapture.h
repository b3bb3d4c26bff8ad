#pragma once

#include "common/Clock.h"
#include "images/CaptureChoice.h"
#include "images/LiveCapture.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <variant>

class X11Display;

// Screen capture on X11: the session's permission, what a picked rectangle
// means (one window of another program, or a display area), and stills.
class ScreenCapture final : public QObject {
    Q_OBJECT
public:
    using Result = std::variant<QImage, QString>; // the image, or why not
    using Completion = std::function<void(Result)>;

    explicit ScreenCapture(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~ScreenCapture() override;

    // True in an X11 session; otherwise says why pinning cannot work there
    // and gives false.
    static bool ensurePermission(QWidget* parent = nullptr);

    // The windows and displays as the choice needs them, now.
    static CaptureContent currentContent(X11Display& display);
    // `frame`: global points, y up, as the area picker reports it.
    static std::variant<CaptureTarget, CaptureError> target(const QRectF& frame);
    static QRectF topLeftRect(const QRectF& frame);

    // One still of the target, with our own windows over it hidden for the
    // grab and shown again without taking the focus. `done` runs on the
    // main thread, later.
    void captureImage(const CaptureTarget& target, Completion done);

    // Live streams read by X11LiveStream.
    static LiveCapture::StreamFactory liveStreams();

    // Time for the windows under the hidden ones to draw themselves again.
    static constexpr double kSettleDelay = 0.15;

private:
    void grabHidden(const CaptureTarget& target, QList<QPointer<QWidget>> hidden, Completion done);

    Clock& m_clock;
    std::vector<std::unique_ptr<Clock::Timer>> m_timers;
    int m_pendingGrabs = 0;
};
