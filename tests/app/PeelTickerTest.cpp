/*
 * Follows timed notes from the moment a time is set until they peel, close into the trash and are
 * announced. Early tests run passes by hand, one per second of a fake clock; the later ones check
 * which pass the ticker books for itself. Urgency climbs from 0 to 1 over the time given, but over
 * no more than the last ten minutes and no less than one second.
 */
#include "app/PeelTicker.h"

#include "ShellFakes.h"
#include "note_window/peel/PeelAway.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Three untimed notes, named by their text, sit at panel indexes 0 to 2. Advancing the clock also
// runs work that has fallen due on it, such as the closing of a peeled note.
class PeelTickerTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override
    {
        shell = makeDelegate();
        shell->settings().setBool(Config::Key::HasSeenWelcome, true);
        for (const QString& text : { u"first"_s, u"second"_s, u"third"_s })
            shell->notes().createNote(text, false);
    }
    FakeNoteWindow* note(int i) const { return fake(shell->notes().panels().at(i)); }
    NoteModel& model(int i) const { return note(i)->model(); }
    // The clock moves before each pass, so the pass sees the second that has just ended.
    void tickFor(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            clock.advance(1);
            shell->peelTicker().peelTick();
        }
    }
    QStringList trashTitles() const
    {
        QStringList titles;
        // The first line of the text serves as the title, enough to tell the three notes apart.
        for (const auto& item : shell->notes().trash().items())
            titles.append(item.record.text.section(u'\n', 0, 0));
        return titles;
    }

    std::unique_ptr<AppDelegate> shell;
};

} // namespace

TEST_F(PeelTickerTest, TenMinuteTimerRisesThenPeelsIntoRecentlyDeletedAndIsAnnounced)
{
    note(1)->setPeelAway(clock.now().addSecs(600));
    EXPECT_EQ(model(1).peelUrgency(), 0.0);
    tickFor(300);
    // Half of the ten minutes has gone. The tolerance is one urgency step, since the value moves
    // in steps of 0.02.
    EXPECT_NEAR(model(1).peelUrgency(), 0.5, 0.02);
    // This brings the clock to 599 seconds, one short of the time; the next tick must be the one
    // that peels.
    tickFor(299);
    EXPECT_EQ(note(1)->peelAways, 0);
    tickFor(1);
    EXPECT_EQ(note(1)->peelAways, 1);
    EXPECT_FALSE(model(1).expiresAt()); // never a second peel of the same note
    // Peeling only starts the departure; the note leaves the panels and reaches the trash after
    // this delay.
    clock.advance(NotePeeler::kCloseDelay);
    ASSERT_EQ(shell->notes().panels().size(), 2);
    EXPECT_EQ(trashTitles(), QStringList { u"second"_s });
    EXPECT_FALSE(shell->notes().trash().items().first().record.expiresAt);
    ASSERT_EQ(notifications.sent.size(), 1U);
    EXPECT_EQ(notifications.sent[0].first, u"Note peeled away"_s);
    EXPECT_EQ(notifications.sent[0].second, PeelAway::peeledBody(u"second"_s));
}

TEST_F(PeelTickerTest, TwoNotesDueInOneTickBothPeelInPanelOrder)
{
    // The later panel gets its time first, so the order of the announcements cannot come from the
    // order in which times were set.
    note(2)->setPeelAway(clock.now().addSecs(2));
    note(0)->setPeelAway(clock.now().addMSecs(1500));
    tickFor(1);
    // After one second neither time has come; after two, both 1.5 s and 2 s have passed.
    EXPECT_EQ(note(0)->peelAways + note(2)->peelAways, 0);
    tickFor(1);
    EXPECT_EQ(note(0)->peelAways, 1);
    EXPECT_EQ(note(2)->peelAways, 1);
    EXPECT_EQ(note(1)->peelAways, 0);
    clock.advance(1);
    ASSERT_EQ(notifications.sent.size(), 2U);
    EXPECT_EQ(notifications.sent[0].second, PeelAway::peeledBody(u"first"_s));
    EXPECT_EQ(notifications.sent[1].second, PeelAway::peeledBody(u"third"_s));
}

TEST_F(PeelTickerTest, HiddenNoteFadesAndEmptyNoteIsDroppedButAnnounced)
{
    note(0)->visible = false;
    note(0)->setPeelAway(clock.now().addMSecs(500)); // under a second: window 1 s
    // Half of the one second window remains, so the urgency is already 0.5 before any tick.
    EXPECT_NEAR(model(0).peelUrgency(), 0.5, 1e-9);
    model(2).setContent(RichText());
    ASSERT_TRUE(model(2).isEmpty());
    note(2)->setPeelAway(clock.now().addSecs(-10)); // already past
    EXPECT_EQ(model(2).peelUrgency(), 1.0);
    tickFor(1);
    EXPECT_TRUE(note(0)->faded);
    clock.advance(NotePeeler::kCloseDelay);
    EXPECT_EQ(shell->notes().panels().size(), 1);
    // Both notes close, but the empty one is not kept in the trash, though it has its own
    // announcement.
    EXPECT_EQ(trashTitles(), QStringList { u"first"_s });
    EXPECT_EQ(notifications.sent.size(), 2U);
}

