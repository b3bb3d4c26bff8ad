/*
 * Drives the care of open notes without real time or a real mouse: fading idle ones, locking them
 * again, moving them after display changes, and hiding or showing them with the front application.
 * The fixture puts fake windows into a delegate, moves a fake pointer and advances a fake clock,
 * and that advance is what runs the timed work. The fake windows record fades, relocks and
 * placements, which the tests then read. Fading tests must call startFadeTimer first. Several also
 * check that the timer rests and the pointer is left unread while nothing can change, since both
 * wake the machine.
 */
#include "app/Watching.h"

#include "ShellFakes.h"
#include "app/LayoutFrames.h"
#include "notes/LinkedApp.h"

#include <QCoreApplication>

#include <functional>

#include <gtest/gtest.h>

namespace {

class WatchingTest : public ::testing::Test, public ShellFixture {
protected:
    // Gives each test a delegate of its own. Some tests build another one later, and windows
    // obtained from the earlier delegate must not be used after that.
    void SetUp() override { app = makeDelegate(); }

    // A shown note at `frame` (y-up), never active so far.
    FakeNoteWindow* open(const QRectF& frame = QRectF(100, 100, 260, 220))
    {
        auto model = std::make_unique<NoteModel>(QUuid::createUuid(), NoteModel::emptyPage(), 0,
            QString(), frame, false, std::nullopt, true);
        app->notes().openPanel(std::move(model), false);
        // A new panel goes to the end of the list, so the last one is the note just opened. Its
        // rectangle is then set by hand, as pointAt compares against it.
        auto* w = fake(app->notes().panels().last());
        w->rect = frame;
        return w;
    }
    // The windows the pointer enters or leaves tell, as their enter and
    // leave events do.
    void pointAt(QPointF at, bool buttonDown = false)
    {
        // The windows are picked while the old pointer position still holds and told only after
        // the new one is set, so one that asks in response finds the new place. Moving from (200,
        // 200) to (1400, 800) tells a note at the default frame once; moving about inside it tells
        // nobody.
        QList<FakeNoteWindow*> crossed;
        for (NoteWindow* w : app->notes().panels()) {
            if (w->isUnderPointer() != fake(w)->rect.contains(at)) crossed.append(fake(w));
        }
        pointer.state = PointerState { at, buttonDown };
        for (FakeNoteWindow* w : crossed)
            w->told();
    }
    // Advances the clock by one tick unless told otherwise. A longer time stands for everything
    // that falls due within it.
    void tick(double seconds = Watching::kTickSeconds) { clock.advance(seconds); }
    // A new delegate fading idle notes, with one note and the pointer away.
    FakeNoteWindow* freshFadingNote()
    {
        // Also drops the notes of the previous case, so each case begins with exactly one.
        app = makeDelegate();
        // The settings outlive the delegate.
        app->watching().setFadeWhenIdle(true);
        app->watching().startFadeTimer();
        FakeNoteWindow* w = open();
        // The pointer belongs to the fixture and keeps its place from the case before, so it has
        // to be moved off the new note.
        pointAt({ 1400, 800 });
        return w;
    }

