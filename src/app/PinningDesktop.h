#pragma once

#include "images/CaptureTarget.h"
#include "images/ClipboardImage.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// What pinning needs of the desktop: the permission, the area picker, the
// screen capture, the clipboard and alerts. The program passes the real one,
// tests their own.
class PinningDesktop {
public:
    // A picked rectangle in global points, y up, or nothing when cancelled.
    using Picked = std::function<void(std::optional<QRectF>)>;
    // The still, or why not.
    using Captured = std::function<void(std::variant<QImage, QString>)>;

    virtual ~PinningDesktop() = default;

    // True when the screen may be read; otherwise says why and gives false.
    virtual bool ensurePermission() = 0;
    // Starts the area picker; a pick already running ignores the request.
    virtual void pickArea(Picked done) = 0;
    // What a picked rectangle means, or why it cannot be captured.
    virtual std::variant<CaptureTarget, QString> target(const QRectF& frame) = 0;
    virtual void captureImage(const CaptureTarget& target, Captured done) = 0;
    virtual ClipboardContent clipboard() = 0;
    // A modal alert with one default button.
    virtual void alert(const QString& message, const QString& informativeText) = 0;
    // The visible frame (y up) of the screen the pointer is on, if known.
    virtual std::optional<QRectF> pointerScreenVisibleFrame() = 0;
};
