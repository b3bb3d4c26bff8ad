#pragma once

#include "platform/LoginItem.h"

// An XDG autostart desktop file, skylatch.desktop in
// $XDG_CONFIG_HOME/autostart. Present and not Hidden=true means enabled.
class XdgAutostart final : public LoginItem {
public:
    // `directory` empty: $XDG_CONFIG_HOME/autostart. `executable` empty:
    // this program's own file.
    explicit XdgAutostart(QString directory = {}, QString executable = {});

    bool isEnabled() const override;
    bool setEnabled(bool enabled, QString* error) override;

    QString filePath() const;
    // The file's text for `executable`, its path quoted as the desktop-entry
    // format asks so a path with spaces or quotes starts the right program.
    static QByteArray fileContents(const QString& executable);

private:
    QString m_directory;
    QString m_executable;
};
