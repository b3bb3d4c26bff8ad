#pragma once

#include "images/CaptureTarget.h"

#include <QCoreApplication>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <variant>

// What the window system offers for capture, as the choice needs it. Frames
// are in top-left global points.
struct CaptureContent {
    struct WindowInfo {
        quint32 id = 0;
        QRectF frame;
        // 0: an ordinary application window.
        int layer = 0;
        bool onScreen = true;
        std::optional<qint64> pid;
        std::optional<QString> applicationName;
        std::optional<QString> title;
    };
    struct DisplayInfo {
        QRectF frame;
        double scale = 1;
    };
    QList<WindowInfo> windows; // in any order
    QList<DisplayInfo> displays; // the first is the main one
    QList<quint32> stackingOrder; // front to back
};

// The capture's own error: there is nothing to capture.
class CaptureError {
    Q_DECLARE_TR_FUNCTIONS(CaptureError)
public:
    enum class Code { NoDisplay };
    Code code = Code::NoDisplay;
    QString description() const;
    friend bool operator==(const CaptureError&, const CaptureError&) = default;
};

namespace CaptureChoice {

// From the window system's y-up coordinates to the top-left ones, flipping
// around the first screen's height.
QRectF topLeftRect(const QRectF& rect, double firstScreenHeight);

// One window of another program when it is the front-most candidate and
// holds `rect` whole; else the display area without our own windows.
std::variant<CaptureTarget, CaptureError> chooseTarget(
    const QRectF& topLeftRect, const CaptureContent& content, qint64 ownPid);

} // namespace CaptureChoice
