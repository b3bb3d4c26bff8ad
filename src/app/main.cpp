#include "app/AppDelegate.h"
#include "app/AppMenuShell.h"
#include "app/CurrentScreens.h"
#include "app/DesktopPinning.h"
#include "app/EmptyTrashAlert.h"
#include "app/NotePanelWindow.h"
#include "app/SessionHotKeys.h"
#include "app/SingleInstance.h"
#include "app/automation/AutomationBus.h"
#include "app/automation/AutomationCommandLine.h"
#include "app/automation/NotesService.h"
#include "app/quick_add/widgets/QuickAddPanel.h"
#include "app/tray/widgets/TrayIcon.h"
#include "app/update/PackagedUpdater.h"
#include "app/welcome/widgets/WelcomePanel.h"
#include "common/Clock.h"
#include "images/widgets/FloatingImagePanel.h"
#include "note_window/NotePanel.h"
#include "notes/DataFolder.h"
#include "notes/NoteModel.h"
#include "platform/AutostartEntry.h"
#include "platform/CompositorWatcher.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopSession.h"
#include "platform/DisplayConnectionLoss.h"
#include "platform/DisplayWatcher.h"
#include "platform/FileLock.h"
#include "platform/HotKeyGrabber.h"
#include "platform/PamAuthenticator.h"
#include "platform/SessionEvents.h"
#include "platform/UnixSignalWatcher.h"
#include "platform/WindowManagerWatcher.h"
#include "platform/X11ActiveWindow.h"
#include "platform/X11FrontApplication.h"
#include "platform/X11HotKeyGrabber.h"
#include "platform/X11Pointer.h"

#include <QApplication>
#include <QDBusConnection>
#include <QScreen>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace {

// The tip is shown once per user: its setting is in the delegate's table,
// which exists only once the delegate does.
class SettingsClickThroughTip final : public ClickThroughTip {
public:
    void setConfig(const Config* config) { m_config = config; }
    bool wasShown() const override
    {
        return m_config && m_config->boolValue(Config::Key::ClickThroughTipShown);
    }

private:
    const Config* m_config = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    // A command-line verb speaks to the running program and never starts one.
    if (const std::optional<int> status = AutomationCommandLine::run(argc, argv)) return *status;

    // In a Wayland session XWayland, where there is one: X11 windows know
    // their positions. Programs we start make their own choice.
    const bool platformChosen = DesktopSession::choosePlatformPlugin();
    QApplication app(argc, argv);
    if (platformChosen) qunsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName(QStringLiteral("Skylatch"));
    QApplication::setOrganizationName(QStringLiteral("Skylatch"));
    QApplication::setDesktopFileName(QStringLiteral("skylatch"));
    // A tray program: closing the last note leaves it running.
    QApplication::setQuitOnLastWindowClosed(false);

    // One writer per data folder, whatever bus or display a copy runs on:
    // the lock comes before anything is read.
    const QString folder = DataFolder::defaultPath();
    if (const QString unfit = DataFolder::ensurePrivate(folder); !unfit.isEmpty()) {
        std::fputs(qPrintable(QCoreApplication::translate("main", "Skylatch: not using %1: %2\n")
                                  .arg(folder, unfit)),
            stderr);
        return 1;
    }
    const FileLock folderLock(folder + QStringLiteral("/skylatch.lock"));
    if (folderLock.state() == FileLock::State::HeldByAnother) {
        std::fputs("Skylatch is already running.\n", stderr);
        return 0;
    }
    if (folderLock.state() == FileLock::State::Failed) {
        std::fputs(qPrintable(QCoreApplication::translate("main", "Skylatch: cannot lock %1: %2\n")
                                  .arg(folder, folderLock.error())),
            stderr);
        return 1;
    }

