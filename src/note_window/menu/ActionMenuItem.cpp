#include "note_window/menu/ActionMenuItem.h"

ActionMenuItem::ActionMenuItem(const QString& title, std::function<void()> handler, QObject* parent,
    const QKeySequence& key, bool checked)
    : QAction(title, parent), m_handler(std::move(handler))
{
    setShortcut(key);
    // The key is shown as a hint; the editor and the shell own the real ones.
    setShortcutContext(Qt::WidgetShortcut);
    if (checked) {
        setCheckable(true);
        setChecked(true);
    }
    connect(this, &QAction::triggered, this, &ActionMenuItem::run);
}

void ActionMenuItem::run()
{
    if (m_handler) m_handler();
}
