/*
 * Runs the panel's life: opening resets the shared model and remembers which window was active,
 * key presses become commits or a dismissal, and closing hides the panel and may reactivate the
 * remembered window. Both ways of closing, by choice and by lost focus, meet in one private method
 * that does nothing while the panel is hidden.
 */
#include "app/quick_add/QuickAddController.h"

#include "app/NoteLifecycle.h"
#include "platform/ActiveWindow.h"

QuickAddController::QuickAddController(
    NoteLifecycle& notes, WindowFactory makeWindow, ActiveWindow* activeWindow, QObject* parent)
    : QObject(parent),
      m_notes(notes),
      m_makeWindow(std::move(makeWindow)),
      m_activeWindow(activeWindow)
{ }

QuickAddController::~QuickAddController() = default;

bool QuickAddController::isShown() const
{
    return m_window && m_window->isShown();
}

void QuickAddController::show()
{
    m_model.setText(QString());
    m_model.setSavedCount(0);
    if (!m_window && m_makeWindow) m_window = m_makeWindow(*this);
    if (!m_window) return;
    // Showing an open panel again keeps the window remembered first, since the active one may by
    // now be the panel itself.
    if (!m_window->isShown()) {
        m_previousWindow = m_activeWindow ? m_activeWindow->current() : std::nullopt;
    }
    m_window->present();
}

void QuickAddController::toggle()
{
    if (isShown())
        dismiss();
    else
        show();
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
    // The exchange empties the memory, so a later close can't reactivate an outdated window.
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
    // Control wins when both are held. Text and count change only after a successful save, so a
    // failed one leaves the typed text in place.
    if (alt && !control) {
        if (m_notes.createNote(text, false)) {
            m_model.setText(QString());
            m_model.setSavedCount(m_model.savedCount() + 1);
        }
        return;
    }
    // The note brought forward takes the keyboard; otherwise it goes back.
    close(!control);
    m_notes.createNote(text, control);
}
