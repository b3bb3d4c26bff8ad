/*
 * Checks the tray menu as plain data, before any widget draws it. A test fills a TrayMenuState,
 * has TrayMenuBuilder::rows turn it into a list of TrayMenuRow values, and compares titles,
 * commands, keys and flags in that list and its children. A row list is a snapshot, so a later
 * change to the state shows only after another call to rows. The last tests use a real delegate
 * with fake windows to check how a state is read from the shell and which open note takes
 * formatting commands.
 */
#include "app/tray/TrayMenuBuilder.h"
#include "app/tray/FormatTarget.h"

#include "ShellFakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using Kind = TrayMenuRow::Kind;

// By default the builder's own set of commands counts as available, so a test that sees a greyed
// row knows it comes from another field of the state or from a command outside that set.
TrayMenuState stateWith(std::set<TrayCommand> available = TrayMenuBuilder::availableCommands())
{
    TrayMenuState state;
    state.available = std::move(available);
    return state;
}

// The top level as "title" per row, "-" for a separator.
QStringList outline(const QList<TrayMenuRow>& rows)
{
    QStringList out;
    for (const TrayMenuRow& row : rows)
        out.append(row.kind == Kind::Separator ? QStringLiteral("-") : row.title);
    return out;
}

// Searches one level only and returns the first match. The result refers into the given list, so
// the list must outlive it: use it within the same expression when the list is a temporary, or
// copy the row. A miss is recorded as a failure, but returns a static empty row so that the caller
// can carry on.
const TrayMenuRow& find(const QList<TrayMenuRow>& rows, const QString& title)
{
    for (const TrayMenuRow& row : rows) {
        if (row.title == title) return row;
    }
    static const TrayMenuRow none;
    ADD_FAILURE() << "no row " << title.toStdString();
    return none;
}

TEST(TrayMenuBuilderTest, WithNoNotesAndNoPinsTheMenuHasNeitherRowsNorTheirSeparators)
{
    // The full order is spelled out because the optional rows bring their own separators. With no
    // notes and no pins, two separators in a row would show that one of them was left behind.
    const QStringList expected { u"New Note"_qs, u"Quick Add…"_qs, u"Hide All Notes"_qs, u"-"_qs,
        u"Pin Screen Area…"_qs, u"Pin Image from Clipboard"_qs, u"-"_qs, u"Layout"_qs,
        u"Fade Notes When Idle"_qs, u"Keep All Notes on Top"_qs,
        u"Let All Notes Go Behind Windows"_qs, u"-"_qs, u"Format"_qs, u"-"_qs,
        u"Hide All Notes from Screen Sharing"_qs, u"Check for Updates Automatically"_qs,
        u"Open at Login"_qs, u"Recently Deleted"_qs, u"-"_qs, u"About Skylatch"_qs,
        u"Check for Updates…"_qs, u"Welcome Tour…"_qs, u"Quit Skylatch"_qs };
    EXPECT_EQ(outline(TrayMenuBuilder::rows(stateWith())), expected);
}

TEST(TrayMenuBuilderTest, OpenNotesAreListedInPanelOrderAfterTheirSeparator)
{
    TrayMenuState state = stateWith();
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    // The ampersand is there on purpose: Qt menus read a single one as a shortcut mark, so the row
    // title must carry it doubled.
    state.notes = { { first, u"Shopping & errands"_qs }, { second, u"Plans"_qs } };
    const QList<TrayMenuRow> rows = TrayMenuBuilder::rows(state);
    const QStringList top = outline(rows);
    const qsizetype at = top.indexOf(u"Shopping && errands"_qs);
    // A missing title gives -1, so this stops the test before the list is indexed around it.
    ASSERT_GE(at, 1);
    EXPECT_EQ(top[at - 1], u"-"_qs);
    EXPECT_EQ(top[at - 2], u"Pin Image from Clipboard"_qs);
    EXPECT_EQ(top[at + 1], u"Plans"_qs);
    EXPECT_EQ(top[at + 2], u"-"_qs);
    // The command alone does not say which note to focus. Each row carries its note's id, and both
    // ids are compared so that swapped rows would be noticed.
    EXPECT_EQ(rows[at].command, TrayCommand::FocusNote);
    EXPECT_EQ(rows[at].id, first);
    EXPECT_EQ(rows[at + 1].id, second);
    EXPECT_TRUE(rows[at].enabled);
}