    // The bus name stays for automation; a second start on this bus leaves.
    AutomationBus automationBus;
    switch (automationBus.claimName()) {
    case SingleInstance::Claim::Owned: break;
    case SingleInstance::Claim::TakenByAnother:
        std::fputs("Skylatch is already running.\n", stderr);
        return 0;
    case SingleInstance::Claim::NoSessionBus:
        std::fputs("Skylatch: no session bus; cannot make sure this is the only copy.\n", stderr);
        break;
    }

    // Stopping by signal runs the same quit sequence as "Quit Skylatch".
    // exit(), not quit(): quit() first asks every window to close, and a
    // note with text answers with its delete dialog and stays.
    UnixSignalWatcher signals({ SIGTERM, SIGINT, SIGHUP });
    QObject::connect(
        &signals, &UnixSignalWatcher::received, &app, [] { QCoreApplication::exit(0); });

    const std::unique_ptr<HotKeyGrabber> hotKeys = SessionHotKeys::make(DesktopSession::current(),
        QGuiApplication::platformName(), QDBusConnection::sessionBus(),
        [](const QString& notice) { std::fputs(notice.toLocal8Bit().constData(), stderr); });
    auto settings = std::make_unique<Config>();
    PamAuthenticator authenticator(PamAuthenticator::serviceName(settings->pamService()));

