/*
 * Adapts a NotePanel to the interface the shell uses for a note's window. The constructor gives
 * the note model and the services to a new panel, and later calls are forwarded to that panel.
 * Signals travel the other way, from the panel through this object, so a listener needs no
 * connection to the panel itself.
 */
#include "app/NotePanelWindow.h"

#include "common/Clock.h"
#include "note_window/NotePanel.h"
#include "notes/NoteModel.h"

NotePanelWindow::NotePanelWindow(std::unique_ptr<NoteModel> model, const QRectF& frame,
    Authenticator* authenticator, QObject* parent, std::optional<bool> compositing)
    : NoteWindow(parent)
{
    NotePanel::Services services;
    // The panel lives inside this window, so `this` outlives every call.
    services.tearOffPage = [this](const RichText& page) { return tearOff(page); };
    services.authenticator = authenticator;
    services.compositing = compositing;
    // The model moves into the panel here, so from now on it is reached through m_panel.
    m_panel = std::make_unique<NotePanel>(
        std::move(model), frame, Clock::system(), std::move(services));
    connect(m_panel.get(), &NotePanel::frameChangedByUser, this, &NoteWindow::frameChangedByUser);
    connect(m_panel.get(), &NotePanel::becameKey, this, &NoteWindow::becameKey);
    connect(m_panel.get(), &NotePanel::duplicateRequested, this, &NoteWindow::duplicateRequested);
    connect(m_panel.get(), &NotePanel::closed, this, &NoteWindow::closed);
}

// Defaulted here because the header only forward-declares NotePanel, and unique_ptr needs the
// complete type to delete it.
NotePanelWindow::~NotePanelWindow() = default;

NoteModel& NotePanelWindow::model() const
{
    return m_panel->model();
}

QRectF NotePanelWindow::frame() const
{
    return m_panel->windowFrame();
}

void NotePanelWindow::applyHideAllFromCapture(bool hideAll)
{
    // applySharingType() takes no argument, so the flag is set before the call.
    m_panel->hideAllFromCapture = hideAll;
    m_panel->applySharingType();
}

void NotePanelWindow::showAsKey()
{
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    m_panel->focusTextSoon();
}

void NotePanelWindow::orderFrontInactive()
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
