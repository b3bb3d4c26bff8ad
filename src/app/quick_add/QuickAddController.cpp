#include "app/quick_add/QuickAddController.h"

#include "app/AppDelegate.h"
#include "platform/ActiveWindow.h"

QuickAddController::QuickAddController(
    WindowFactory makeWindow, ActiveWindow* activeWindow, QObject* parent)
    : QObject(parent), m_makeWindow(std::move(makeWindow)), m_activeWindow(activeWindow)
{ }

QuickAddController::~QuickAddController() = default;

bool QuickAddController::isShown() const
{
    return m_window && m_window->isShown();
}

void QuickAddController::show(AppDelegate& app)
{
    m_app = &app;
    m_model.setText(QString());
    m_model.setSavedCount(0);
    if (!m_window && m_makeWindow) m_window = m_makeWindow(*this);
    if (!m_window) return;
    if (!m_window->isShown()) {
        m_previousWindow = m_activeWindow ? m_activeWindow->current() : std::nullopt;
    }
    m_window->present();
}

void QuickAddController::toggle(AppDelegate& app)
{
    if (isShown())
        dismiss();
    else
        show(app);
}

void QuickAddController::dismiss()
{
    close(true);
}

void QuickAddController::windowLostFocus()
{
    close(false);
}

void QuickAddController::close(bool giveFocusBack)
{
    if (!isShown()) return;
    m_window->hideWindow();
    const std::optional<quint64> previous = std::exchange(m_previousWindow, std::nullopt);
    if (giveFocusBack && previous && m_activeWindow) m_activeWindow->activate(*previous);
}

bool QuickAddController::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!isShown()) return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers & Qt::ShiftModifier)
            m_model.setText(m_model.text() + u'\n');
        else
            commit(modifiers & Qt::ControlModifier, modifiers & Qt::AltModifier);
        return true;
    case Qt::Key_Escape: dismiss(); return true;
    default: return false;
    }
}

void QuickAddController::commit(bool control, bool alt)
{
    const QString text = m_model.trimmedText();
    if (text.isEmpty()) {
        dismiss();
        return;
    }
    if (!m_app) return;
    if (alt && !control) {
        if (m_app->notes().createNote(text, false)) {
            m_model.setText(QString());
            m_model.setSavedCount(m_model.savedCount() + 1);
        }
        return;
    }
    // The note brought forward takes the keyboard; otherwise it goes back.
    close(!control);
    m_app->notes().createNote(text, control);
}
