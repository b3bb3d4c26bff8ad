#include "common/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAccess {
namespace {

// The path a write lands on: the target of a symbolic link, so a file kept in
// a dotfiles or sync folder stays there.
QString writeTarget(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.isSymLink()) return filePath;
    const QString target = info.canonicalFilePath();
    // A dangling link: its target does not exist yet.
    return target.isEmpty() ? info.symLinkTarget() : target;
}

} // namespace

std::optional<QByteArray> read(const QString& filePath, qint64 maxSize)
{
    // Non-blocking, so a FIFO in the file's place never holds the caller.
    const int fd
        = ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status { };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxSize) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // Sized by the file, not the bound: a read buffer is allocated whole.
    // The file may grow while it is read (and /proc files say size 0);
    // never read past the bound.
    QByteArray bytes = file.read(qint64(status.st_size) + 1);
    if (bytes.size() > status.st_size && bytes.size() <= maxSize)
        bytes += file.read(maxSize + 1 - bytes.size());
    if (bytes.size() > maxSize || file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

Kind kindOf(const QString& path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    if (::stat(name.constData(), &status) == 0)
        return S_ISREG(status.st_mode) && status.st_size <= maxSize ? Kind::Regular : Kind::Odd;
    return ::lstat(name.constData(), &status) == 0 ? Kind::Odd : Kind::Missing;
}

bool makePrivateFolders(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // From the root down, so each folder made is made inside its parent.
    QString current;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        const QByteArray name = QFile::encodeName(current);
        struct stat status { };
        if (::stat(name.constData(), &status) == 0) continue;
        if (::mkdir(name.constData(), 0700) == 0) {
            // A umask of 0200 or more would leave it unusable: be exact.
            if (::chmod(name.constData(), 0700) != 0) return false;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    return QFileInfo(absolute).isDir();
}

bool writePrivately(const QString& filePath, const QByteArray& bytes, QString* error)
{
    const QString target = writeTarget(filePath);
    if (!makePrivateFolders(QFileInfo(target).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(QFileInfo(target).path());
        return false;
    }
    QSaveFile file(target);
    const auto fail = [&file, error] {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail();
    // The temporary file becomes the file: private from the start.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return fail();
    if (file.write(bytes) != bytes.size() || !file.flush()) return fail();
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace FileAccess
