#pragma once

#include "app/AppDelegate.h"
#include "app/SessionHotKeys.h"
#include "app/widgets/DesktopPinning.h"
#include "app/widgets/DesktopPointer.h"
#include "app/widgets/DesktopScreens.h"
#include "app/widgets/EmptyTrashAlert.h"
#include "common/widgets/DialogsInFront.h"
#include "images/widgets/ClickThroughTip.h"
#include "platform/AutostartEntry.h"
#include "platform/CompositorWatcher.h"
#include "platform/DesktopNotifications.h"
#include "platform/DisplayConnectionLoss.h"
#include "platform/DisplayWatcher.h"
#include "platform/PamAuthenticator.h"
#include "platform/SessionEvents.h"
#include "platform/WindowManagerWatcher.h"
#include "platform/X11ActiveWindow.h"
#include "platform/X11FrontApplication.h"

#include <memory>

class AutomationBus;
class PackagedUpdater;
class TrayIcon;

// The running program: this desktop's services, the shell made on them and
// the tray icon. Members are made in the order they are declared, each from
// those above it.
class Program final {
    Q_DISABLE_COPY_MOVE(Program)
public:
    // `settings` go to the shell; automation calls get "not ready" until
    // the launch has finished.
    Program(const QString& dataFolder, std::unique_ptr<Config> settings, AutomationBus& automation);
    ~Program();

    // Opens the notes, then shows the tray icon.
    void launch();
    // Whether the quit sequence wrote everything; false until it has run.
    bool quitSaved() const { return m_quitSaved; }

private:
    // The tip is shown once per user; its setting is in the shell's table.
    class SettingsClickThroughTip final : public ClickThroughTip {
    public:
        explicit SettingsClickThroughTip(const Config& settings) : m_settings(settings) { }
        bool wasShown() const override;

    private:
        const Config& m_settings;
    };

    AppDelegate::Environment environment(
        const QString& dataFolder, std::unique_ptr<Config> settings);
    NoteWindow* makeNoteWindow(std::unique_ptr<NoteModel> model, const QRectF& frame,
        NoteMenuShell& menu, const MoveGate& moves, QObject* parent);
    ImageWindow* makeImageWindow(std::unique_ptr<FloatingImageModel> model, const QRectF& frame,
        FloatingImageStore& store, const MoveGate& moves, QObject* parent);

    // Every dialog above the notes and pins, whoever shows it.
    DialogsInFront m_dialogsInFront;
    SessionHotKeys m_hotKeys;
    PamAuthenticator m_authenticator;
    // A compositor can start or stop while notes are open: paper and masks follow it.
    CompositorWatcher m_compositor;
    // Started beside the window manager (a login): notes it missed show.
    WindowManagerWatcher m_windowManager;
    X11ActiveWindow m_activeWindow;
    DBusDesktopNotifications m_notifications;
    DesktopPinning m_pinning;
    EmptyTrashAlert m_emptyTrashAlert;
    AutostartEntry m_loginItem;
    QtDisplayWatcher m_displays;
    DBusSessionEvents m_sessionEvents;
    // Absent where X11 cannot tell which application is in front.
    std::unique_ptr<X11FrontApplication> m_frontApp;
    DesktopScreens m_screens;
    DesktopPointer m_pointer;
    AppDelegate m_delegate;
    // A lost X server ends the process from inside Qt: save first.
    DisplayConnectionLoss m_displayLoss;
    SettingsClickThroughTip m_clickThroughTip;
    // Owned by the delegate.
    PackagedUpdater* m_updater;
    std::unique_ptr<TrayIcon> m_tray;
    bool m_quitSaved = false;
};
