#include "platform/XdgAutostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString quotedExec(const QString& path)
{
    // Inside double quotes the format reserves ", `, $ and \; each takes a
    // backslash. The Exec value then escapes every backslash once more.
    QString quoted;
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

} // namespace

XdgAutostart::XdgAutostart(QString directory, QString executable)
    : m_directory(std::move(directory)), m_executable(std::move(executable))
{
    if (m_directory.isEmpty())
        m_directory = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/autostart");
}

QString XdgAutostart::filePath() const
{
    return m_directory + QStringLiteral("/skylatch.desktop");
}

QByteArray XdgAutostart::fileContents(const QString& executable)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Skylatch\n"
                                  "Exec=%1\n"
                                  "X-GNOME-Autostart-enabled=true\n")
                       .arg(quotedExec(executable));
    // No line break may sneak into the Exec line from a path.
    return text.toUtf8();
}

bool XdgAutostart::isEnabled() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    bool inEntry = false;
    // A desktop file is small; more than this is not ours to read.
    const QByteArray bytes = file.read(64 * 1024);
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        if (line.left(eq).trimmed() == "Hidden" && line.mid(eq + 1).trimmed() == "true")
            return false;
    }
    return true;
}

bool XdgAutostart::setEnabled(bool enabled, QString* error)
{
    const QString path = filePath();
    if (!enabled) {
        QFile file(path);
        if (!file.exists() || file.remove()) return true;
        if (error) *error = file.errorString();
        return false;
    }
    if (!QDir().mkpath(m_directory)) {
        if (error)
            *error
                = QCoreApplication::translate("XdgAutostart", "cannot create %1").arg(m_directory);
        return false;
    }
    const QString executable
        = m_executable.isEmpty() ? QCoreApplication::applicationFilePath() : m_executable;
    if (executable.contains(u'\n') || executable.contains(u'\r')) {
        if (error)
            *error = QCoreApplication::translate(
                "XdgAutostart", "the program's path holds a line break");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    const QByteArray contents = fileContents(executable);
    if (file.write(contents) != contents.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
