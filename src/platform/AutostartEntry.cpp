#include "platform/AutostartEntry.h"

#include "common/FileAccess.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {

// An autostart entry is a few lines; a larger file is not ours.
constexpr qint64 kMaxEntryBytes = 64 * 1024;

// Quoted as one argument, then escaped as a desktop-entry string value.
QString execArgument(const QString& program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    quoted.replace(u'%', u"%%"_qs);
    quoted.replace(u'\\', u"\\\\"_qs);
    // A line break would end the key; nothing the Exec key can hold stands for it.
    quoted.replace(u'\n', u' ');
    quoted.replace(u'\r', u' ');
    return quoted;
}

} // namespace

AutostartEntry::AutostartEntry(QString filePath, QString program)
    : m_path(filePath.isEmpty() ? defaultPath() : std::move(filePath)),
      m_program(std::move(program))
{ }

QString AutostartEntry::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/skylatch.desktop");
}

bool AutostartEntry::isEnabled() const
{
    // Bounded and never blocking: a FIFO or a device in its place is no entry.
    const std::optional<QByteArray> text = FileAccess::read(m_path, kMaxEntryBytes);
    if (!text) return false;
    // Desktops turn an entry off with one of these two keys.
    for (const QByteArray& raw : text->split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

bool AutostartEntry::setEnabled(bool enabled, QString* error)
{
    QString failure;
    if (!enabled) {
        QFile file(m_path);
        if (!file.exists() || file.remove()) return true;
        failure = file.errorString();
        qCWarning(lcAutostart) << "cannot remove the autostart entry" << m_path << failure;
    } else {
        // Private, whatever the umask: anyone who could write it would choose
        // what runs at the next login.
        const QString program
            = m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
        if (FileAccess::writePrivately(m_path, contents(program), &failure)) return true;
        qCWarning(lcAutostart) << "cannot write the autostart entry" << m_path << failure;
    }
    if (error) *error = failure;
    return false;
}

QByteArray AutostartEntry::contents(const QString& program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Skylatch\n"
                          "Exec=%1\n"
                          "Icon=skylatch\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(program))
        .toUtf8();
}
