/*
 * Drives a peeler with a fake clock and records its signals as text, in the order they arrive.
 * Each test prepares the note, calls peelAway() as the window would and then advances the clock to
 * let the delayed signals fire. A visible note gets a peel-off object and an animation of 950 ms,
 * a hidden one a fade of 400 ms. Both end with the peeled signal, which carries the title to
 * announce.
 */
#include "note_window/peel/NotePeeler.h"

#include "note_window/peel/PeelAway.h"
#include "notes/NoteModel.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A note window as the peeler sees it, recording what it was asked in order.
class NotePeelerTest : public ::testing::Test {
protected:
    // Connects the handlers before a test can start a peel, so the first signal is recorded too.
    NotePeelerTest()
    {
        peeler = std::make_unique<NotePeeler>(note, clock);
        QObject::connect(peeler.get(), &NotePeeler::followShapeChanged,
            [this](bool on) { events.push_back(on ? u"shape on"_s : u"shape off"_s); });
        QObject::connect(peeler.get(), &NotePeeler::fadeOutRequested,
            [this](double seconds) { events.push_back(u"fade %1"_s.arg(seconds)); });
        // Reads the clock while the signal is being handled, so the text holds the moment of the
        // signal and not the end of the advance() call.
        QObject::connect(peeler.get(), &NotePeeler::peeled, [this](const QString& title) {
            events.push_back(u"peeled at %1: "_s.arg(elapsed()) + title);
        });
    }

    // As the note window does: a picture of the page only when asked for.
    void peelAway()
    {
        // Stays empty when the peeler wants no picture, and is passed on like that.
        std::optional<PageSnapshot> snapshot;
        if (peeler->wantsSnapshot(visible)) {
            ++snapshots;
            snapshot
                = PageSnapshot { QImage(10, 10, QImage::Format_ARGB32), QRectF(8, 40, 200, 150) };
        }
        peeler->peelAway(visible, snapshot);
    }

    qint64 elapsed() const { return start.msecsTo(clock.now()); }

    // Has to be declared before clock, which is initialised from it.
    const QDateTime start { QDate(2026, 1, 1), QTime(12, 0), Qt::UTC };
    FakeClock clock { start };
    NoteModel note { QUuid::createUuid(), RichText(u"Groceries\nmilk"_s), 3, QString(), QRectF(),
        false, std::nullopt, true };
    bool visible = true;
    int snapshots = 0;
    std::vector<QString> events;
    // Declared last and so destroyed first, while the note, the clock and the event list still
    // exist.
    std::unique_ptr<NotePeeler> peeler;
};

} // namespace

TEST_F(NotePeelerTest, VisibleNoteCurlsOffThenClosesAndIsAnnounced)
{
    PeelAway::setTime(note, start.addSecs(600), start.addSecs(-300));
    // Comes after setTime(), which writes an urgency of its own and would replace this one.
    note.setPeelUrgency(0.5);
    peelAway();
    ASSERT_TRUE(note.peelOff());
    EXPECT_FALSE(note.expiresAt());
    EXPECT_FALSE(note.expiryStart());
    EXPECT_EQ(note.peelUrgency(), 0.0);
    EXPECT_DOUBLE_EQ(note.peelOff()->startCurl, 42.0); // 22 + 40 x the urgency before
    EXPECT_EQ(note.peelOff()->colorIndex, 3);
    EXPECT_FALSE(note.peelOff()->image.isNull());
    EXPECT_EQ(note.peelOff()->frame, QRectF(8, 40, 200, 150));
    EXPECT_TRUE(note.peelOff()->title.isEmpty()); // no custom title

    // A second tick while it runs starts nothing.
    peelAway();
    // Still 1 because wantsSnapshot() refused the second call; the event list below likewise holds
    // a single "shape on".
    EXPECT_EQ(snapshots, 1);
    clock.advance(0.94);
    EXPECT_EQ(events, std::vector<QString>({ u"shape on"_s }));
    clock.advance(0.01);
    // The two steps add up to 950 ms. The shape is released before the note is announced.
    EXPECT_EQ(events,
        std::vector<QString>({ u"shape on"_s, u"shape off"_s, u"peeled at 950: Groceries"_s }));
}

TEST_F(NotePeelerTest, HiddenNoteFadesWithoutTheAnimation)
{
    visible = false;
    PeelAway::setTime(note, start, start);
    peelAway();
    // No peel-off is made for a hidden note, yet its time is cleared just the same.
    EXPECT_FALSE(note.peelOff());
    EXPECT_FALSE(note.expiresAt());
    EXPECT_EQ(snapshots, 0);
    clock.advance(0.39);
    EXPECT_EQ(events, std::vector<QString>({ u"fade 0.4"_s }));
    clock.advance(0.01);
    EXPECT_EQ(events, std::vector<QString>({ u"fade 0.4"_s, u"peeled at 400: Groceries"_s }));
}

TEST_F(NotePeelerTest, WhatThePeelOffShowsOfCollapsedAndLockedNotes)
{
    struct Case {
        const char* name;
        bool collapsed;
        bool locked;
        bool unlocked;
        QString customTitle;
        bool image;
        QString title;
    };
    // The picture is kept only for a note that is neither collapsed nor locked, where unlocked
    // cancels locked. A locked open note gives no title at all, not even its custom one; collapsed
    // as well, it gives the neutral text.
    const Case cases[] = {
        { "open note with a custom title", false, false, false, u"Plan"_s, true, u"Plan"_s },
        { "collapsed note", true, false, false, QString(), false, u"Groceries"_s },
        { "locked note", false, true, false, u"Plan"_s, false, QString() },
        { "locked note without a title", false, true, false, QString(), false, QString() },
        { "locked, collapsed note", true, true, false, QString(), false, u"Locked Note"_s },
        { "unlocked note", false, true, true, u"Plan"_s, true, u"Plan"_s },
    };
    for (const Case& c : cases) {
        NoteModel model(QUuid::createUuid(), RichText(u"Groceries"_s), 1, c.customTitle, QRectF(),
            c.collapsed, std::nullopt, true);
        model.setLocked(c.locked);
        model.setUnlocked(c.unlocked);
        // Every case is handed a picture, so a missing one in the result was dropped by
        // makePeelOff() itself.
        const PeelOff peel = NotePeeler::makePeelOff(
            model, PageSnapshot { QImage(4, 4, QImage::Format_ARGB32), QRectF(1, 2, 3, 4) });
        EXPECT_EQ(!peel.image.isNull(), c.image) << c.name;
        EXPECT_EQ(peel.frame.isNull(), !c.image) << c.name;
        EXPECT_EQ(peel.title, c.title) << c.name;
        EXPECT_EQ(peel.collapsed, c.collapsed) << c.name;
    }
}

TEST_F(NotePeelerTest, LockedNoteIsAnnouncedByItsDisplayTitleNeverItsText)
{
    note.setLocked(true);
    peelAway();
    EXPECT_EQ(snapshots, 0);
    clock.advance(1);
    // The note is visible, so the 950 ms of the animation apply although no picture was taken. The
    // clock moved a full second, but the signal came at its due time.
    EXPECT_EQ(events.back(), u"peeled at 950: Locked Note"_s);
}
