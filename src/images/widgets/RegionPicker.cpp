/*
 * Lets the user select a screen region through one overlay per display and reports it to the
 * callback as a y-up rectangle, or as nothing when cancelled. A selection, a cancelled view and
 * Escape all end in finish(), which takes the overlays down and hands the result over through the
 * clock after a short delay.
 */
#include "images/widgets/RegionPicker.h"

#include "images/widgets/SelectionOverlayWindow.h"
#include "images/widgets/SelectionView.h"
#include "platform/CompositorWatcher.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

RegionPicker::RegionPicker(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) { }

RegionPicker::~RegionPicker()
{
    qDeleteAll(m_overlays);
}

void RegionPicker::begin(Completion completion)
{
    // A call during a running pick is dropped, along with its completion.
    if (isPicking()) return;
    m_completion = std::move(completion);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Without a compositor a transparent window shows black: each overlay
    // then shows a still of its display taken before any overlay is up.
    const bool compositing = CompositorWatcher::compositorRunning();
    // Filled in the order of `screens`, as the overlays below are matched by index; a null image
    // means no still is needed.
    QList<QImage> stills;
    for (QScreen* screen : screens)
        stills.append(compositing ? QImage() : screen->grabWindow(0).toImage());
    for (qsizetype i = 0; i < screens.size(); ++i) {
        auto* overlay = new SelectionOverlayWindow(screens[i], stills[i]);
        connect(&overlay->view(), &SelectionView::finished, this,
            [this, window = QPointer(overlay)](
                std::optional<QRect> selection) { viewFinished(window, selection); });
        m_overlays.append(overlay);
        overlay->show();
        overlay->raise();
    }
    if (m_overlays.isEmpty()) return;
    // The overlay under the pointer gets the keyboard, or the first one if none contains it.
    SelectionOverlayWindow* key = m_overlays.first();
    const QPoint pointer = QCursor::pos();
    for (SelectionOverlayWindow* overlay : std::as_const(m_overlays)) {
        if (overlay->geometry().contains(pointer)) {
            key = overlay;
            break;
        }
    }
    key->activateWindow();
    key->grabKeyboardWhenShown();
    // Escape reaches whichever of our windows Qt hands it to.
    qApp->installEventFilter(this);
}

void RegionPicker::viewFinished(SelectionOverlayWindow* overlay, std::optional<QRect> selection)
{
    if (!overlay || !selection) {
        finish(std::nullopt);
        return;
    }
    const QRect global = selection->translated(overlay->geometry().topLeft());
    QScreen* primary = QGuiApplication::primaryScreen();
    // Flips y about the primary display's bottom edge: with that at 1080, a selection at y 200 and
    // 100 high gets y 1080 - 200 - 100 = 780.
    const double bottom = primary ? primary->geometry().y() + primary->geometry().height() : 0;
    finish(
        QRectF(global.x(), bottom - global.y() - global.height(), global.width(), global.height()));
}

void RegionPicker::finish(std::optional<QRectF> frame)
{
    qApp->removeEventFilter(this);
    for (SelectionOverlayWindow* overlay : std::as_const(m_overlays)) {
        overlay->view().releaseKeyboard();
        overlay->hide();
        // We may be inside one of its own event handlers.
        overlay->deleteLater();
    }
    m_overlays.clear();
    // Emptied before use, so one pick reports at most once and a repeated finish() returns just
    // below.
    Completion completion = std::exchange(m_completion, {});
    if (!completion) return;
    m_finishTimer = m_clock.schedule(
        kFinishDelay, [completion = std::move(completion), frame] { completion(frame); });
}

bool RegionPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isPicking()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        finish(std::nullopt);
        // Consumed, so the window it was meant for does not also act on Escape.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
