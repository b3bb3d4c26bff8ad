#pragma once

#include "app/PinningDesktop.h"
#include "images/widgets/RegionPicker.h"
#include "images/widgets/ScreenCapture.h"

// Pinning on this desktop: the X11 session's permission, the area picker,
// X11 capture, the clipboard and message boxes.
class DesktopPinning final : public PinningDesktop {
public:
    DesktopPinning();
    ~DesktopPinning() override;

    bool ensurePermission() override;
    void pickArea(Picked done) override;
    std::variant<CaptureTarget, QString> target(const QRectF& frame) override;
    void captureImage(const CaptureTarget& target, Captured done) override;
    ClipboardContent clipboard() override;
    void alert(const QString& message, const QString& informativeText) override;
    std::optional<QRectF> pointerScreenVisibleFrame() override;

    RegionPicker& picker() { return m_picker; }

private:
    RegionPicker m_picker;
    ScreenCapture m_capture;
};
