#pragma once

#include <QAction>
#include <QKeySequence>

// A menu item built in code: its key is shown as a hint only, and it may
// start checked. Whoever builds the menu connects triggered().
class ActionMenuItem final : public QAction {
    Q_OBJECT
public:
    ActionMenuItem(
        const QString& title, QObject* parent, const QKeySequence& key = {}, bool checked = false);
};
