/*
 * Covers the timer that makes a note peel away: how urgency grows towards the set time, what a
 * tick should do and when the next tick is needed. Setting a time stores it with its start and
 * writes the first urgency into the note; tick() then compares that stored value with the one due
 * now and returns a step without applying it. The remaining tests cover loading, the preset times
 * and the texts shown to the user. The current time is passed in as an argument, so nothing here
 * waits, and tests that depend on local time set their own zone.
 */
#include "note_window/peel/PeelAway.h"

#include "notes/NoteModel.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The note is a QObject and cannot be copied or moved. Returning it straight from the constructor
// call builds it in the caller's variable.
NoteModel makeNote()
{
    return NoteModel(QUuid::createUuid(), RichText(u"text"_s), 0, QString(), QRectF(), false,
        std::nullopt, true);
}

const QDateTime kStart(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

// Local time zone for one test; the previous one comes back after it.
class LocalZone {
public:
    explicit LocalZone(const char* tz)
    {
        // Copies the old value before qputenv() runs, because the pointer from getenv() may no
        // longer be valid after the environment changes.
        if (const char* old = std::getenv("TZ")) m_old = old;
        qputenv("TZ", tz);
        // Makes the C library read TZ again; changing the variable alone need not affect local
        // time conversions.
        tzset();
    }
    ~LocalZone()
    {
        if (m_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        // Needed here as well, or the zone of the test could stay in force for the tests that
        // follow.
        tzset();
    }

private:
    QByteArray m_old;
};

} // namespace

TEST(PeelAwayTest, UrgencyRisesOverTheLastTenMinutesAtMost)
{
    struct Case {
        const char* name;
        double timerSeconds; // from the time it was set
        double elapsed;
        double expected;
    };
    // Urgency is 1 minus the time left divided by the window, held between 0 and 1. The window is
    // the length of the timer, but at most 600 s and at least 1 s. One hour after 3300 s has 300 s
    // left, giving 1 - 300/600 = 0.5. The half-second timer has 0.25 s left of a 1 s window,
    // giving 0.75.
    const Case cases[] = {
        { "ten-minute timer when set", 600, 0, 0.0 },
        { "ten-minute timer after five minutes", 600, 300, 0.5 },
        { "ten-minute timer at the time", 600, 600, 1.0 },
        { "ten-minute timer past the time", 600, 700, 1.0 },
        { "one-hour timer after fifty minutes", 3600, 3000, 0.0 },
        { "one-hour timer after fifty-five minutes", 3600, 3300, 0.5 },
        { "two-minute timer halfway", 120, 60, 0.5 },
        { "time less than a second ahead, half a second on", 0.5, 0.25, 0.75 },
        { "time already past when set", -30, 0, 1.0 },
    };
    for (const Case& c : cases) {
        NoteModel note = makeNote();
        // Goes through milliseconds because addSecs() takes whole seconds and would lose the
        // half-second timer.
        PeelAway::setTime(note, kStart.addMSecs(qint64(c.timerSeconds * 1000)), kStart);
        EXPECT_NEAR(
            PeelAway::urgency(note, kStart.addMSecs(qint64(c.elapsed * 1000))), c.expected, 1e-9)
            << c.name;
    }
}

TEST(PeelAwayTest, SettingWritesTheUrgencyOnceAndKeepingClearsEverything)
{
    NoteModel note = makeNote();
    int announcements = 0;
    QObject::connect(&note, &NoteModel::aboutToChange, [&] { ++announcements; });
    // A time in the past gives urgency 1 at once, so both the time and the urgency change.
    PeelAway::setTime(note, kStart.addSecs(-5), kStart);
    EXPECT_EQ(note.expiresAt(), kStart.addSecs(-5));
    EXPECT_EQ(note.expiryStart(), kStart);
    EXPECT_EQ(note.peelUrgency(), 1.0);
    EXPECT_EQ(announcements, 2); // the time and the urgency

    // Setting the same time again restarts the window.
    PeelAway::setTime(note, kStart.addSecs(600), kStart.addSecs(100));
    EXPECT_EQ(note.expiryStart(), kStart.addSecs(100));
    // The new window runs from 100 s to 600 s and begins at 0. Counted from the old start it would
    // already be 100/600, about 0.17.
    EXPECT_NEAR(note.peelUrgency(), 0.0, 1e-9);

    // No time means the note is kept: time, start and urgency are all reset in one call.
    PeelAway::setTime(note, std::nullopt, kStart.addSecs(200));
    EXPECT_FALSE(note.expiresAt());
    EXPECT_FALSE(note.expiryStart());
    EXPECT_EQ(note.peelUrgency(), 0.0);
}

TEST(PeelAwayTest, TickWritesOnlyWhatMoved)
{
    using PeelAway::TickStep;
    NoteModel idle = makeNote();
    EXPECT_EQ(PeelAway::tick(idle, kStart).step, TickStep::Nothing);
    idle.setPeelUrgency(0.3);
    // Without a time the urgency should be 0, so a leftover value is a reason to act.
    EXPECT_EQ(PeelAway::tick(idle, kStart).step, TickStep::ResetUrgency);

    NoteModel timed = makeNote();
    PeelAway::setTime(timed, kStart.addSecs(600), kStart);
    // One second moves a ten-minute urgency by 1/600: below the threshold.
    EXPECT_EQ(PeelAway::tick(timed, kStart.addSecs(1)).step, TickStep::Nothing);
    // 11/600 is about 0.018 and 13/600 about 0.022; the step that counts as movement is 0.02,
    // reached after 12 s.
    EXPECT_EQ(PeelAway::tick(timed, kStart.addSecs(11)).step, TickStep::Nothing);
    const auto moved = PeelAway::tick(timed, kStart.addSecs(13));
    EXPECT_EQ(moved.step, TickStep::WriteUrgency);
    EXPECT_NEAR(moved.urgency, 13.0 / 600.0, 1e-9);
    // The note still stores 0, since the write two lines up was only proposed. The difference is
    // therefore 599/600 and not the small change since the last call.
    EXPECT_EQ(PeelAway::tick(timed, kStart.addSecs(599)).step, TickStep::WriteUrgency);
    // The set time itself already counts as reached.
    EXPECT_EQ(PeelAway::tick(timed, kStart.addSecs(600)).step, TickStep::Peel);
    EXPECT_EQ(PeelAway::tick(timed, kStart.addSecs(601)).step, TickStep::Peel);
}

// The next tick is exactly the first moment tick() has something to do:
// a millisecond before it nothing, at it a step.
TEST(PeelAwayTest, NextTickIsTheFirstMomentTheTickActs)
{
    struct Case {
        const char* name;
        void (*setUp)(NoteModel&);
        // Milliseconds after kStart; none: nothing is ever due.
        std::optional<qint64> due;
    };
    // A ten-minute timer moves by 0.02 after 12 s. Two hours stay at 0 for 6600 s and need 12 s
    // more, 6612 s in all, which is 7200 - 588. A time already past gives now, not the past
    // moment.
    const Case cases[] = {
        { "no time, at rest", [](NoteModel&) {}, std::nullopt },
        { "no time, an urgency left", [](NoteModel& n) { n.setPeelUrgency(0.3); }, 0 },
        { "ten minutes, just set",
            [](NoteModel& n) { PeelAway::setTime(n, kStart.addSecs(600), kStart); }, 12000 },
        { "two hours: the rise starts ten minutes before",
            [](NoteModel& n) { PeelAway::setTime(n, kStart.addSecs(7200), kStart); },
            (7200 - 588) * 1000 },
        { "the urgency within a step of 1",
            [](NoteModel& n) {
                // At kStart 597 of 600 s have gone, so the urgency due is 0.995. From the stored
                // 0.99 another 0.02 would exceed 1, which leaves the peel at 3 s as the next
                // event. The urgency is set second because setTime() writes it too.
                PeelAway::setTime(n, kStart.addSecs(3), kStart.addSecs(-597));
                n.setPeelUrgency(0.99);
            },
            3000 },
        { "a time past", [](NoteModel& n) { PeelAway::setTime(n, kStart.addSecs(-1), kStart); },
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoteModel note = makeNote();
        c.setUp(note);
        const std::optional<QDateTime> next = PeelAway::nextTick(note, kStart);
        // Stops the test on a mismatch, before either optional is read below.
        ASSERT_EQ(next.has_value(), c.due.has_value());
        if (!next) continue;
        EXPECT_EQ(kStart.msecsTo(*next), *c.due);
        EXPECT_NE(PeelAway::tick(note, *next).step, PeelAway::TickStep::Nothing);
        if (*next > kStart) {
            // Skipped when the tick is due at once, since there is no earlier moment to try from
            // kStart on.
            EXPECT_EQ(PeelAway::tick(note, next->addMSecs(-1)).step, PeelAway::TickStep::Nothing);
        }
    }
    // Without a start nothing moves before the last second: woken then.
    NoteModel unstarted = makeNote();
    // Writes the time directly, not through PeelAway::setTime(), so no start is given with it.
    unstarted.setExpiresAt(kStart.addSecs(90));
    EXPECT_EQ(PeelAway::nextTick(unstarted, kStart), kStart.addSecs(89));
    EXPECT_EQ(PeelAway::tick(unstarted, kStart.addMSecs(88999)).step, PeelAway::TickStep::Nothing);
    EXPECT_EQ(PeelAway::tick(unstarted, kStart.addSecs(90)).step, PeelAway::TickStep::Peel);
}

TEST(PeelAwayTest, LoadedTimeRestartsItsWindowAtLoading)
{
    NoteRecord record = makeNote().record();
    record.expiresAt = StoredDate(kStart.addSecs(120));
    // Loading takes the start from this clock. The stored time is 120 s ahead, so the window is
    // 120 s long and half used after 60 s.
    FakeClock clock(kStart);
    const NoteModel loaded(record, clock);
    EXPECT_EQ(PeelAway::urgency(loaded, kStart), 0.0);
    EXPECT_NEAR(PeelAway::urgency(loaded, kStart.addSecs(60)), 0.5, 1e-9);
    // Past while the program was not running: peels at the first tick.
    EXPECT_EQ(PeelAway::tick(loaded, kStart.addSecs(121)).step, PeelAway::TickStep::Peel);
}

TEST(PeelAwayTest, PresetsInOrderWithTheirDates)
{
    const auto presets = PeelAway::presets();
    // Must hold before the entries are indexed. The date of the third preset depends on the local
    // zone and is covered by the next test.
    ASSERT_EQ(presets.size(), 3);
    EXPECT_EQ(presets[0].title, u"In 10 Minutes"_s);
    EXPECT_EQ(presets[1].title, u"In 1 Hour"_s);
    EXPECT_EQ(presets[2].title, u"Tomorrow at 9:00"_s);
    EXPECT_EQ(presets[0].date(kStart), kStart.addSecs(600));
    EXPECT_EQ(presets[1].date(kStart), kStart.addSecs(3600));
}

TEST(PeelAwayTest, TomorrowAtNineIsWallClockNineAlsoWhenTheClocksChange)
{
    struct Case {
        const char* name;
        const char* tz;
        QDate today;
        QTime now;
        QDate day;
        QTime time;
    };
    // Europe/Berlin springs forward on 29 March 2026 and falls back on
    // 25 October; nine elapsed hours after midnight would read 10:00 and
    // 08:00 there. The last zone skips 09:00-10:00 on the day it changes.
    const Case cases[] = {
        { "ordinary day", "Europe/Berlin", QDate(2026, 6, 10), QTime(14, 30), QDate(2026, 6, 11),
            QTime(9, 0) },
        { "clocks go forward", "Europe/Berlin", QDate(2026, 3, 28), QTime(22, 0),
            QDate(2026, 3, 29), QTime(9, 0) },
        { "clocks go back", "Europe/Berlin", QDate(2026, 10, 24), QTime(8, 0), QDate(2026, 10, 25),
            QTime(9, 0) },
        { "just before midnight", "Europe/Berlin", QDate(2026, 12, 31), QTime(23, 59),
            QDate(2027, 1, 1), QTime(9, 0) },
        { "09:00 skipped that morning", "XST-1XDT,M3.5.0/9,M10.5.0/3", QDate(2026, 3, 28),
            QTime(12, 0), QDate(2026, 3, 29), QTime(10, 0) },
    };
    for (const Case& c : cases) {
        // Has to exist before the local times below are built, and is undone at the end of each
        // pass.
        const LocalZone zone(c.tz);
        const QDateTime now(c.today, c.now, Qt::LocalTime);
        // The moment is handed over in UTC, so the function itself must find the local date. At
        // 23:00 UTC on 28 March, Berlin is already on the next day.
        const QDateTime nine = PeelAway::tomorrowAtNine(now.toUTC()).toLocalTime();
        EXPECT_EQ(nine.date(), c.day) << c.name;
        EXPECT_EQ(nine.time(), c.time) << c.name;
    }
}

TEST(PeelAwayTest, RelativeText)
{
    // Fixes the zone so that wording tied to calendar days is the same on every machine.
    const LocalZone zone("UTC");
    struct Case {
        qint64 seconds;
        const char* text;
    };
    // Units are cut off, not rounded: 599 s reads as 9 minutes and 2 h 10 min as 2 hours. From
    // 12:00, 21 hours lead into the next day but still read as hours, while 30 hours become
    // "tomorrow".
    const Case cases[] = {
        { 0, "now" },
        { 1, "in 1 second" },
        { 45, "in 45 seconds" },
        { 60, "in 1 minute" },
        { 9 * 60 + 59, "in 9 minutes" },
        { 3600, "in 1 hour" },
        { 2 * 3600 + 600, "in 2 hours" },
        { 21 * 3600, "in 21 hours" }, // under a day: hours
        { 30 * 3600, "tomorrow" },
        { 3 * 86400, "in 3 days" },
        { 14 * 86400, "in 2 weeks" },
        { -120, "2 minutes ago" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            PeelAway::relativeText(kStart.addSecs(c.seconds), kStart), QString::fromUtf8(c.text))
            << c.seconds;
    EXPECT_EQ(PeelAway::peelsAwayTitle(kStart.addSecs(540), kStart), u"Peels away in 9 minutes"_s);
}

TEST(PeelAwayTest, NotificationTexts)
{
    EXPECT_EQ(PeelAway::peeledSummary(), u"Note peeled away"_s);
    // The title is set between curly quotes. Adjacent literals join into one string, so the body
    // has no line break.
    EXPECT_EQ(PeelAway::peeledBody(u"Groceries"_s),
        u"\u201cGroceries\u201d is in Recently Deleted in the Skylatch menu, if you still need "
        u"it."_s);
}
