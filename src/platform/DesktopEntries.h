#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Installed XDG desktop files, the Linux stand-in for application bundles: a
// desktop-file id ("org.example.Editor.desktop") stands where an application
// identifier is needed, its Name and Icon where a name and icon are.
namespace DesktopEntries {

struct Entry {
    QString id;
    QString name;
    QString icon;
    QString startupWmClass;
    // The program Exec runs, without its path and arguments.
    QString program;
    QStringList mimeTypes;
    bool isApplication = false;
    bool noDisplay = false;
    bool hidden = false;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// What an X11 window tells about its application.
struct WindowIdentity {
    QString wmClassInstance;
    QString wmClassClass;
    // The base name of the process's executable, when the pid is known.
    QString executable;
    friend bool operator==(const WindowIdentity&, const WindowIdentity&) = default;
};

// The [Desktop Entry] group of a desktop file; absent when it has none.
std::optional<Entry> parse(const QString& id, const QByteArray& contents);

// The id of a desktop file below an applications folder: the relative path
// with "/" turned into "-".
QString idForRelativePath(const QString& relativePath);

// The desktop-file id a window belongs to, or absent. The best rule met by
// any entry wins: StartupWMClass exactly the class; the id's name (without
// ".desktop") equal to the class; StartupWMClass or the id's last
// reverse-DNS part equal to the class in any case; the same for the
// instance; the Exec program equal to the executable or instance. Among
// entries meeting the same rule the first in `entries` wins.
std::optional<QString> match(const QList<Entry>& entries, const WindowIdentity& window);

// Applications the user may pick: Type=Application, not NoDisplay or Hidden.
QList<Entry> pickable(const QList<Entry>& entries);

// The applications folders, most important first ($XDG_DATA_HOME, then
// $XDG_DATA_DIRS).
QStringList applicationFolders();
// Every desktop file of those folders; an id found twice keeps its first.
QList<Entry> installed(const QStringList& folders = applicationFolders());

// The mimeapps.list files, most important first.
QStringList mimeAppsFiles();
// The id of the default application for `mimeType`: the first
// [Default Applications] entry of `files` that is installed, else the
// first installed application that lists the type; absent when none.
std::optional<QString> defaultApplication(const QString& mimeType, const QList<Entry>& installed,
    const QStringList& files = mimeAppsFiles());

// The base name of a process's executable (/proc/<pid>/exe, else the first
// word of its command line); empty when unknown.
QString executableOf(qint64 pid);

} // namespace DesktopEntries
