#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcAutostart, "skylatch.autostart")

namespace {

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

AutostartEntry::AutostartEntry(QString filePath)
    : m_path(filePath.isEmpty() ? defaultPath() : std::move(filePath))
{ }

QString AutostartEntry::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/skylatch.desktop");
}

bool AutostartEntry::isEnabled() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Desktops turn an entry off with one of these two keys.
    const QByteArray text = file.read(64 * 1024);
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

bool AutostartEntry::setEnabled(bool enabled, const QString& program)
{
    m_error.clear();
    if (!enabled) {
        QFile file(m_path);
        if (!file.exists() || file.remove()) return true;
        m_error = file.errorString();
        qCWarning(lcAutostart) << "cannot remove the autostart entry" << m_path << m_error;
        return false;
    }
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        m_error = QStringLiteral("cannot create the folder");
        qCWarning(lcAutostart) << "cannot create the autostart folder for" << m_path;
        return false;
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents(program)) < 0 || !file.commit()) {
        m_error = file.errorString();
        qCWarning(lcAutostart) << "cannot write the autostart entry" << m_path << m_error;
        return false;
    }
    return true;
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
