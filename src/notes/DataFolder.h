#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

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

// Larger files are not notes files; reading them is refused.
inline constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

// The bytes of a regular file of at most `maxSize` bytes (a link to one is
// followed). A FIFO, a device, a folder or a larger file is refused without
// blocking on it.
std::optional<QByteArray> readRegularFile(const QString& filePath, qint64 maxSize = kMaxFileSize);

// Keeps an unreadable file under "<stem>.unreadable-<UTC time>.json", a name
// no save or rotation touches, so that replacing it loses nothing: a
// readable file's bytes are copied, anything else is renamed. False when
// the file is still in the way.
bool setAsideUnreadable(const QString& filePath, const QDateTime& now);

// Makes `copyPath` an exact copy of the contents of `filePath`, replacing
// it atomically: a second hard link where the file system has them (no
// bytes copied), else a written copy. False when `filePath` cannot be read.
bool keepCopy(const QString& filePath, const QString& copyPath);

// Replaces `filePath` atomically with a file only the user can read; a
// symbolic link stays and its target is replaced. True only when every byte
// was committed; `error` then says why not.
bool writeAtomically(const QString& filePath, const QByteArray& bytes, QString* error = nullptr);

} // namespace DataFolder
