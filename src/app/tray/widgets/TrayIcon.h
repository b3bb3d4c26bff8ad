#pragma once

#include "app/update/Updater.h"

#include <QPointer>

#include "app/tray/TrayMenuRow.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>

class AppDelegate;
class QDBusServiceWatcher;
class TrayMenu;

// The program's place in the system tray: the note glyph with the menu of
// every shell command. The menu follows the shell's change signal. Without
// a tray the program runs on and says so once; the icon appears when a tray
// does.
class TrayIcon final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayIcon)
public:
    explicit TrayIcon(AppDelegate& app, QObject* parent = nullptr);
    ~TrayIcon() override;

    // The update rows follow `updater` from now on; without one they stay
    // disabled.
    void setUpdater(Updater* updater);
    // Reads the shell and redraws the menu where its rows changed.
    void refresh();
    TrayMenu& menu() const { return *m_menu; }
    // What a click on the icon does: a left click, or the one the tray
    // reports as the second of a double click, opens the menu.
    void activate(QSystemTrayIcon::ActivationReason reason);

    static QString noTrayMessage();

protected:
    bool event(QEvent* event) override;

private:
    void makeIcon();
    // Makes the icon anew if a tray is there now.
    bool trayAppeared();
    void updateGlyph();
    void run(const TrayMenuRow& row);
    void runFormat(TrayFormat format);

    AppDelegate& m_app;
    QPointer<Updater> m_updater;
    std::unique_ptr<TrayMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QDBusServiceWatcher* m_watcher = nullptr;
    QTimer m_refreshSoon;
    // Where no tray announces itself (not X11).
    QTimer m_trayWatch;
    static constexpr int kTrayWatchMs = 2000;
    bool m_darkTray = false;
};
