#include "app/AppDelegate.h"
#include "app/CurrentScreens.h"
#include "app/EmptyTrashAlert.h"
#include "app/NotePanelWindow.h"
#include "app/SessionHotKeys.h"
#include "app/SingleInstance.h"
#include "common/Clock.h"
#include "note_window/NotePanel.h"
#include "notes/DataFolder.h"
#include "notes/NoteModel.h"
#include "platform/CompositorWatcher.h"
#include "platform/DesktopSession.h"
#include "platform/HotKeyGrabber.h"
#include "platform/PamAuthenticator.h"
#include "platform/UnixSignalWatcher.h"

#include <QApplication>
#include <QDBusConnection>
#include <QSettings>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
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

    // Before anything reads or writes a file: a second start leaves at once.
    switch (SingleInstance::claim()) {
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
    // note with text answers with its delete sheet and stays.
    UnixSignalWatcher signals({ SIGTERM, SIGINT, SIGHUP });
    QObject::connect(
        &signals, &UnixSignalWatcher::received, &app, [] { QCoreApplication::exit(0); });

    const QString folder = DataFolder::defaultPath();
    DataFolder::ensure(folder);
    const std::unique_ptr<HotKeyGrabber> hotKeys = SessionHotKeys::make(DesktopSession::current(),
        QGuiApplication::platformName(), QDBusConnection::sessionBus(),
        [](const QString& notice) { std::fputs(notice.toLocal8Bit().constData(), stderr); });
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Skylatch"),
        QStringLiteral("Skylatch"));
    PamAuthenticator authenticator(PamAuthenticator::serviceName(settings));

    AppDelegate::Environment env;
    env.dataFolder = folder;
    env.settings = std::make_unique<AppSettings>();
    env.hotKeys = hotKeys.get();
    // A compositor can start or stop while notes are open: paper and masks follow it.
    CompositorWatcher compositor;
    env.makeWindow
        = [&authenticator, &compositor](std::unique_ptr<NoteModel> model, const QRectF& frame,
              NoteWindowCallbacks callbacks, QObject* parent) -> NoteWindow* {
        auto* window = new NotePanelWindow(
            std::move(model), frame, std::move(callbacks), &authenticator, parent);
        NotePanel* panel = &window->panel();
        QObject::connect(&compositor, &CompositorWatcher::compositingChanged, panel,
            [panel](bool compositing) { panel->setCompositing(compositing); });
        return window;
    };
    env.screens = &currentScreenGeometry;
    env.confirmEmptyTrash = &confirmEmptyTrash;
    AppDelegate delegate(std::move(env));

    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
        [&delegate] { delegate.applicationShouldTerminate(); });
    // Logout: the session may end us without asking again, so save now.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate,
        [&delegate] { delegate.store().saveNow(delegate.noteRecords()); });

    // Window managers that place windows themselves (XWayland's on sway and
    // weston ignore the position asked for) move the notes as they appear:
    // not a move to save.
    NotePanel::ignoreMovesUntil = Clock::system().now().addSecs(6);
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
