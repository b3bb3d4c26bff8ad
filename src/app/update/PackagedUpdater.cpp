/*
 * Keeps the automatic-check setting in Config and in a member, and answers a request to check with
 * a log line alone.
 */
#include "app/update/PackagedUpdater.h"

#include "app/Config.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcUpdate, "skylatch.update")
}

PackagedUpdater::PackagedUpdater(Config& settings, QObject* parent)
    : Updater(parent),
      m_settings(settings),
      m_automaticChecks(settings.boolValue(Config::Key::AutomaticChecks))
{ }

void PackagedUpdater::setAutomaticChecks(bool on)
{
    m_settings.setBool(Config::Key::AutomaticChecks, on);
    m_automaticChecks = on;
    // Comes last: TrayIcon's refresh() reads automaticChecks() back in response.
    Q_EMIT automaticChecksChanged(on);
}

void PackagedUpdater::checkForUpdates()
{
    qCInfo(lcUpdate) << "updates come with the distribution's packages; nothing to check";
}
