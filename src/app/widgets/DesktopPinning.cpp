/*
 * Answers the pinning code's requests with the real desktop. Capture and area picking are
 * forwarded to the two members, and a capture failure is turned into plain text, so callers handle
 * either a result or a message. The pointer's screen is converted from Qt's coordinates to the
 * shell's before it is handed out.
 */
#include "app/widgets/DesktopPinning.h"

#include "app/widgets/CurrentScreens.h"
#include "common/widgets/FrontAlert.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>

DesktopPinning::DesktopPinning() = default;

DesktopPinning::~DesktopPinning() = default;

bool DesktopPinning::ensurePermission()
{
    return ScreenCapture::ensurePermission();
}

void DesktopPinning::pickArea(Picked done)
{
    m_picker.begin(std::move(done));
}

std::variant<CaptureTarget, QString> DesktopPinning::target(const QRectF& frame)
{
    auto chosen = ScreenCapture::target(frame);
    if (const CaptureError* error = std::get_if<CaptureError>(&chosen)) return error->description();
    return std::get<CaptureTarget>(chosen);
}

void DesktopPinning::captureImage(const CaptureTarget& target, Captured done)
{
    // The lambda owns the callback, so it stays valid even if the result arrives after this call
    // has returned.
    m_capture.captureImage(target, [done = std::move(done)](ScreenCapture::Result result) {
        if (const QImage* image = std::get_if<QImage>(&result))
            done(*image);
        else
            done(std::get<QString>(result));
    });
}

ClipboardContent DesktopPinning::clipboard()
{
    ClipboardContent content;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Without clipboard data the caller gets empty content, not an error.
    if (!data) return content;
    if (data->hasUrls()) content.urls = data->urls();
    // Raw bytes only: QMimeData::imageData() would decode without bounds.
    for (const QString& format : data->formats())
        if (format.startsWith(u"image/")) content.imageData.append({ format, data->data(format) });
    return content;
}

void DesktopPinning::alert(const QString& message, const QString& informativeText)
{
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::Ok);
    box.setInformativeText(informativeText);
    FrontAlert::exec(box);
}

std::optional<QRectF> DesktopPinning::pointerScreenVisibleFrame()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt() gives null when the pointer is on no screen, such as in a gap between monitors.
    if (!screen) return std::nullopt;
    return currentScreenGeometry().fromQt(QRectF(screen->availableGeometry()));
}
