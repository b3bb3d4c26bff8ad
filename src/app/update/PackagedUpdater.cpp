#include "app/update/PackagedUpdater.h"

#include "app/AppSettings.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcUpdate, "skylatch.update")
}

PackagedUpdater::PackagedUpdater(AppSettings& settings, QObject* parent)
    : Updater(parent),
      m_settings(settings),
      m_automaticChecks(settings.boolValue(SettingsKey::automaticChecks, true))
{ }

void PackagedUpdater::setAutomaticChecks(bool on)
{
    m_settings.setBool(SettingsKey::automaticChecks, on);
    m_automaticChecks = on;
    Q_EMIT automaticChecksChanged(on);
}

void PackagedUpdater::checkForUpdates()
{
    qCInfo(lcUpdate) << "updates come with the distribution's packages; nothing to check";
}
