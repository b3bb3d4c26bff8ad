#pragma once

#include "app/quick_add/QuickAddModel.h"
#include "app/quick_add/QuickAddWindow.h"

#include <QObject>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

class ActiveWindow;
class NoteLifecycle;

// Quick Add: a small panel for jotting a note from any application. Return
// saves and closes, Ctrl+Return also brings the note forward, Alt+Return
// saves and stays for the next one, Shift+Return adds a line, Escape
// cancels. The panel takes the keyboard when it opens; when it closes
// without bringing a note forward, the window that had the keyboard before
// gets it back.
class QuickAddController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickAddController)
public:
    // Makes the panel, once, on the first show.
    using WindowFactory = std::function<std::unique_ptr<QuickAddWindow>(QuickAddController&)>;

    // Notes are made through `notes`.
    QuickAddController(NoteLifecycle& notes, WindowFactory makeWindow, ActiveWindow* activeWindow,
        QObject* parent = nullptr);
    ~QuickAddController() override;

    QuickAddModel& model() { return m_model; }
    bool isShown() const;

    void show();
    // Closes the panel; the previous window gets the keyboard back.
    void dismiss();
    // Shows the panel, or closes it while it is shown.
    void toggle();
    // A key pressed in the panel; true when Quick Add used it.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void commit(bool control, bool alt);
    // Another window took the keyboard: close and leave it there.
    void windowLostFocus();

private:
    void close(bool giveFocusBack);

    NoteLifecycle& m_notes;
    WindowFactory m_makeWindow;
    std::unique_ptr<QuickAddWindow> m_window;
    QuickAddModel m_model;
    ActiveWindow* m_activeWindow = nullptr;
    std::optional<quint64> m_previousWindow;
};
