#pragma once

#include "platform/AutostartEntry.h"
#include "platform/LoginItem.h"

// The login item as an XDG autostart entry, skylatch.desktop in
// $XDG_CONFIG_HOME/autostart: the same entry the welcome tour switches, so
// both read and write it one way.
class XdgAutostart final : public LoginItem {
public:
    // `directory` empty: $XDG_CONFIG_HOME/autostart. `executable` empty:
    // this program's own file.
    explicit XdgAutostart(QString directory = {}, QString executable = {});

    bool isEnabled() const override;
    bool setEnabled(bool enabled, QString* error) override;

    QString filePath() const { return m_entry.filePath(); }

private:
    AutostartEntry m_entry;
    QString m_executable;
};
