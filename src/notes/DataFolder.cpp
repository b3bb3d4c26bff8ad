#include "notes/DataFolder.h"

#include "notes/NotesLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>

#include <cstdio>
#include <unistd.h>

namespace DataFolder {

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

bool setAsideUnreadable(const QString& filePath, const QDateTime& now)
{
    const QFileInfo info(filePath);
    if (!info.exists()) return true;
    const QString stamp
        = now.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base
        = info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-") + stamp);
    QString target = base + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QStringLiteral("-") + QString::number(n) + QStringLiteral(".json");
    if (QFile::copy(filePath, target) || QFile::rename(filePath, target)) {
        qCWarning(lcStore) << "kept the unreadable" << filePath << "aside as" << target;
        return true;
    }
    qCWarning(lcStore) << "cannot keep" << filePath << "aside as" << target;
    return false;
}

bool keepCopy(const QString& filePath, const QString& copyPath)
{
    const QByteArray from = QFile::encodeName(filePath);
    const QByteArray to = QFile::encodeName(copyPath);
    const QByteArray linked = to + ".link";
    ::unlink(linked.constData());
    if (::link(from.constData(), linked.constData()) == 0) {
        if (::rename(linked.constData(), to.constData()) == 0) return true;
        ::unlink(linked.constData());
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "cannot read" << filePath << file.errorString();
        return false;
    }
    return writeAtomically(copyPath, file.readAll());
}

bool writeAtomically(const QString& filePath, const QByteArray& bytes)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore) << "cannot save" << filePath << file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        qCWarning(lcStore) << "cannot save" << filePath << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qCWarning(lcStore) << "cannot save" << filePath << file.errorString();
        return false;
    }
    return true;
}

} // namespace DataFolder
