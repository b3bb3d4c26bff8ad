#pragma once

#include <QByteArray>
#include <QString>

// "Open at Login" on a Linux desktop: an XDG autostart entry for this
// program. The entry is ours alone, so it is either there (enabled) or not.
class AutostartEntry {
public:
    // $XDG_CONFIG_HOME/autostart/skylatch.desktop unless given.
    explicit AutostartEntry(QString filePath = {});

    static QString defaultPath();
    QString filePath() const { return m_path; }

    // The file exists and the desktop is not told to skip it.
    bool isEnabled() const;
    // Writes the entry for `program` (atomically) or removes it; false with
    // errorString() when the file system refused.
    bool setEnabled(bool enabled, const QString& program);
    QString errorString() const { return m_error; }

    // The entry's text; the program path is quoted for the Exec key, so
    // spaces, quotes and "%" in it stay one literal argument.
    static QByteArray contents(const QString& program);

private:
    QString m_path;
    QString m_error;
};
