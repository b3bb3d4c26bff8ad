#include "app/NotePanelWindow.h"

#include "app/AppDelegate.h"
#include "common/Clock.h"
#include "note_window/NotePanel.h"
#include "notes/NoteModel.h"

#include <QPointer>

NotePanelWindow::NotePanelWindow(std::unique_ptr<NoteModel> model, const QRectF& frame,
    NoteWindowCallbacks callbacks, Authenticator* authenticator, QObject* parent)
    : NoteWindow(parent), m_callbacks(std::move(callbacks))
{
    QPointer<NotePanelWindow> self(this);
    NotePanel::Callbacks panelCallbacks {
        [self] {
            if (self && self->m_callbacks.onFrameChange) self->m_callbacks.onFrameChange();
        },
        [self](NotePanel&) {
            if (self && self->m_callbacks.onBecomeKey) self->m_callbacks.onBecomeKey(self);
        },
        [self](NotePanel&) {
            if (self && self->m_callbacks.onDuplicate) self->m_callbacks.onDuplicate(self);
        },
        [self](NotePanel&) {
            if (self && self->m_callbacks.onClose) self->m_callbacks.onClose(self);
        },
    };
    NotePanel::Services services;
    services.tearOffPage = [self](const RichText& page) {
        AppDelegate* shell = AppDelegate::shared();
        return self && shell && shell->tearOffPage(page, self);
    };
    services.authenticator = authenticator;
    m_panel = std::make_unique<NotePanel>(
        std::move(model), std::move(panelCallbacks), frame, Clock::system(), std::move(services));
}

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
    // The panel shows without taking the focus.
    m_panel->show();
    m_panel->raise();
}

bool NotePanelWindow::tearOffPage()
{
    return m_panel->tearOffPage();
}
