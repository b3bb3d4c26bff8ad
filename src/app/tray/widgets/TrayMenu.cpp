/*
 * Turns menu rows, given as data, into the actions and submenus of a single QMenu. show() compares
 * the new rows with the last ones and rebuilds the whole menu on any difference, with fill()
 * calling itself for submenus. A chosen row comes back through chosen() in a later event loop
 * turn.
 */
#include "app/tray/widgets/TrayMenu.h"

#include <QAction>
#include <QMenu>

TrayMenu::TrayMenu(QObject* parent) : QObject(parent), m_menu(std::make_unique<QMenu>()) { }

TrayMenu::~TrayMenu() = default;

bool TrayMenu::show(const QList<TrayMenuRow>& rows)
{
    if (rows == m_rows) return false;
    m_rows = rows;
    // Submenus made by addMenu() belong to the menu, not to their actions:
    // clear() alone would keep every old one.
    const QList<QMenu*> submenus = m_menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    m_menu->clear();
    // Direct children are enough: a deeper submenu is a child of the one above it and goes with
    // it, so listing it too would delete it twice.
    qDeleteAll(submenus);
    fill(m_menu.get(), m_rows);
    return true;
}

void TrayMenu::fill(QMenu* menu, const QList<TrayMenuRow>& rows)
{
    for (const TrayMenuRow& row : rows) {
        switch (row.kind) {
        case TrayMenuRow::Kind::Separator: menu->addSeparator(); break;
        case TrayMenuRow::Kind::Submenu: {
            QMenu* sub = menu->addMenu(row.title);
            sub->setEnabled(row.enabled);
            fill(sub, row.children);
            break;
        }
        case TrayMenuRow::Kind::Text:
        case TrayMenuRow::Kind::Action:
        case TrayMenuRow::Kind::Toggle: {
            QAction* action = menu->addAction(row.title);
            action->setEnabled(row.enabled);
            if (row.kind == TrayMenuRow::Kind::Toggle) {
                action->setCheckable(true);
                action->setChecked(row.checked);
            }
            if (!row.shortcut.isEmpty()) {
                // Shown beside the title only: the global hot keys and the
                // notes' own keys do the work.
                action->setShortcut(row.shortcut);
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            if (row.kind != TrayMenuRow::Kind::Text) {
                // The row is captured by value because show() replaces m_rows. For a toggle, the
                // copy's checked is still the state before the click, although Qt has already
                // flipped the action.
                connect(action, &QAction::triggered, this, [this, row] {
                    QMetaObject::invokeMethod(
                        this, [this, row] { Q_EMIT chosen(row); }, Qt::QueuedConnection);
                });
            }
            break;
        }
        }
    }
}
