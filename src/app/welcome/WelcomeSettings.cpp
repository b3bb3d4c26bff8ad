#include "app/welcome/WelcomeSettings.h"

#include "app/Config.h"

StoredWelcomeSettings::StoredWelcomeSettings(
    Config& config, AutostartEntry autostart, QString program, QObject* parent)
    : WelcomeSettings(parent),
      m_config(config),
      m_autostart(std::move(autostart)),
      m_program(std::move(program))
{ }

bool StoredWelcomeSettings::fadeWhenIdle() const
{
    return m_config.boolValue(Config::Key::FadeWhenIdle);
}

void StoredWelcomeSettings::setFadeWhenIdle(bool fade)
{
    m_config.setBool(Config::Key::FadeWhenIdle, fade);
    Q_EMIT changed();
}

bool StoredWelcomeSettings::opensAtLogin() const
{
    return m_autostart.isEnabled();
}

void StoredWelcomeSettings::setOpensAtLogin(bool open)
{
    // A refused write is logged by the entry; changed() puts the switch
    // back to what the file says.
    m_autostart.setEnabled(open, m_program);
    Q_EMIT changed();
}