TEST_F(PeelTickerTest, KeepClearsAndTheTickResetsAStaleUrgencyOnce)
{
    note(0)->setPeelAway(clock.now().addSecs(60));
    tickFor(30);
    EXPECT_GT(model(0).peelUrgency(), 0.4);
    note(0)->setPeelAway(std::nullopt);
    EXPECT_FALSE(model(0).expiresAt());
    EXPECT_FALSE(model(0).expiryStart());
    EXPECT_EQ(model(0).peelUrgency(), 0.0);

    // Sets an urgency on a note with no time, a state the tick must clean up. The signal is
    // connected afterwards, so this change is not counted.
    model(1).setPeelUrgency(0.7);
    int announcements = 0;
    QObject::connect(&model(1), &NoteModel::aboutToChange, [&] { ++announcements; });
    tickFor(3);
    EXPECT_EQ(model(1).peelUrgency(), 0.0);
    // The first of the three ticks resets the value; the others find 0 and must not signal a
    // change again.
    EXPECT_EQ(announcements, 1);
}

TEST_F(PeelTickerTest, UntimedNotesAreNotTouched)
{
    int announcements = 0;
    for (int i = 0; i < 3; ++i)
        QObject::connect(&model(i), &NoteModel::aboutToChange, [&] { ++announcements; });
    shell->launch();
    // Nothing is due, so nothing is booked.
    EXPECT_FALSE(shell->peelTicker().isRunning());
    tickFor(10);
    // Even passes run by hand must leave untimed notes alone, as each signal would count as a
    // change to the note.
    EXPECT_EQ(announcements, 0);
}

// A pass is booked for the first moment a note's urgency moves a step or
// its time comes, never every second, and none while no note has a time.
TEST_F(PeelTickerTest, ThePassIsBookedForTheEarliestMomentSomethingIsDue)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        // Seconds from now; none: nothing booked.
        std::optional<double> after;
    };
    const Case cases[] = {
        { "no note has a time", [] {}, std::nullopt },
        // Two minutes: the urgency rises over 120 s, a 0.02 step per 2.4 s.
        { "in two minutes", [this] { note(0)->setPeelAway(clock.now().addSecs(120)); }, 2.4 },
        { "in two minutes and in an hour",
            [this] {
                // The note with the later time comes first in the panels, so taking the first
                // timed note instead of the earliest moment would fail here.
                note(0)->setPeelAway(clock.now().addSecs(3600));
                note(2)->setPeelAway(clock.now().addSecs(120));
            },
            2.4 },
        // Its urgency first moves 588 s before the time: waits are capped.
        { "in an hour", [this] { note(1)->setPeelAway(clock.now().addSecs(3600)); },
            PeelTicker::kLongestWaitSeconds },
        { "a time already past", [this] { note(1)->setPeelAway(clock.now().addSecs(-5)); }, 0.0 },
        { "an urgency left without a time", [this] { model(2).setPeelUrgency(0.4); }, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new shell for each case, so no time or urgency carries over. The lambdas reach
        // it through this and so see the new notes.
        SetUp();
        c.setUp();
        shell->peelTicker().start();
        const std::optional<QDateTime> next = shell->peelTicker().nextPass();
        EXPECT_EQ(shell->peelTicker().isRunning(), c.after.has_value());
        if (c.after) {
            ASSERT_TRUE(next);
            // Compared in whole milliseconds: 2.4 s becomes 2400, free of floating point error.
            EXPECT_EQ(clock.now().msecsTo(*next), std::llround(*c.after * 1000));
        } else {
            EXPECT_FALSE(next);
        }
    }
}

TEST_F(PeelTickerTest, ATimeSetOrClearedLaterBooksAnewAndThePeelComesOnTheDot)
{
    shell->peelTicker().start();
    ASSERT_FALSE(shell->peelTicker().isRunning());
    const QDateTime due = clock.now().addSecs(600);
    note(1)->setPeelAway(due);
    // Events run before the booking is read, so that a rebooking posted to the event loop has
    // taken place.
    QCoreApplication::processEvents();
    ASSERT_TRUE(shell->peelTicker().isRunning());
    // One step of 0.02 over 600 seconds is 12 seconds.
    EXPECT_EQ(clock.now().msecsTo(*shell->peelTicker().nextPass()), 12000);

    // Cleared: nothing left to book.
    note(1)->setPeelAway(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell->peelTicker().isRunning());

    // Set again, then driven by the clock alone: a pass per urgency step,
    // not one a second, and the peel at the time itself.
    note(1)->setPeelAway(due);
    QCoreApplication::processEvents();
    int passes = 0;
    // The limit of 100 passes ends the loop if the note never peels.
    while (note(1)->peelAways == 0 && shell->peelTicker().isRunning() && passes < 100) {
        const qint64 wait = clock.now().msecsTo(*shell->peelTicker().nextPass());
        // Each wait is about a full step of 12 s, except that the last may be shorter if it ends
        // exactly at the due time.
        EXPECT_TRUE(wait > 11000 || clock.now().addMSecs(wait) == due) << wait;
        clock.advance(double(wait) / 1000.0);
        ++passes;
    }
    EXPECT_EQ(note(1)->peelAways, 1);
    // The clock has moved only by booked waits, so equality shows the peel was neither early nor
    // late.
    EXPECT_EQ(clock.now(), due);
    // 600 s in steps of 12 s makes about 50 passes; the range leaves room for rounding but rules
    // out one pass a second.
    EXPECT_GE(passes, 45);
    EXPECT_LE(passes, 51);
    clock.advance(NotePeeler::kCloseDelay);
    QCoreApplication::processEvents();
    EXPECT_EQ(shell->notes().panels().size(), 2);
    EXPECT_FALSE(shell->peelTicker().isRunning());
}
