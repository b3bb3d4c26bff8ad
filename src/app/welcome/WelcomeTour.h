#pragma once

#include "app/welcome/WelcomeWindow.h"

#include <QObject>

#include <functional>
#include <memory>

class Config;
class WelcomeSettings;

// The welcome tour: shown at the first launch and from the tray menu. Each
// showing closes the open tour and starts a new one at its first page; the
// tour counts as seen from the moment it shows.
class WelcomeTour final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WelcomeTour)
public:
    // Makes a new window for each showing.
    using WindowFactory = std::function<std::unique_ptr<WelcomeWindow>(WelcomeTour&)>;

    WelcomeTour(WindowFactory makeWindow, Config& config, WelcomeSettings& settings,
        QObject* parent = nullptr);
    ~WelcomeTour() override;

    void show();
    // The last window shown; kept until the next showing replaces it.
    WelcomeWindow* window() const { return m_window.get(); }
    WelcomeSettings& settings() const { return m_settings; }

private:
    WindowFactory m_makeWindow;
    Config& m_config;
    WelcomeSettings& m_settings;
    std::unique_ptr<WelcomeWindow> m_window;
};
