#pragma once

#include "app/tray/TrayMenuRow.h"

#include <QList>
#include <QObject>

#include <memory>

class QMenu;

// Draws the tray menu's rows into a QMenu. Rows equal to the ones shown
// leave the menu untouched, so most changes of the shell cost no widget
// work at all.
class TrayMenu final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayMenu)
public:
    explicit TrayMenu(QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* menu() const { return m_menu.get(); }
    const QList<TrayMenuRow>& rows() const { return m_rows; }

    // True when the menu was rebuilt.
    bool show(const QList<TrayMenuRow>& rows);

Q_SIGNALS:
    // A row was chosen; delivered after the menu has closed and finished
    // its own handling, so the receiver may change the menu.
    void chosen(const TrayMenuRow& row);

private:
    void fill(QMenu* menu, const QList<TrayMenuRow>& rows);

    std::unique_ptr<QMenu> m_menu;
    QList<TrayMenuRow> m_rows;
};
