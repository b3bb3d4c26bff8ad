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

// Copies an unreadable file aside under "<stem>.unreadable-<UTC time>.json",
// a name no save or rotation touches, so that replacing it loses nothing.
// Falls back to renaming it. False when the file is still in the way.
bool setAsideUnreadable(const QString& filePath, const QDateTime& now);

// Makes `copyPath` an exact copy of `filePath`, replacing it atomically:
// a second hard link where the file system has them (no bytes copied),
// else a written copy. False when `filePath` cannot be read.
bool keepCopy(const QString& filePath, const QString& copyPath);

// Replaces `filePath` atomically; true only when every byte was committed.
bool writeAtomically(const QString& filePath, const QByteArray& bytes);

} // namespace DataFolder
