#pragma once

#include <QAction>
#include <QKeySequence>

#include <functional>

// A menu item that runs its own stored callback when chosen, so a menu is
// built in code with one callback per item.
class ActionMenuItem final : public QAction {
    Q_OBJECT
public:
    ActionMenuItem(const QString& title, std::function<void()> handler, QObject* parent,
        const QKeySequence& key = {}, bool checked = false);

    void run();

private:
    const std::function<void()> m_handler;
};
