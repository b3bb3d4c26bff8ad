/*
 * Checks that this updater refuses to check for updates yet still stores, announces and reloads
 * the automatic check setting.
 */
#include "app/update/PackagedUpdater.h"

#include "app/Config.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {

TEST(PackagedUpdaterTest, NeverChecksAndKeepsTheAutomaticCheckSetting)
{
    TemporaryDirectory dir;
    const QString ini = dir.filePath(u"settings.ini"_qs);
    {
        // This Config ends with the block, so the one opened afterwards has to get the value from
        // the ini file.
        Config settings(ini);
        PackagedUpdater updater(settings);
        EXPECT_FALSE(updater.canCheck());
        EXPECT_TRUE(updater.automaticChecks()); // until the user says otherwise
        std::vector<bool> announced;
        QObject::connect(&updater, &Updater::automaticChecksChanged, &updater,
            [&](bool on) { announced.push_back(on); });
        updater.setAutomaticChecks(false);
        EXPECT_FALSE(updater.automaticChecks());
        EXPECT_EQ(announced, std::vector<bool> { false });
        updater.checkForUpdates();
        EXPECT_FALSE(updater.canCheck());
    }
    // The next start reads the choice back.
    Config settings(ini);
    EXPECT_FALSE(PackagedUpdater(settings).automaticChecks());
    // Written through Config, not the updater, to show that a new updater takes its value from the
    // settings.
    settings.setBool(Config::Key::AutomaticChecks, true);
    EXPECT_TRUE(PackagedUpdater(settings).automaticChecks());
}

} // namespace