TEST(TrayMenuBuilderTest, HiddenNotesTurnTheThirdRowIntoShowAllNotes)
{
    TrayMenuState state = stateWith();
    state.notesHidden = true;
    const QList<TrayMenuRow> rows = TrayMenuBuilder::rows(state);
    // The row keeps its place, command and key whether notes are shown or hidden; only the title
    // turns. Index 2 follows New Note and Quick Add.
    EXPECT_EQ(rows[2].title, u"Show All Notes"_qs);
    EXPECT_EQ(rows[2].command, TrayCommand::ToggleAllNotes);
    EXPECT_EQ(rows[2].shortcut, QKeySequence(u"Ctrl+Alt+H"_qs));
}

TEST(TrayMenuBuilderTest, ShortcutsChecksAndEnabledStatesFollowTheShell)
{
    // The values are mixed, with fading off and the other toggles on, so a row reading the wrong
    // field shows up. The flag canHideFromCapture keeps its default here and is turned on further
    // down.
    TrayMenuState state = stateWith();
    state.layout = NoteLayout::Grid;
    state.fadeWhenIdle = false;
    state.hideFromCapture = true;
    state.opensAtLogin = true;
    state.automaticChecks = true;
    state.canCheckForUpdates = true;
    const QList<TrayMenuRow> rows = TrayMenuBuilder::rows(state);

    // One expected row. An empty shortcut means that the row must show no key at all.
    struct Case {
        QString title;
        Kind kind;
        bool checked;
        QString shortcut;
        bool enabled;
    };
    const Case cases[] = {
        { u"New Note"_qs, Kind::Action, false, u"Ctrl+Alt+N"_qs, true },
        { u"Quick Add…"_qs, Kind::Action, false, u"Ctrl+Alt+A"_qs, true },
        { u"Pin Screen Area…"_qs, Kind::Action, false, u"Ctrl+Alt+S"_qs, false },
        { u"Hide All Notes"_qs, Kind::Action, false, u"Ctrl+Alt+H"_qs, true },
        { u"Fade Notes When Idle"_qs, Kind::Toggle, false, {}, true },
        { u"Keep All Notes on Top"_qs, Kind::Action, false, {}, true },
        { u"Let All Notes Go Behind Windows"_qs, Kind::Action, false, {}, true },
        // The session cannot keep windows out of captures (X11).
        { u"Hide All Notes from Screen Sharing"_qs, Kind::Toggle, true, {}, false },
        { u"Check for Updates Automatically"_qs, Kind::Toggle, true, {}, false },
        { u"Open at Login"_qs, Kind::Toggle, true, {}, true },
        // Not there yet in the shell: shown, never faked.
        { u"Check for Updates…"_qs, Kind::Action, false, {}, false },
        { u"Quit Skylatch"_qs, Kind::Action, false, u"Ctrl+Q"_qs, true },
    };
    for (const Case& c : cases) {
        const TrayMenuRow& row = find(rows, c.title);
        // The trace names the row in each failure below, since the comparisons alone would print
        // only bare values.
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_EQ(row.checked, c.checked);
        EXPECT_EQ(row.shortcut.toString(), c.shortcut);
        EXPECT_EQ(row.enabled, c.enabled);
    }

    // The rows taken above do not follow this change, so the menu is built again for the check.
    // The temporary list lives until the end of that full expression, which is long enough to read
    // one flag.
    state.canHideFromCapture = true;
    EXPECT_TRUE(
        find(TrayMenuBuilder::rows(state), u"Hide All Notes from Screen Sharing"_qs).enabled);

    const TrayMenuRow& layout = find(rows, u"Layout"_qs);
    // Kind and children are asserted rather than expected, because the loop below indexes three
    // children and would run off a shorter list.
    ASSERT_EQ(layout.kind, Kind::Submenu);
    ASSERT_EQ(outline(layout.children), (QStringList { u"Free"_qs, u"Stack"_qs, u"Grid"_qs }));
    const QString keys[] = { u"Ctrl+Alt+1"_qs, u"Ctrl+Alt+2"_qs, u"Ctrl+Alt+3"_qs };
    for (int i = 0; i < 3; ++i) {
        // Grid is the layout set above and sits at index 2, so the marks must be off, off, on. The
        // argument of each row equals its position, which tells the three apart when one is
        // chosen.
        EXPECT_EQ(layout.children[i].checked, i == 2);
        EXPECT_EQ(layout.children[i].shortcut.toString(), keys[i]);
        EXPECT_EQ(layout.children[i].argument, i);
    }
}

