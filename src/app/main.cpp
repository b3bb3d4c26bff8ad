#include "app/AppDelegate.h"
#include "app/CurrentScreens.h"
#include "app/EmptyTrashAlert.h"
#include "app/NotePanelWindow.h"
#include "app/SingleInstance.h"
#include "note_window/NotePanel.h"
#include "notes/DataFolder.h"
#include "notes/NoteModel.h"
#include "platform/CompositorWatcher.h"
#include "platform/DesktopNotifications.h"
#include "platform/DisplayConnectionLoss.h"
#include "platform/FileLock.h"
#include "platform/PamAuthenticator.h"
#include "platform/UnixSignalWatcher.h"
#include "platform/WindowManagerWatcher.h"
#include "platform/X11HotKeyGrabber.h"

#include <QApplication>
#include <QSettings>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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

    X11HotKeyGrabber hotKeys;
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Skylatch"),
        QStringLiteral("Skylatch"));
    PamAuthenticator authenticator(PamAuthenticator::serviceName(settings));

    AppDelegate::Environment env;
    env.dataFolder = folder;
    env.settings = std::make_unique<AppSettings>();
    env.hotKeys = &hotKeys;
    // A compositor can start or stop while notes are open: paper and masks follow it.
    CompositorWatcher compositor;
    // Started beside the window manager (a login): notes it missed show.
    WindowManagerWatcher windowManager;
    env.makeWindow
        = [&authenticator, &compositor, &windowManager](std::unique_ptr<NoteModel> model,
              const QRectF& frame, NoteWindowCallbacks callbacks, QObject* parent) -> NoteWindow* {
        auto* window = new NotePanelWindow(
            std::move(model), frame, std::move(callbacks), &authenticator, parent);
        NotePanel* panel = &window->panel();
        QObject::connect(&compositor, &CompositorWatcher::compositingChanged, panel,
            [panel](bool compositing) { panel->setCompositing(compositing); });
        QObject::connect(&windowManager, &WindowManagerWatcher::windowManagerChanged, panel,
            &NotePanel::windowManagerChanged);
        return window;
    };
    env.screens = &currentScreenGeometry;
    env.confirmEmptyTrash = &confirmEmptyTrash;
    DBusDesktopNotifications notifications;
    env.notifications = &notifications;
    AppDelegate delegate(std::move(env));
    // A lost X server ends the process from inside Qt: save first.
    const DisplayConnectionLoss displayLoss([&delegate] { delegate.applicationShouldTerminate(); });

    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
        [&delegate] { delegate.applicationShouldTerminate(); });
    // Logout: the session may end us without asking again, so save now.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate,
        [&delegate] { delegate.store().saveNow(delegate.noteRecords()); });

    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
