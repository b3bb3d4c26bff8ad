#pragma once

#include "platform/LoginItem.h"

#include <QByteArray>
#include <QString>

// "Open at Login" on a Linux desktop: an XDG autostart entry for this
// program. The entry is ours alone, so it is either there (enabled) or not.
class AutostartEntry final : public LoginItem {
public:
    // `filePath` empty: $XDG_CONFIG_HOME/autostart/skylatch.desktop.
    // `program` empty: this program's own file.
    explicit AutostartEntry(QString filePath = {}, QString program = {});

    static QString defaultPath();
    QString filePath() const { return m_path; }

    // The file exists and the desktop is not told to skip it.
    bool isEnabled() const override;
    // Writes the entry (atomically) or removes it; false with `error` set
    // when the file system refused.
    bool setEnabled(bool enabled, QString* error) override;

    // The entry's text; the program path is quoted for the Exec key, so
    // spaces, quotes and "%" in it stay one literal argument.
    static QByteArray contents(const QString& program);

private:
    QString m_path;
    QString m_program;
};