TEST(TrayMenuBuilderTest, CheckForUpdatesIsGreyedWhileNoCheckCanStart)
{
    std::set<TrayCommand> all = TrayMenuBuilder::availableCommands();
    // The command is added by hand: with the default set the row stays grey even when
    // canCheckForUpdates is true, as the table above shows. Once it is available, the flag alone
    // decides.
    all.insert(TrayCommand::CheckForUpdates);
    TrayMenuState state = stateWith(all);
    for (const bool canCheck : { false, true }) {
        state.canCheckForUpdates = canCheck;
        EXPECT_EQ(find(TrayMenuBuilder::rows(state), u"Check for Updates…"_qs).enabled, canCheck);
    }
}

TEST(TrayMenuBuilderTest, FormatSubmenuListsItsCommandsWithTheirKeys)
{
    const QList<TrayMenuRow> rows = TrayMenuBuilder::rows(stateWith());
    const TrayMenuRow& format = find(rows, u"Format"_qs);
    // Separators are children too and take up an index. Bold is 0, the separators are 3 and 6, so
    // Checklist is 7 and Paste Markdown is 8 in the checks below.
    EXPECT_EQ(outline(format.children),
        (QStringList { u"Bold"_qs, u"Italic"_qs, u"Underline"_qs, u"-"_qs, u"Bigger"_qs,
            u"Smaller"_qs, u"-"_qs, u"Checklist"_qs, u"Paste Markdown"_qs }));
    EXPECT_EQ(format.children[0].shortcut.toString(), u"Ctrl+B"_qs);
    EXPECT_EQ(format.children[7].shortcut.toString(), u"Ctrl+Shift+L"_qs);
    EXPECT_EQ(format.children[8].shortcut.toString(), u"Ctrl+Shift+V"_qs);
    // The argument is a plain number in the row and is cast back to TrayFormat to learn which
    // format it means.
    EXPECT_EQ(TrayFormat(format.children[8].argument), TrayFormat::PasteMarkdown);
}

