/*
 * Lets the shell drive a note's panel through the NoteWindow interface. Nearly every call goes
 * straight to the panel, which holds the model, the events and the visible state. The exception is
 * movement: placeFrame() and animateFrame() share one animation, and each stops it before setting
 * a new position, so an earlier glide cannot pull the window back.
 */
#include "app/widgets/NotePanelWindow.h"

#include "app/widgets/CurrentScreens.h"
#include "common/Clock.h"
#include "note_window/lock/NoteLock.h"
#include "note_window/widgets/NotePanel.h"
#include "notes/NoteModel.h"
#include "platform/DesktopSession.h"

#include <QGuiApplication>
#include <QPropertyAnimation>

NotePanelWindow::NotePanelWindow(std::unique_ptr<NoteModel> model, const QRectF& frame,
    NotePanel::Services services, QObject* parent)
    : NoteWindow(parent)
{
    m_panel = std::make_unique<NotePanel>(
        std::move(model), frame, Clock::system(), std::move(services));
}

NotePanelWindow::~NotePanelWindow() = default;

NoteModel& NotePanelWindow::model() const
{
    return m_panel->model();
}

NoteWindowEvents& NotePanelWindow::events() const
{
    return m_panel->events();
}

QRectF NotePanelWindow::frame() const
{
    return m_panel->windowFrame();
}

void NotePanelWindow::applyHideAllFromCapture(bool hideAll)
{
    m_panel->setHideAllFromCapture(hideAll);
}

void NotePanelWindow::showActive()
{
    // The panel is shown first, since raising and activating act on a window that is already
    // there; the text focus is asked for last.
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    m_panel->focusTextSoon();
}

void NotePanelWindow::showInactive()
{
    // The panel shows without taking the focus. A window being mapped
    // lands on top anyway: only one already shown is raised.
    if (!m_panel->isVisible()) {
        m_panel->show();
        return;
    }
    m_panel->raise();
}

bool NotePanelWindow::tearOffPage()
{
    return m_panel->tearOffPage();
}

void NotePanelWindow::setPeelAway(const std::optional<QDateTime>& date)
{
    m_panel->setPeelAway(date);
}

void NotePanelWindow::peelAway()
{
    m_panel->peelAway();
}

bool NotePanelWindow::isShown() const
{
    return m_panel->isVisible();
}

bool NotePanelWindow::isActive() const
{
    return m_panel->isActiveWindow();
}

void NotePanelWindow::hideWindow()
{
    m_panel->hide();
}

bool NotePanelWindow::isUnderPointer() const
{
    return m_panel->underMouse();
}

QList<QRectF> NotePanelWindow::childWindowFrames() const
{
    // The colour fan is the one child window a note has.
    if (const std::optional<QRectF> fan = m_panel->colorFanFrame()) return { *fan };
    return {};
}

void NotePanelWindow::dismissColorFan()
{
    m_panel->dismissColorFan();
}

bool NotePanelWindow::isFaded() const
{
    return m_panel->isFaded();
}

void NotePanelWindow::setFaded(bool faded)
{
    m_panel->fade(faded);
}

void NotePanelWindow::relock()
{
    m_panel->lock().lockNow();
}

void NotePanelWindow::placeFrame(const QRectF& frame)
{
    // A running animation would go on writing the geometry and undo this placement.
    if (m_move) m_move->stop();
    m_panel->placeFrame(frame);
}

void NotePanelWindow::animateFrame(const QRectF& frame)
{
    // A window that cannot place itself (Wayland) stays where it is.
    if (!DesktopSession::windowPositionsKnown(QGuiApplication::platformName())) return;
    if (!m_move) {
        // Made on first use and kept for later moves. The panel is both its target and its parent,
        // so the animation is deleted with the panel.
        m_move = new QPropertyAnimation(m_panel.get(), "geometry", m_panel.get());
        m_move->setDuration(300);
    }
    m_move->stop();
    if (!m_panel->isVisible()) {
        // An ordered-out window gets its new frame and stays out.
        m_panel->setWindowFrame(frame);
    } else {
        // Starting from the present geometry makes a move that interrupts another continue from
        // where the window is, without a jump.
        m_move->setStartValue(m_panel->geometry());
        // The geometry property is in Qt's whole-pixel coordinates, so the shell's frame is
        // converted and rounded first.
        m_move->setEndValue(currentScreenGeometry().toQt(frame).toRect());
        m_move->start();
    }
    // Reached by both branches. The panel gets the final frame now, while an animated window still
    // has up to 300 ms to travel.
    m_panel->keepFrame(frame);
}
