#include "note_window/widgets/menu/ActionMenuItem.h"

ActionMenuItem::ActionMenuItem(
    const QString& title, QObject* parent, const QKeySequence& key, bool checked)
    : QAction(title, parent)
{
    setShortcut(key);
    // The key is shown as a hint; the editor and the shell own the real ones.
    setShortcutContext(Qt::WidgetShortcut);
    if (checked) {
        setCheckable(true);
        setChecked(true);
    }
}