TEST(TrayMenuBuilderTest, RecentlyDeletedEmptyAndFull)
{
    TrayMenuState state = stateWith();
    // Taken as a copy, not a reference: the list from rows is a temporary and is gone after this
    // statement.
    const TrayMenuRow empty = find(TrayMenuBuilder::rows(state), u"Recently Deleted"_qs);
    ASSERT_EQ(empty.children.size(), 1);
    EXPECT_EQ(empty.children[0].title, u"No deleted notes"_qs);
    // An empty trash still gets a submenu, with one disabled text row in place of the notes and
    // without the command to empty it.
    EXPECT_EQ(empty.children[0].kind, Kind::Text);
    EXPECT_FALSE(empty.children[0].enabled);

    const QUuid newest = QUuid::createUuid();
    // The builder keeps the given order, so the newest note comes first only because the state
    // lists it first.
    state.deleted = { { newest, u"R&D"_qs, u"Today"_qs },
        { QUuid::createUuid(), u"Older"_qs, u"3 days ago"_qs } };
    const TrayMenuRow full = find(TrayMenuBuilder::rows(state), u"Recently Deleted"_qs);
    // Each title is joined to its age by a long dash with two spaces on either side. The ampersand
    // in the title is doubled here as well.
    EXPECT_EQ(outline(full.children),
        (QStringList { u"R&&D  —  Today"_qs, u"Older  —  3 days ago"_qs, u"-"_qs,
            u"Click a note to restore it. Notes are kept for 30 days."_qs,
            u"Empty Recently Deleted…"_qs }));
    EXPECT_EQ(full.children[0].command, TrayCommand::RestoreFromTrash);
    EXPECT_EQ(full.children[0].id, newest);
    // Index 3 is the hint below the separator. It must stay disabled, since it is text and not a
    // command.
    EXPECT_FALSE(full.children[3].enabled);
    EXPECT_EQ(full.children[4].command, TrayCommand::EmptyTrash);
    EXPECT_TRUE(full.children[4].enabled);
}

TEST(TrayMenuBuilderTest, PinnedImagesAppearOnlyWithImages)
{
    TrayMenuState state = stateWith();
    EXPECT_FALSE(outline(TrayMenuBuilder::rows(state)).contains(u"Pinned Images"_qs));
    const QUuid id = QUuid::createUuid();
    // The last value is the click-through flag; it comes back below as the check mark on the
    // image's first row.
    state.images = { { id, u"Screen & more"_qs, true } };
    const QList<TrayMenuRow> rows = TrayMenuBuilder::rows(state);
    const QStringList top = outline(rows);
    const qsizetype at = top.indexOf(u"Pinned Images"_qs);
    // Also guards the index below: a missing row gives -1, which can never equal a found or
    // missing neighbour's index plus one, as that is at least 0.
    ASSERT_EQ(at, top.indexOf(u"Pin Image from Clipboard"_qs) + 1);
    const TrayMenuRow& pinned = rows[at];
    ASSERT_EQ(outline(pinned.children),
        (QStringList { u"Screen && more"_qs, u"-"_qs, u"Turn Off Click-Through for All"_qs }));
    const TrayMenuRow& image = pinned.children[0];
    EXPECT_EQ(outline(image.children),
        (QStringList { u"Click-Through"_qs, u"Bring to Front"_qs, u"Remove"_qs }));
    EXPECT_TRUE(image.children[0].checked);
    // The id is repeated on the row inside the image's own submenu, because that row is what gets
    // chosen and it must name the image by itself.
    EXPECT_EQ(image.children[0].id, id);
    // No pinned-image operation exists yet in the shell.
    EXPECT_FALSE(image.children[1].enabled);
}

TEST(TrayMenuBuilderTest, MenuTitlesShowAsTypedAndStayReadable)
{
    // This character takes two UTF-16 units in a QString, which lets a cut fall between them.
    const QString face = QString::fromUcs4(U"\U0001F600");
    // Titles of up to 48 units stay whole. Longer ones keep 23 units, an ellipsis and the last 24,
    // so 30 a and 30 b become 23 a, the ellipsis and 24 b. Shortening comes before doubling: 60
    // ampersands keep 23 and 24, and only then is each doubled. In the last case the 23rd unit
    // would be half of the face, so the head stops at 22.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        { u"Plain"_qs, u"Plain"_qs },
        { u"Salt & pepper && more"_qs, u"Salt && pepper &&&& more"_qs },
        { u"Tab\there"_qs, u"Tab here"_qs },
        { u"Two\nlines\r\nthree"_qs, u"Two lines  three"_qs },
        { QString(48, u'a'), QString(48, u'a') },
        { QString(30, u'a') + QString(30, u'b'), QString(23, u'a') + u"…"_qs + QString(24, u'b') },
        { u"&"_qs.repeated(60), u"&&"_qs.repeated(23) + u"…"_qs + u"&&"_qs.repeated(24) },
        // A character outside the BMP is never cut in half.
        { QString(22, u'a') + face + QString(40, u'b'),
            QString(22, u'a') + u"…"_qs + QString(24, u'b') },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayMenuBuilder::menuTitle(c.in), c.out) << c.in.toStdString();
}

