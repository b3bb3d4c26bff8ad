/*
 * Opens a frameless window of swatches centred on the note's bead and ties it to the note's model.
 * While it is open, a timer reads the pointer, turns it into a hovered swatch and passes that to
 * both the fan's state and the model's colour preview. A click in the view arrives at pick(),
 * which stores the colour. Picking, leaving the reach, Escape and destruction all end in
 * dismiss(), which takes down the window and any preview. Positions are kept in points with y up
 * and converted where they meet Qt.
 */
#include "note_window/widgets/fan/ColorFanController.h"

#include "common/ScreenCoordinates.h"
#include "common/widgets/FirstMouseHostingView.h"
#include "note_window/NotePanelRules.h"
#include "note_window/fan/ColorFanState.h"
#include "note_window/widgets/fan/ColorFanView.h"
#include "notes/NoteModel.h"
#include "platform/CompositorWatcher.h"
#include "platform/X11Pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

namespace {

// The visible frame (y up) of the screen holding most of the note.
std::optional<QRectF> visibleFrameFor(const QWidget& note)
{
    const QScreen* screen = note.screen();
    // A note lying wholly off its screen has no usable frame, and the arc is then chosen without
    // one.
    if (!screen || !screen->geometry().intersects(note.geometry())) return std::nullopt;
    return frameFromQtRect(QRectF(screen->availableGeometry()), primaryScreenBottom());
}

} // namespace

ColorFanController::ColorFanController(NoteModel& model, QWidget* note)
    : QObject(note), m_model(model), m_note(note)
{
    // Integer division makes this 16 ms.
    m_timer.setInterval(1000 / 60);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ColorFanController::trackMouse);
}

ColorFanController::~ColorFanController()
{
    // The window and the shortcut are children of the note, which may have deleted them already;
    // their QPointers are null then. The model is still used here, so it must be alive.
    dismiss();
}

std::optional<QPointF> ColorFanController::systemPointer()
{
    std::optional<QPoint> position = X11Pointer::position();
    if (!position) position = QCursor::pos();
    // X pixels to points.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPointF p = QPointF(*position) / (screen ? screen->devicePixelRatio() : 1.0);
    // With a ratio of 2 and a screen bottom at 1080, an X position of (400, 300) becomes (200,
    // 150) and then (200, 930).
    return QPointF(p.x(), primaryScreenBottom() - p.y());
}

void ColorFanController::show(const QRectF& noteFrame)
{
    // Showing an open fan again changes nothing, not even its place.
    if (m_window) return;
    QWidget& note = *m_note;
    m_center = ColorFanArc::center(noteFrame);
    m_arc = ColorFanArc::choose(m_center, visibleFrameFor(note));
    const double side = m_arc.side();
    const NoteModel& model = m_model;

    // A tool window of the note's own: the window manager keeps it above
    // its note, and above other windows while the note is kept on top.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
        | Qt::NoDropShadowWindowHint;
    flags.setFlag(Qt::WindowStaysOnTopHint, NotePanelRules::windowLevel(model.isPinned()) > 0);
    auto* window = new QWidget(&note, flags);
    window->setObjectName(QStringLiteral("colorFan"));
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    const QRectF frame(m_center - QPointF(side / 2, side / 2), QSizeF(side, side));
    window->setGeometry(qtRectFromFrame(frame, primaryScreenBottom()).toRect());

    // The window is its parent, so the state is deleted along with it.
    m_state = new ColorFanState(model.colorIndex(), m_arc, window);
    m_view = new ColorFanView(*m_state);
    connect(m_view, &ColorFanView::picked, this, &ColorFanController::pick);
    auto* host = new FirstMouseHostingView(m_view, window);
    host->setGeometry(window->rect());
    m_window = window;
    // Done before show(), so the first frame is already cut to shape where no compositor runs.
    applyMask();
    window->show();
    window->raise();
    // The fan never takes the keyboard; Escape reaches the note.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), &note);
    connect(m_escape, &QShortcut::activated, this, &ColorFanController::dismiss);
    m_timer.start();
}

void ColorFanController::applyMask()
{
    // Checked once per opening; a compositor that starts or stops later does not affect an open
    // fan.
    m_view->setShapesWindow(!CompositorWatcher::compositorRunning());
}

void ColorFanController::trackMouse()
{
    if (!m_state) return;
    const std::optional<QPointF> pointer = m_pointer ? m_pointer->pointer() : systemPointer();
    // A failed reading leaves the fan and its hover as they were until the next tick.
    if (!pointer) return;
    if (!m_arc.reaches(m_center, *pointer)) {
        dismiss();
        return;
    }
    const std::optional<int> hit = m_arc.hit(m_center, *pointer);
    // Passes on changes only, so a resting pointer does not set the model's preview 60 times a
    // second. Moving to a gap between swatches is a change too: the empty hit removes the preview.
    if (hit == m_state->hovered()) return;
    m_state->setHovered(hit);
    m_model.setPreviewColorIndex(hit);
}

void ColorFanController::pick(int swatch)
{
    // Stored before dismiss() clears the preview, so the note has no moment in which it falls back
    // to its old colour.
    m_model.setColorIndex(swatch);
    dismiss();
}

void ColorFanController::dismiss()
{
    m_timer.stop();
    if (m_escape) {
        // Escape's own activation may be what closes the fan.
        m_escape->setEnabled(false);
        m_escape->deleteLater();
    }
    if (m_window) {
        m_window->hide();
        // A pick arrives from inside the window's own click.
        m_window->deleteLater();
    }
    // Cleared at once although deletion waits for the event loop: isOpen() is false from here,
    // show() can open a new fan, and a second dismiss() finds nothing to close.
    m_window = nullptr;
    m_state = nullptr;
    m_view = nullptr;
    if (m_model.previewColorIndex()) m_model.setPreviewColorIndex(std::nullopt);
}
