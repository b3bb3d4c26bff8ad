#include "app/welcome/WelcomeTour.h"

#include "app/Config.h"

WelcomeTour::WelcomeTour(
    WindowFactory makeWindow, Config& config, WelcomeSettings& settings, QObject* parent)
    : QObject(parent), m_makeWindow(std::move(makeWindow)), m_config(config), m_settings(settings)
{ }

WelcomeTour::~WelcomeTour() = default;

void WelcomeTour::show()
{
    if (m_window) m_window->close();
    // The old window goes before the new one is made: never two tours.
    m_window.reset();
    if (m_makeWindow) m_window = m_makeWindow(*this);
    m_config.setBool(Config::Key::HasSeenWelcome, true);
    if (m_window) m_window->present();
}