class TrayMenuStateTest : public ::testing::Test, public ShellFixture { };

TEST_F(TrayMenuStateTest, ReadsNotesAndRecentlyDeletedFromTheShell)
{
    auto app = makeDelegate();
    app->notes().createNote(u"Keep me"_qs, false);
    app->notes().createNote(u"Throw me away"_qs, false);
    // The second note is closed, not erased, and that is what moves it to the deleted ones.
    fake(app->notes().panels()[1])->close();
    // The time is passed in from the fixture's clock, so the age text does not depend on the real
    // date.
    const TrayMenuState state = TrayMenuState::from(*app, clock.now());
    ASSERT_EQ(state.notes.size(), 1);
    EXPECT_EQ(state.notes[0].title, u"Keep me"_qs);
    ASSERT_EQ(state.deleted.size(), 1);
    EXPECT_EQ(state.deleted[0].title, u"Throw me away"_qs);
    EXPECT_EQ(state.deleted[0].deletedAgo, u"Today"_qs);
    EXPECT_EQ(state.available, TrayMenuBuilder::availableCommands());
}

class FormatTargetTest : public ::testing::Test, public ShellFixture { };

TEST_F(FormatTargetTest, LastActiveNoteElseTheMostRecentlyOpenedElseNone)
{
    auto app = makeDelegate();
    // With no note open there is nothing to fall back on, so the result is null and callers have
    // to allow for it.
    EXPECT_EQ(formatTarget(app->notes().panels(), app->notes().lastActivePanel()), nullptr);
    for (const QString& text : { u"one"_qs, u"two"_qs, u"three"_qs })
        app->notes().createNote(text, false);
    // None of the three has been active yet, so the choice falls on the last one in the list, at
    // index 2.
    EXPECT_EQ(formatTarget(app->notes().panels(), app->notes().lastActivePanel()),
        app->notes().panels()[2]);
    fake(app->notes().panels()[0])->becomeKey();
    EXPECT_EQ(formatTarget(app->notes().panels(), app->notes().lastActivePanel()),
        app->notes().panels()[0]);
    // The last active note closes: its window still exists until released.
    NoteWindow* closed = app->notes().panels()[0];
    // From here the remembered pointer is still set, but its note has left the list. The target
    // must therefore be looked up among the open panels; index 1 is now the note "three", the last
    // of the two left.
    fake(closed)->close();
    EXPECT_EQ(app->notes().lastActivePanel(), closed);
    EXPECT_EQ(formatTarget(app->notes().panels(), app->notes().lastActivePanel()),
        app->notes().panels()[1]);
}

TEST_F(FormatTargetTest, ANoteLockedShutTakesNoFormatting)
{
    auto app = makeDelegate();
    app->notes().createNote(u"secret"_qs, false);
    NoteModel& note = app->notes().panels()[0]->model();
    EXPECT_TRUE(acceptsFormatting(*app->notes().panels()[0]));
    // Being locked is one flag and being unlocked for now is another. Formatting is refused only
    // for a note that is locked and not unlocked, so the second flag alone lets it through again
    // below.
    note.setLocked(true);
    EXPECT_FALSE(acceptsFormatting(*app->notes().panels()[0]));
    note.setUnlocked(true);
    EXPECT_TRUE(acceptsFormatting(*app->notes().panels()[0]));
}

} // namespace
