#pragma once

#include "app/update/Updater.h"

class Config;

// On Linux, updates come with the distribution's packages: no check can
// ever start and nothing reaches the network. The automatic-check setting
// is still kept, so the menu shows what the user chose.
class PackagedUpdater final : public Updater {
    Q_OBJECT
public:
    explicit PackagedUpdater(Config& settings, QObject* parent = nullptr);

    bool canCheck() const override { return false; }
    bool automaticChecks() const override { return m_automaticChecks; }
    void setAutomaticChecks(bool on) override;
    void checkForUpdates() override;

private:
    Config& m_settings;
    bool m_automaticChecks;
};