    AppDelegate::Environment env;
    env.dataFolder = folder;
    env.settings = std::move(settings);
    env.hotKeys = hotKeys.get();
    // A compositor can start or stop while notes are open: paper and masks follow it.
    CompositorWatcher compositor;
    // Started beside the window manager (a login): notes it missed show.
    WindowManagerWatcher windowManager;
    // Made once the delegate exists; windows open only after that.
    std::unique_ptr<AppMenuShell> menuShell;
    env.makeWindow = [&authenticator, &compositor, &windowManager, &menuShell](
                         std::unique_ptr<NoteModel> model, const QRectF& frame,
                         QObject* parent) -> NoteWindow* {
        auto* window = new NotePanelWindow(
            std::move(model), frame, &authenticator, parent, compositor.isCompositing());
        NotePanel* panel = &window->panel();
        panel->setMenuShell(menuShell.get());
        QObject::connect(&compositor, &CompositorWatcher::compositingChanged, panel,
            [panel](bool compositing) { panel->setCompositing(compositing); });
        QObject::connect(&windowManager, &WindowManagerWatcher::windowManagerChanged, panel,
            &NotePanel::windowManagerChanged);
        return window;
    };
    env.screens = &currentScreenGeometry;
    env.confirmEmptyTrash = &confirmEmptyTrash;
    X11ActiveWindow activeWindow;
    env.activeWindow = &activeWindow;
    env.makeQuickAddWindow = [&activeWindow](QuickAddController& controller) {
        return std::make_unique<QuickAddPanel>(controller, &activeWindow);
    };
    DBusDesktopNotifications notifications;
    env.notifications = &notifications;
    DesktopPinning pinning;
    env.pinning = &pinning;
    // Set once the delegate exists; the tip's setting lives in its table.
    Config* config = nullptr;
    SettingsClickThroughTip clickThroughTip;
    env.makeImageWindow = [&config, &clickThroughTip, &pinning, &compositor](
                              std::unique_ptr<FloatingImageModel> model, const QRectF& frame,
                              FloatingImageStore& store, QObject* parent) -> ImageWindow* {
        FloatingImagePanel::Services services;
        services.streams = ScreenCapture::liveStreams();
        services.compositing = compositor.isCompositing();
        services.clickThroughTip = &clickThroughTip;
        auto* window = new FloatingImagePanelWindow(
            std::move(model), store, frame, std::move(services), parent);
        QObject::connect(
            &window->panel(), &FloatingImagePanel::clickThroughTipSeen, window, [&config] {
                if (config) config->setBool(Config::Key::ClickThroughTipShown, true);
            });
        QObject::connect(&compositor, &CompositorWatcher::compositingChanged, &window->panel(),
            &FloatingImagePanel::setCompositing);
        QObject::connect(&window->panel(), &FloatingImagePanel::liveViewFailed, window,
            [&pinning](const QString& error) {
                pinning.alert(FloatingImageRules::liveFailedTitle(), error);
            });
        return window;
    };
    env.movesIgnored = [] {
        const QDateTime until = NotePanel::ignoreMovesUntil;
        if (!until.isValid() || Clock::system().now() >= until) return false;
        return !X11Pointer::primaryButtonDown().value_or(false);
    };
    // Reading the screen works in an X11 session only; the tour says so.
    env.makeWelcomeWindow = [](WelcomeTour& tour) {
        return std::make_unique<WelcomePanel>(
            tour.settings(), DesktopSession::current().type() != DesktopSession::Type::Wayland);
    };
    env.watching.pointer = []() -> std::optional<PointerState> {
        const auto state = X11Pointer::query();
        if (!state) return std::nullopt;
        const QScreen* primary = QGuiApplication::primaryScreen();
        const double ratio = primary ? primary->devicePixelRatio() : 1.0;
        const QRectF at(state->rootPosition / ratio, QSizeF(0, 0));
        return PointerState { currentScreenGeometry().fromQt(at).topLeft(),
            state->primaryButtonDown };
    };
    // Window managers that place windows themselves (XWayland's on sway and
    // weston ignore the position asked for) move the notes as they appear:
    // not a move to save.
    env.watching.setIgnoreMovesUntil
        = [](const QDateTime& until) { NotePanel::ignoreMovesUntil = until; };
    AutostartEntry loginItem;
    env.watching.loginItem = &loginItem;
    env.watching.canHideFromCapture = NotePanel::canHideFromCapture();
    QtDisplayWatcher displays;
    env.displays = &displays;
    DBusSessionEvents sessionEvents(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    env.sessionEvents = &sessionEvents;
    // X11 sees only X11 windows: in a Wayland session the active window it
    // reports is not the application in front.
    std::unique_ptr<X11FrontApplication> frontApp;
    if (!DesktopSession::current().isWayland() && DesktopSession::current().hasX11Display())
        frontApp = std::make_unique<X11FrontApplication>();
    env.frontApp = frontApp.get();
    AppDelegate delegate(std::move(env));
    menuShell = std::make_unique<AppMenuShell>(delegate);
    config = &delegate.settings();
    clickThroughTip.setConfig(config);
    // A lost X server ends the process from inside Qt: save first.
    // Qt exits with status 1 on that path whatever the save gives.
    DisplayConnectionLoss displayLoss;
    QObject::connect(
        &displayLoss, &DisplayConnectionLoss::lost, &delegate,
        [&delegate] { static_cast<void>(delegate.shutDown()); }, Qt::DirectConnection);
    // Both owned by the delegate. Automation calls get "not ready" until the
    // launch has finished.
    auto* updater = new PackagedUpdater(delegate.settings(), &delegate);
    automationBus.serve(new NotesService(delegate, Clock::system(), &delegate));

    bool quitSaved = false;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
        [&delegate, &quitSaved] { quitSaved = delegate.shutDown(); });
    // Logout: the session may end us without asking again, so save now.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate, [&delegate] {
        // A failure is logged and announced by the store.
        std::ignore = delegate.notes().store().saveNow(delegate.notes().noteRecords());
    });

    delegate.launch();
    TrayIcon tray(delegate);
    tray.setUpdater(updater);
    const int status = QApplication::exec();
    // All is on disk now, unless the quit save failed: it ran at aboutToQuit,
    // and settings and Recently Deleted are written as they change. Taking
    // thousands of note windows down one by one would keep a quit waiting
    // for minutes on the X server; it drops them all with the connection.
    // Notes that could not be written are lost with the process: a script
    // or service manager must not take that for a clean stop.
    if (!quitSaved)
        std::fputs(qPrintable(QCoreApplication::translate(
                       "main", "Skylatch: the notes could not be saved before quitting.\n")),
            stderr);
    std::fflush(nullptr);
    std::_Exit(quitSaved ? status : EXIT_FAILURE);
}
