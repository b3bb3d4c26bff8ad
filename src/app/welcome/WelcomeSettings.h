#pragma once

#include "platform/AutostartEntry.h"

#include <QObject>

class Config;

// The two settings the tour's last page switches, as the cards see them.
// changed() tells the cards to read them again, whoever changed them.
class WelcomeSettings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool fadeWhenIdle() const = 0;
    virtual void setFadeWhenIdle(bool fade) = 0;
    virtual bool opensAtLogin() const = 0;
    virtual void setOpensAtLogin(bool open) = 0;

Q_SIGNALS:
    void changed();
};

// The settings file and the autostart entry. `program` is what the entry
// starts.
class StoredWelcomeSettings final : public WelcomeSettings {
    Q_OBJECT
public:
    StoredWelcomeSettings(
        Config& config, AutostartEntry autostart, QString program, QObject* parent = nullptr);

    bool fadeWhenIdle() const override;
    void setFadeWhenIdle(bool fade) override;
    bool opensAtLogin() const override;
    void setOpensAtLogin(bool open) override;

private:
    Config& m_config;
    AutostartEntry m_autostart;
    QString m_program;
};
