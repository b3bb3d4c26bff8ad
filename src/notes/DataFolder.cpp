/*
 * Prepares the private folder for the notes and keeps or replaces single files in it. Whatever is
 * written as bytes goes through writeAtomically, which logs a failure; linking and renaming are
 * used where copying bytes is needless or impossible.
 */
#include "notes/DataFolder.h"

#include "common/FileAccess.h"
#include "notes/NotesLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataFolder {
namespace {

// Uses lstat, so a symbolic link is judged as itself and gives false, as does a path that cannot
// be examined.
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
    if (!FileAccess::makePrivateFolders(path)) {
        qCWarning(lcStore) << "cannot create the data folder" << path;
        return;
    }
    // Also narrows a folder that already existed with wider permissions.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ensurePrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (!FileAccess::makePrivateFolders(QFileInfo(path).path()))
        return QCoreApplication::translate("DataFolder", "cannot make its parent folder");
    // An existing entry is no error yet: EEXIST falls through to the checks below, which decide
    // whether it can be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat status { };
    // stat follows a symbolic link, so the type, owner and mode checked below are those of its
    // target.
    if (::stat(name.constData(), &status) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return QCoreApplication::translate("DataFolder", "it is not a folder");
    if (status.st_uid != ::geteuid())
        return QCoreApplication::translate("DataFolder", "it belongs to another user");
    // A folder that is already 0700 is left alone; one with 0755, for example, is changed.
    if ((status.st_mode & 0777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return QCoreApplication::translate("DataFolder", "it cannot be made private: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

bool setAsideUnreadable(const QString& filePath, const QDateTime& now)
{
    const QFileInfo info(filePath);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too. With no
    // entry at all, nothing is in the way.
    if (!info.exists() && !info.isSymLink()) return true;
    const QString stamp
        = now.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base
        = info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-") + stamp);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString target = base + suffix;
    // The first name already taken leads to "-2" before the suffix, the next to "-3"; a dangling
    // link counts as taken.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QStringLiteral("-") + QString::number(n) + suffix;
    // A copy leaves the original in place. If reading or writing fails, the rename below is tried.
    if (const auto bytes = FileAccess::read(filePath)) {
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
        // link() fails on an existing name, so the link is made under a spare name, cleared of
        // leftovers first, and renamed over the copy. Both names then share one file: the copy
        // keeps its contents only while saves replace `filePath` instead of writing into it.
        const QByteArray linked = to + ".link";
        ::unlink(linked.constData());
        if (::link(from.constData(), linked.constData()) == 0) {
            if (::rename(linked.constData(), to.constData()) == 0) return true;
            ::unlink(linked.constData());
        }
    }
    const auto bytes = FileAccess::read(filePath);
    if (!bytes) {
        qCWarning(lcStore) << "cannot read" << filePath << "to copy it";
        return false;
    }
    return writeAtomically(copyPath, *bytes);
}

bool writeAtomically(const QString& filePath, const QByteArray& bytes, QString* error)
{
    // A local string lets the log give the reason even when the caller passes no `error`.
    QString reason;
    if (FileAccess::writePrivately(filePath, bytes, &reason)) return true;
    qCWarning(lcStore) << "cannot save" << filePath << reason;
    if (error) *error = reason;
    return false;
}

} // namespace DataFolder
