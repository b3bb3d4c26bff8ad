/*
 * Checks that failing saves lead to one desktop notification, and only once they have gone on for
 * thirty seconds. Each test reports save results through saveFinished and moves a fake clock, so
 * the wait takes no real time; a recorder keeps what would have been shown. A successful save ends
 * both the run of failures and the wait.
 */
#include "app/SaveFailureNotice.h"

#include "platform/DesktopNotifications.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class RecordingNotifications final : public DesktopNotifications {
public:
    void notify(const QString& summary, const QString& body) override
    {
        shown.append(summary);
        bodies.append(body);
    }
    QStringList shown;
    QStringList bodies;
};

class SaveFailureNoticeTest : public ::testing::Test {
protected:
    // Declared before the notice, which takes both in its initializer and so needs them built
    // first.
    FakeClock clock;
    RecordingNotifications notifications;
    SaveFailureNotice notice { clock, &notifications,
        u"/home/ann/.local/share/Skylatch/notes.json"_s };
};

} // namespace

TEST_F(SaveFailureNoticeTest, TellsOnceAfterThirtySecondsOfFailures)
{
    notice.saveFinished(false, u"Permission denied"_s);
    clock.advance(10);
    // Replaces the reason but doesn't restart the wait: 10 + 19.9 = 29.9 seconds after the first
    // failure is still silent, and 0.1 more reaches 30.
    notice.saveFinished(false, u"No space left on device"_s);
    clock.advance(19.9);
    EXPECT_TRUE(notifications.shown.isEmpty());
    clock.advance(0.1);
    // The file, the last reason and what to do in the body, never in the summary.
    EXPECT_EQ(notifications.shown, QStringList { u"Skylatch can't save your notes"_s });
    EXPECT_EQ(notifications.bodies,
        QStringList { u"Writing /home/ann/.local/share/Skylatch/notes.json failed: No space left "
                      u"on device. Make sure it is a file you can write (not a folder) and the "
                      u"disk has room; Skylatch keeps your notes open and saves again at your "
                      u"next change. Until then, don't quit Skylatch."_s });

    // Still failing: nothing more.
    notice.saveFinished(false, u"No space left on device"_s);
    clock.advance(120);
    EXPECT_EQ(notifications.shown.size(), 1);

    // Only after a save went through does a new run of failures tell again.
    notice.saveFinished(true, {});
    notice.saveFinished(false, u"Permission denied"_s);
    clock.advance(30);
    EXPECT_EQ(notifications.shown.size(), 2);
}

TEST_F(SaveFailureNoticeTest, ASaveThatWorksWithinThirtySecondsSaysNothing)
{
    notice.saveFinished(false, u"Permission denied"_s);
    clock.advance(29);
    notice.saveFinished(true, {});
    clock.advance(60);
    EXPECT_TRUE(notifications.shown.isEmpty());
    // The success cancels the timer itself; nothing is left to fire later.
    EXPECT_EQ(clock.pendingCount(), 0);
}
