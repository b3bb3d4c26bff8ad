#include "Program.h"
#include "app/AppLog.h"
#include "app/SingleInstance.h"
#include "app/automation/AutomationBus.h"
#include "app/automation/AutomationCommandLine.h"
#include "notes/DataFolder.h"
#include "platform/DesktopSession.h"
#include "platform/FileLock.h"
#include "platform/LargeAllocations.h"
#include "platform/UnixSignalWatcher.h"

#include <QApplication>
#include <QElapsedTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Skylatch"));
    QApplication::setOrganizationName(QStringLiteral("Skylatch"));
    QApplication::setDesktopFileName(QStringLiteral("skylatch"));
    // A tray program: closing the last note leaves it running.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Each gives the exit status when this copy must not go on.
std::optional<int> exitIfUnfit(const QString& folder, const QString& unfit)
{
    if (unfit.isEmpty()) return std::nullopt;
    std::fputs(
        qPrintable(
            QCoreApplication::translate("main", "Skylatch: not using %1: %2\n").arg(folder, unfit)),
        stderr);
    return 1;
}

std::optional<int> exitIfLocked(const QString& folder, const FileLock& lock)
{
    switch (lock.state()) {
    case FileLock::State::HeldByAnother:
        std::fputs("Skylatch is already running.\n", stderr);
        return 0;
    case FileLock::State::Failed:
        std::fputs(qPrintable(QCoreApplication::translate("main", "Skylatch: cannot lock %1: %2\n")
                                  .arg(folder, lock.error())),
            stderr);
        return 1;
    case FileLock::State::Held: return std::nullopt;
    }
    return std::nullopt;
}

// The bus name stays for automation; a second start on this bus leaves.
std::optional<int> exitIfNameTaken(AutomationBus& bus)
{
    switch (bus.claimName()) {
    case SingleInstance::Claim::Owned: return std::nullopt;
    case SingleInstance::Claim::TakenByAnother:
        std::fputs("Skylatch is already running.\n", stderr);
        return 0;
    case SingleInstance::Claim::NoSessionBus:
        std::fputs("Skylatch: no session bus; cannot make sure this is the only copy.\n", stderr);
        return std::nullopt;
    }
    return std::nullopt;
}

// All is on disk now, unless the quit save failed: it ran at aboutToQuit,
// and settings and Recently Deleted are written as they change. Taking
// thousands of note windows down one by one would keep a quit waiting for
// minutes on the X server; it drops them all with the connection. Notes
// that could not be written are lost with the process: a script or service
// manager must not take that for a clean stop.
[[noreturn]] void leave(int status, bool saved)
{
    if (!saved)
        std::fputs(qPrintable(QCoreApplication::translate(
                       "main", "Skylatch: the notes could not be saved before quitting.\n")),
            stderr);
    std::fflush(nullptr);
    std::_Exit(saved ? status : EXIT_FAILURE);
}

} // namespace

int main(int argc, char** argv)
{
    // A command-line verb speaks to the running program and never starts one.
    if (const std::optional<int> status = AutomationCommandLine::run(argc, argv)) return *status;

    // Before anything large is allocated: a large paste then never copies a
    // whole buffer inside one event-loop turn.
    const bool mappedApart = mapLargeAllocationsApart();

    // In a Wayland session XWayland, where there is one: X11 windows know
    // their positions. Programs we start make their own choice.
    const bool platformChosen = DesktopSession::choosePlatformPlugin();
    QApplication app(argc, argv);
    if (platformChosen) qunsetenv("QT_QPA_PLATFORM");
    describeApplication();
    if (!mappedApart) qCInfo(lcWatching) << "large buffers stay on the heap: growing one copies it";

    // One writer per data folder, whatever bus or display a copy runs on:
    // the lock comes before anything is read.
    const QString folder = DataFolder::defaultPath();
    if (const auto status = exitIfUnfit(folder, DataFolder::ensurePrivate(folder))) return *status;
    const FileLock folderLock(folder + QStringLiteral("/skylatch.lock"));
    if (const auto status = exitIfLocked(folder, folderLock)) return *status;
    AutomationBus automationBus;
    if (const auto status = exitIfNameTaken(automationBus)) return *status;

    // Stopping by signal runs the same quit sequence as "Quit Skylatch".
    // exit(), not quit(): quit() first asks every window to close, and a
    // note with text answers with its delete dialog and stays.
    UnixSignalWatcher signals({ SIGTERM, SIGINT, SIGHUP });
    QElapsedTimer sinceSignal;
    QObject::connect(&signals, &UnixSignalWatcher::received, &app, [&sinceSignal](int number) {
        sinceSignal.start();
        qCDebug(lcQuit) << "signal" << number << "taken: quitting";
        QCoreApplication::exit(0);
    });

    Program program(folder, std::make_unique<Config>(), automationBus);
    program.launch();
    const int status = QApplication::exec();
    if (sinceSignal.isValid())
        qCDebug(lcQuit) << "from the signal to the end:" << sinceSignal.elapsed() << "ms";
    leave(status, program.quitSaved());
}
