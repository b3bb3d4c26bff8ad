#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Where the notes, Recently Deleted and pinned images live.
namespace DataFolder {

// $XDG_DATA_HOME/Skylatch.
QString defaultPath();
// Makes `path` (with its parents) and keeps it private to the user (0700).
// A failure is ignored: the stores then fail to write and say nothing.
void ensure(const QString& path);
// Like ensure(), and says why the folder must not be used: it belongs to
// another user, is not a folder, or cannot be made private. Empty when it
// is fit for the notes.
QString ensurePrivate(const QString& path);

// Keeps an unreadable file under "<stem>.unreadable-<UTC time>.<suffix>", a
// name no save or rotation touches, so that replacing it loses nothing: a
// readable file's bytes are copied, anything else is renamed. False when
// the file is still in the way.
bool setAsideUnreadable(const QString& filePath, const QDateTime& now);

// Makes `copyPath` an exact copy of the contents of `filePath`, replacing
// it atomically: a second hard link where the file system has them (no
// bytes copied), else a written copy. False when `filePath` cannot be read.
bool keepCopy(const QString& filePath, const QString& copyPath);

// FileAccess::writePrivately, with a failure logged.
bool writeAtomically(const QString& filePath, const QByteArray& bytes, QString* error = nullptr);

} // namespace DataFolder