    std::unique_ptr<AppDelegate> app;
};

TEST_F(WatchingTest, PointerNearTheEdgeKeepsANoteActive)
{
    struct Case {
        const char* name;
        QPointF pointer;
        bool active;
    };
    // The note spans x 100...360, y 100...320 (y-up).
    const Case cases[] = {
        { "inside", { 200, 200 }, true },
        { "5 pt left of the edge", { 95, 200 }, true },
        { "5 pt above the top", { 200, 325 }, true },
        { "exactly 8 pt out", { 368, 200 }, true },
        { "9 pt left of the edge", { 91, 200 }, false },
        { "9 pt below the bottom", { 200, 91 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app = makeDelegate();
        app->watching().startFadeTimer();
        FakeNoteWindow* w = open();
        pointAt(c.pointer);
        tick();
        // The note has not been active before, so one tick decides: within reach it counts as
        // active, otherwise it fades at once. The reach is 8 pt with the limit included, so x =
        // 368 is 360 + 8 and still counts, while x = 91 is 9 pt out and does not.
        EXPECT_EQ(w->isFaded(), !c.active);
    }
}

TEST_F(WatchingTest, IdleNoteFadesBetweenOneAndAHalfAndOneAndThreeQuarterSeconds)
{
    app->watching().startFadeTimer();
    FakeNoteWindow* w = open();
    pointAt({ 200, 200 });
    // This tick finds the pointer on the note and records the time of activity from which the idle
    // time is measured.
    tick();
    ASSERT_FALSE(w->isFaded());
    // Left at this tick; 1.5 s later exactly it is not idle "more than" 1.5 s.
    pointAt({ 1000, 800 });
    // The idle time is now exactly 1.5 s, and the rule asks for more than that. The next tick is
    // the first to pass the limit.
    tick(1.5);
    EXPECT_FALSE(w->isFaded());
    tick();
    EXPECT_TRUE(w->isFaded());
    // The count goes up for each fade started, in either direction: one for fading out, and a
    // second for coming back further down. A tick that leaves the state alone must not add to it.
    EXPECT_EQ(w->fadeRuns, 1);
    // Staying faded starts nothing more.
    tick(5);
    EXPECT_EQ(w->fadeRuns, 1);
    // Back within one tick.
    pointAt({ 200, 200 });
    tick();
    EXPECT_FALSE(w->isFaded());
    EXPECT_EQ(w->fadeRuns, 2);
    tick(5);
    EXPECT_EQ(w->fadeRuns, 2);
}

TEST_F(WatchingTest, NeverActiveNoteFadesAtTheFirstTickAndKeyOrChildKeepsItActive)
{
    app->watching().startFadeTimer();
    FakeNoteWindow* plain = open();
    FakeNoteWindow* key = open(QRectF(500, 100, 260, 220));
    // Writes the fake's field directly, so the tick has to find out about the keyboard by itself.
    key->key = true;
    FakeNoteWindow* withFan = open(QRectF(900, 100, 260, 220));
    // An open fan counts as part of its note. The pointer at (1250, 550) lies in the fan's
    // rectangle, though far outside the note's own frame.
    withFan->children = { QRectF(1200, 500, 100, 100) };
    FakeNoteWindow* hidden = open(QRectF(100, 500, 260, 220));
    hidden->hideWindow();
    pointAt({ 1250, 550 }); // on the fan, outside its note
    tick();
    // No activity was ever recorded for this note, so there is no idle time to wait for and the
    // first tick fades it.
    EXPECT_TRUE(plain->isFaded());
    EXPECT_FALSE(key->isFaded());
    EXPECT_FALSE(withFan->isFaded());
    // An ordered-out window is skipped: no fade, no time of activity.
    EXPECT_FALSE(hidden->isFaded());
    EXPECT_FALSE(app->state().lastActive.contains(hidden->model().id()));
    EXPECT_TRUE(app->state().lastActive.contains(key->model().id()));
}

// Asking where the pointer is wakes the window system: once every note has
// faded, the tick asks only when a note's state can turn on the answer.
TEST_F(WatchingTest, TheTickAsksWhereThePointerIsOnlyWhileANoteCanChange)
{
    struct Case {
        const char* name;
        std::function<void(FakeNoteWindow&)> then;
        bool asks;
    };
    // Clear of both the first note and the resting pointer, so a note opened here is not active
    // through the pointer.
    const QRectF elsewhere(500, 100, 260, 220);
    const Case cases[] = {
        { "every note faded, the pointer away", [](FakeNoteWindow&) {}, false },
        { "the pointer comes onto a faded note",
            [this](FakeNoteWindow&) {
                // Reaches the windows as an enter event, so the tick can learn of the pointer
                // without having asked for it.
                pointAt({ 200, 200 });
            },
            true },
        { "a new note that has not faded yet",
            [this, elsewhere](FakeNoteWindow&) { open(elsewhere); }, true },
        { "fading turned off", [this](FakeNoteWindow&) { app->watching().setFadeWhenIdle(false); },
            false },
        { "the one unfaded note is key",
            [this, elsewhere](FakeNoteWindow&) { open(elsewhere)->key = true; }, false },
        { "an ordered-out note that has not faded",
            [this, elsewhere](FakeNoteWindow&) { open(elsewhere)->hideWindow(); }, false },
        { "an unlocked note that may lock again",
            [](FakeNoteWindow& w) {
                // Unlocking works on a note that is locked first. Its idle time then matters even
                // though it has faded, so the pointer has to be asked for again.
                w.model().setLocked(true);
                w.model().setUnlocked(true);
            },
            true },
        { "the colour fan open", [](FakeNoteWindow& w) { w.openFan(QRectF(1200, 500, 100, 100)); },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeNoteWindow* w = freshFadingNote();
        tick();
        ASSERT_TRUE(w->isFaded());
        c.then(*w);
        // Reset after the case's step, because the step itself may read the pointer and only reads
        // made by ticks count.
        pointer.reads = 0;
        tick();
        tick();
        // Only whether the pointer was read is checked, not how many times.
        EXPECT_EQ(pointer.reads > 0, c.asks);
    }
}

// The tick itself wakes the program: it runs only while a note can fade,
// come back or lock again, and what can change that brings it back.
TEST_F(WatchingTest, TheTickStopsWhileNothingCanChangeAndComesBackWhenSomethingMay)
{
    struct Case {
        const char* name;
        std::function<void(FakeNoteWindow&)> then;
        // Whether the tick must be running straight after the step, before any further time
        // passes.
        bool ticks;
    };
    const QRectF elsewhere(500, 100, 260, 220);
    const Case cases[] = {
        { "nothing happens", [](FakeNoteWindow&) {}, false },
        { "typing into a note", [](FakeNoteWindow& w) { w.model().setContent(RichText()); },
            false },
        { "the pointer comes onto a note",
            [this](FakeNoteWindow&) {
                pointAt({ 200, 200 });
            },
            true },
        { "a new note", [this, elsewhere](FakeNoteWindow&) { open(elsewhere); }, true },
        { "a note unlocked",
            [](FakeNoteWindow& w) {
                w.model().setLocked(true);
                w.model().setUnlocked(true);
            },
            true },
        { "the colour fan opens", [](FakeNoteWindow& w) { w.openFan(QRectF(1200, 500, 100, 100)); },
            true },
        { "hidden and shown again",
            [this](FakeNoteWindow&) {
                app->watching().hideAllNotes();
                app->watching().showAllNotes();
            },
            true },
        { "fading turned off", [this](FakeNoteWindow&) { app->watching().setFadeWhenIdle(false); },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeNoteWindow* w = freshFadingNote();
        // A note that has not faded yet is reason enough to tick. Once the next tick has faded it,
        // nothing is left to wait for and the timer must stop.
        EXPECT_TRUE(app->watching().isTicking());
        tick();
        ASSERT_TRUE(w->isFaded());
        EXPECT_FALSE(app->watching().isTicking());
        pointer.reads = 0;
        // A whole minute passes without one look at the pointer, which shows that the tick is
        // truly at rest and not merely reported as such.
        tick(60);
        EXPECT_EQ(pointer.reads, 0);
        c.then(*w);
        EXPECT_EQ(app->watching().isTicking(), c.ticks);
        // Whatever woke it, it stops again once every note has faded.
        w->children.clear();
        // The fan was cleared and the pointer is moved off, so nothing holds the note active. Two
        // seconds exceed the limit of 1.5 s, and the note has faded by the end of them.
        pointAt({ 1400, 800 });
        tick(2);
        EXPECT_FALSE(app->watching().isTicking());
    }
}

// A note with the keyboard stays active without a tick; when it loses the
// keyboard it fades 1.5 s later, not at once for the minute it sat there.
TEST_F(WatchingTest, AKeyNoteNeedsNoTickAndFadesOnlyOneAndAHalfSecondsAfterItLetsGo)
{
    app->watching().startFadeTimer();
    FakeNoteWindow* w = open();
    // Unlike a write to the key field, this lets the watcher hear of the change. It needs that,
    // since no tick is running to notice when the keyboard is let go.
    w->setKey(true);
    pointAt({ 1400, 800 });
    tick();
    EXPECT_FALSE(w->isFaded());
    EXPECT_FALSE(app->watching().isTicking());
    tick(60);
    // Letting go has to count as activity. Measured from the last tick, a minute ago, the note
    // would already be past the limit and fade at once.
    w->setKey(false);
    EXPECT_TRUE(app->watching().isTicking());
    tick(1.5);
    EXPECT_FALSE(w->isFaded());
    tick();
    EXPECT_TRUE(w->isFaded());
    tick();
    EXPECT_FALSE(app->watching().isTicking());
}

TEST_F(WatchingTest, FadingOffBringsEveryFadedNoteBackAndStopsFading)
{
    app->watching().startFadeTimer();
    FakeNoteWindow* a = open();
    FakeNoteWindow* b = open(QRectF(500, 100, 260, 220));
    tick();
    // Both must have faded first, or finding them unfaded afterwards would prove nothing.
    ASSERT_TRUE(a->isFaded() && b->isFaded());
    app->watching().setFadeWhenIdle(false);
    EXPECT_FALSE(a->isFaded());
    EXPECT_FALSE(b->isFaded());
    // Three seconds is twice the idle limit, so a fade still running on the old setting would show
    // here.
    tick(3);
    EXPECT_FALSE(a->isFaded());
    EXPECT_FALSE(app->settings().boolValue(Config::Key::FadeWhenIdle));
}

TEST_F(WatchingTest, UnlockedNoteLocksAgainAfterSixtyOneIdleSecondsButNotWhileKey)
{
    app->watching().startFadeTimer();
    FakeNoteWindow* idle = open();
    FakeNoteWindow* key = open(QRectF(500, 100, 260, 220));
    for (FakeNoteWindow* w : { idle, key }) {
        w->model().setLocked(true);
        w->model().setUnlocked(true);
        // An open title field is part of what locking must end, so it is set here and checked
        // after the relock.
        w->model().setEditingTitle(true);
    }
    key->key = true;
    pointAt({ 200, 200 });
    // Records activity for the note under the pointer, so that the seconds below count from here.
    tick();
    pointAt({ 1400, 800 });
    // Idle for 59.75 s, the note is still unlocked; another 1.25 s makes 61 s and it is locked.
    // The other note has been left just as long but holds the keyboard, which keeps it unlocked.
    tick(59.75);
    EXPECT_TRUE(idle->model().isUnlocked());
    tick(1.25);
    EXPECT_FALSE(idle->model().isUnlocked());
    EXPECT_FALSE(idle->model().isEditingTitle());
    EXPECT_EQ(idle->relocks, 1);
    EXPECT_TRUE(key->model().isUnlocked());
}

TEST_F(WatchingTest, SystemRelockAndHideAllLockEveryUnlockedNote)
{
    FakeNoteWindow* a = open();
    FakeNoteWindow* b = open();
    FakeNoteWindow* plain = open();
    for (FakeNoteWindow* w : { a, b }) {
        w->model().setLocked(true);
        w->model().setUnlocked(true);
    }
    app->watching().relockUnlockedNotes();
    EXPECT_FALSE(a->model().isUnlocked());
    EXPECT_FALSE(b->model().isUnlocked());
    // A note that was never locked has nothing to lock again, so it must be passed over.
    EXPECT_EQ(plain->relocks, 0);

    // Unlocked once more, to show that hiding all notes locks by itself. Otherwise a note could
    // come back on screen readable.
    a->model().setUnlocked(true);
    app->watching().hideAllNotes();
    EXPECT_FALSE(a->model().isUnlocked());
    EXPECT_TRUE(app->notesHidden());
    for (NoteWindow* w : app->notes().panels())
        EXPECT_FALSE(w->isShown());
}

TEST_F(WatchingTest, ABurstOfDisplayChangesGivesOneReplacementAfterTheLast)
{
    FakeNoteWindow* off = open(QRectF(3000, 2000, 300, 200));
    // The model's frame is set as well as the fake window's rectangle, so both agree on a place
    // outside the screen.
    off->model().setFrame(QRectF(3000, 2000, 300, 200));
    app->watching().displayConfigurationChanged();
    const QDateTime first = app->moves().ignoredUntil();
    // Moves are ignored for six seconds after a display change, which covers the replacement that
    // follows within that time.
    EXPECT_EQ(first, clock.now().addSecs(6));
    tick(1);
    app->watching().displayConfigurationChanged();
    tick(1);
    app->watching().displayConfigurationChanged();
    // Each change starts the wait anew. They come at 0, 1 and 2 s, so moves are now ignored until
    // 8 s.
    EXPECT_EQ(app->moves().ignoredUntil(), clock.now().addSecs(6));
    // The notes are placed 2.5 s after the last change. Here 2.4 s have passed, and the next 0.1 s
    // completes the wait.
    tick(2.4);
    EXPECT_EQ(off->placements, 0);
    tick(0.1);
    EXPECT_EQ(off->placements, 1);
    // Off every screen: top right corner of the main screen, 32 pt in.
    EXPECT_EQ(off->frame(), QRectF(1440 - 300 - 32, 900 - 200 - 32, 300, 200));
    // Long enough for timers left over from the two earlier changes to show up as further
    // placements.
    tick(10);
    EXPECT_EQ(off->placements, 1);
}

TEST_F(WatchingTest, AWindowUnderAHeldButtonIsLeftAlone)
{
    FakeNoteWindow* w = open(QRectF(3000, 2000, 300, 200));
    w->model().setFrame(QRectF(3000, 2000, 300, 200));
    // The point lies inside the note, and the button is down, as during a drag. Placing the note
    // now would pull it from under the hand.
    pointAt({ 3100, 2100 }, true);
    app->watching().displayConfigurationChanged();
    tick(2.5);
    EXPECT_EQ(w->placements, 0);
    EXPECT_EQ(w->frame(), QRectF(3000, 2000, 300, 200));
}

TEST_F(WatchingTest, NotesBoundToAnApplicationFollowTheFrontApplication)
{
    FakeNoteWindow* bound = open();
    bound->model().setLinkedApp(LinkedApp { u"org.example.Editor"_qs, u"Editor"_qs });
    // Hidden by hand, so that showing it below can only come from its application moving to the
    // front.
    bound->hideWindow();
    FakeNoteWindow* free = open();
    Watching& watching = app->watching();

    watching.setFrontApp(u"org.example.Editor"_qs);
    EXPECT_TRUE(bound->isShown());
    watching.setFrontApp(u"org.example.Other"_qs);
    EXPECT_FALSE(bound->isShown());
    // The fan goes away with its note, as it would otherwise be left standing alone. The check
    // allows more than one dismissal.
    EXPECT_GE(bound->fanDismissals, 1);
    EXPECT_TRUE(free->isShown());
    // Ourselves, nothing, or an empty id change nothing.
    watching.setFrontApp(u"skylatch"_qs);
    watching.setFrontApp(std::nullopt);
    watching.setFrontApp(QString());
    // The last real application stays remembered, so the notes bound to it do not flicker when the
    // program itself takes the front.
    EXPECT_EQ(app->frontDesktopId(), u"org.example.Other"_qs);

    // While hidden, switching shows nothing; showing all then shows the
    // notes of the application now in front.
    watching.hideAllNotes();
    // The new front application is remembered while everything is hidden. That is why the bound
    // note appears when the notes are shown again.
    watching.setFrontApp(u"org.example.Editor"_qs);
    EXPECT_FALSE(bound->isShown());
    EXPECT_FALSE(free->isShown());
    watching.toggleNotesHidden();
    EXPECT_FALSE(app->notesHidden());
    EXPECT_TRUE(bound->isShown());
    EXPECT_TRUE(free->isShown());
}

TEST_F(WatchingTest, AClosedNoteIsNoLongerWatched)
{
    app->watching().startFadeTimer();
    FakeNoteWindow* closed = open();
    FakeNoteWindow* kept = open(QRectF(500, 100, 260, 220));
    // The keyboard makes the note active on the first tick, so there is an entry that closing has
    // to remove.
    closed->key = true;
    tick();
    ASSERT_TRUE(app->state().lastActive.contains(closed->model().id()));
    // Copied before closing, so the later checks need not go through the closed note.
    const QUuid id = closed->model().id();
    // Still alive until the event loop turns: closing took it off the list.
    closed->close();
    EXPECT_FALSE(app->state().lastActive.contains(id));
    app->watching().hideAllNotes();
    // Hiding works through the list of open notes. The closed one is no longer on it and so stays
    // as it was, with no fan dismissed.
    EXPECT_TRUE(closed->isShown());
    EXPECT_EQ(closed->fanDismissals, 0);
    EXPECT_FALSE(kept->isShown());
    // A later tick must not enter the closed note again.
    tick();
    EXPECT_FALSE(app->state().lastActive.contains(id));
}

TEST_F(WatchingTest, MakingANoteWhileHiddenShowsTheOthersFirst)
{
    FakeNoteWindow* w = open();
    app->watching().hideAllNotes();
    // The others come back first, because a single new note among hidden ones would leave the
    // hidden state untrue.
    app->notes().newNote();
    EXPECT_FALSE(app->notesHidden());
    EXPECT_TRUE(w->isShown());
}

TEST_F(WatchingTest, KeepAllOnTopSetsEveryNoteAndBringsItForward)
{
    FakeNoteWindow* a = open();
    FakeNoteWindow* bound = open();
    bound->model().setLinkedApp(LinkedApp { u"org.example.Editor"_qs, u"Editor"_qs });
    bound->hideWindow();
    // Applies to each note, including one hidden because its application is not in front, and
    // shows it even though the pin is being taken away.
    app->watching().setAllNotesOnTop(false);
    EXPECT_FALSE(a->model().isPinned());
    EXPECT_FALSE(bound->model().isPinned());
    EXPECT_TRUE(bound->isShown());
    app->watching().hideAllNotes();
    // Called while all notes are hidden, so it has to end that state as well as set the pins.
    app->watching().setAllNotesOnTop(true);
    EXPECT_FALSE(app->notesHidden());
    EXPECT_TRUE(a->model().isPinned());
    EXPECT_TRUE(a->isShown());
}

TEST_F(WatchingTest, HideFromCaptureIsKeptAndSaved)
{
    open();
    app->watching().setHideFromCapture(true);
    EXPECT_TRUE(app->hideFromCapture());
    EXPECT_TRUE(app->settings().boolValue(Config::Key::HideFromCapture));
    // The wish is kept and saved even where the session cannot carry it out. Choice and ability
    // are separate, and the menu greys its row by the second.
    EXPECT_FALSE(app->watching().canHideFromCapture());
}

TEST_F(WatchingTest, OpenAtLoginShowsWhatTheLoginItemReports)
{
    // Set before the new delegate is made, so the state it reports must come from the login item
    // and not from a call to setOpensAtLogin.
    loginItem.enabled = true;
    app = makeDelegate();
    EXPECT_TRUE(app->opensAtLogin());
    app->watching().setOpensAtLogin(false);
    EXPECT_FALSE(app->opensAtLogin());
    EXPECT_FALSE(loginItem.enabled);
    // A failed change leaves the mark on the real state.
    loginItem.failWith = u"Permission denied"_qs;
    app->watching().setOpensAtLogin(true);
    // The login item is asked again after the attempt. It is still off, so the wished value must
    // not be shown.
    EXPECT_FALSE(app->opensAtLogin());
}

TEST_F(WatchingTest, HotKeysHideAllAndArrange)
{
    // The hot keys are there to press only once the launch has run.
    app->launch();
    // Looks up a key by its place in the list, sends its id through the fake grabber and lets the
    // event loop deliver it. The places matter here: 1 hides or shows all, 4 is Free, 5 is Stack
    // and 6 is Grid, so reordering the list breaks these numbers.
    const auto press = [this](int index) {
        grabber.press(app->hotKeys()[std::size_t(index)]->id());
        QCoreApplication::processEvents();
    };
    press(1); // Ctrl+Alt+H
    EXPECT_TRUE(app->notesHidden());
    press(1);
    EXPECT_FALSE(app->notesHidden());
    press(6); // Ctrl+Alt+3
    EXPECT_EQ(app->layout(), NoteLayout::Grid);
    // The remaining layouts are taken in falling order, so each press has to change the layout and
    // none can pass on the value left by the one before.
    press(5);
    EXPECT_EQ(app->layout(), NoteLayout::Stack);
    press(4);
    EXPECT_EQ(app->layout(), NoteLayout::Free);
}

} // namespace
