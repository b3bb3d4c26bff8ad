#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Every file the program reads or writes goes through here: reads are bounded
// and never block on a FIFO or a device, folders are made private (0700) and
// files written private (0600), whatever the umask.
namespace FileAccess {

// Larger files are none of ours; reading them is refused.
inline constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

// The bytes of a regular file of at most `maxSize` bytes (a link to one is
// followed). A FIFO, a device, a folder or a larger file is refused without
// blocking on it.
std::optional<QByteArray> read(const QString& filePath, qint64 maxSize = kMaxFileSize);

enum class Kind {
    Missing, // nothing there, not even a dangling link
    Regular, // a regular file of at most the bound (a link to one is followed)
    Odd, // anything else: a FIFO, a device, a folder, a larger file, a broken link
};
// Looks without opening, so it never blocks.
Kind kindOf(const QString& path, qint64 maxSize = kMaxFileSize);

// Makes `path` and each missing parent 0700; folders already there keep their
// mode. True when `path` is a folder afterwards.
[[nodiscard]] bool makePrivateFolders(const QString& path);

// Replaces `filePath` atomically with a file only the user can read (its
// folder is made as above); a symbolic link stays and its target is replaced.
// True only when every byte was committed; `error` then says why not.
[[nodiscard]] bool writePrivately(
    const QString& filePath, const QByteArray& bytes, QString* error = nullptr);

} // namespace FileAccess
