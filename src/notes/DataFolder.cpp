#include "notes/DataFolder.h"

#include "notes/NotesLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataFolder {
namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The path a write lands on: the target of a symbolic link, so a notes file
// kept in a dotfiles or sync folder stays there.
QString writeTarget(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.isSymLink()) return filePath;
    const QString target = info.canonicalFilePath();
    // A dangling link: its target does not exist yet.
    return target.isEmpty() ? info.symLinkTarget() : target;
}

bool isPlainFile(const QByteArray& path)
{
    struct stat status { };
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Skylatch");
}

void ensure(const QString& path)
{
    if (!QDir().mkpath(path)) {
        qCWarning(lcStore) << "cannot create the data folder" << path;
        return;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ensurePrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return QCoreApplication::translate("DataFolder", "cannot make its parent folder");
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat status { };
    if (::stat(name.constData(), &status) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return QCoreApplication::translate("DataFolder", "it is not a folder");
    if (status.st_uid != ::geteuid())
        return QCoreApplication::translate("DataFolder", "it belongs to another user");
    if ((status.st_mode & 0777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return QCoreApplication::translate("DataFolder", "it cannot be made private: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

std::optional<QByteArray> readRegularFile(const QString& filePath, qint64 maxSize)
{
    // Non-blocking, so a FIFO in the file's place never holds the start.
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
    // The file may grow while it is read; never read past the bound.
    QByteArray bytes = file.read(qint64(status.st_size) + 1);
    if (bytes.size() > status.st_size && bytes.size() <= maxSize)
        bytes += file.read(maxSize + 1 - bytes.size());
    if (bytes.size() > maxSize || file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

bool setAsideUnreadable(const QString& filePath, const QDateTime& now)
{
    const QFileInfo info(filePath);
    if (!info.exists() && !info.isSymLink()) return true;
    const QString stamp
        = now.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base
        = info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-") + stamp);
    QString target = base + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QStringLiteral("-") + QString::number(n) + QStringLiteral(".json");
    if (const auto bytes = readRegularFile(filePath)) {
        if (writeAtomically(target, *bytes)) {
            qCWarning(lcStore) << "kept the unreadable" << filePath << "aside as" << target;
            return true;
        }
    }
    // Not a file we read (a FIFO, a device, a link to one, too large): move
    // the entry itself, never its contents.
    if (::rename(QFile::encodeName(filePath).constData(), QFile::encodeName(target).constData())
        == 0) {
        qCWarning(lcStore) << "moved the unreadable" << filePath << "aside as" << target;
        return true;
    }
    qCWarning(lcStore) << "cannot keep" << filePath << "aside as" << target;
    return false;
}

bool keepCopy(const QString& filePath, const QString& copyPath)
{
    const QByteArray from = QFile::encodeName(filePath);
    const QByteArray to = QFile::encodeName(copyPath);
    // A second link to a symbolic link would be the same link: the backup
    // would follow every save. Only a plain file is linked.
    if (isPlainFile(from)) {
        const QByteArray linked = to + ".link";
        ::unlink(linked.constData());
        if (::link(from.constData(), linked.constData()) == 0) {
            if (::rename(linked.constData(), to.constData()) == 0) return true;
            ::unlink(linked.constData());
        }
    }
    const auto bytes = readRegularFile(filePath);
    if (!bytes) {
        qCWarning(lcStore) << "cannot read" << filePath << "to copy it";
        return false;
    }
    return writeAtomically(copyPath, *bytes);
}

bool writeAtomically(const QString& filePath, const QByteArray& bytes, QString* error)
{
    QSaveFile file(writeTarget(filePath));
    const auto fail = [&file, &filePath, error] {
        qCWarning(lcStore) << "cannot save" << filePath << file.errorString();
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return fail();
    // The temporary file becomes the file: private from the start.
    if (!file.setPermissions(kPrivateFile)) return fail();
    if (file.write(bytes) != bytes.size() || !file.flush()) return fail();
    if (!file.commit()) {
        qCWarning(lcStore) << "cannot save" << filePath << file.errorString();
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace DataFolder
