/*
 * Drives NoteAutomation directly, without a bus, against an application shell made of fakes, and
 * checks both its answers and what happened to the notes. Each test launches the shell, acts
 * through the automation object, then reads the result back from the fake windows, the note models
 * or the stored records. An action returns an optional error, so an empty outcome is success,
 * while the lookups return a variant of a list or an error. Panel 0 is the blank note of the
 * launch, so the first note a test adds has index 1.
 */
#include "app/automation/NoteAutomation.h"

#include "app/ShellFakes.h"
#include "app/automation/AutomationArguments.h"
#include "notes/JsonCoding.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using Kind = AutomationError::Kind;

class NoteAutomationTest : public ::testing::Test, public ShellFixture {
protected:
    // Leaves the shell unlaunched on purpose, so that a test can also look at the state before the
    // launch. Tests that need notes call launchWith first.
    void SetUp() override
    {
        skipWelcome = true;
        shell = makeDelegate();
        automation = std::make_unique<NoteAutomation>(*shell, clock);
    }
    // Adds one note per text through the automation itself, so texts[0] ends up at index 1. A
    // failed assertion here leaves only this helper, not the test that called it.
    void launchWith(const QStringList& texts)
    {
        shell->launch();
        // The launch opens one blank note; the test's notes follow it.
        for (const QString& text : texts)
            ASSERT_FALSE(automation->addNote(text));
    }
    // For use after the launch only: before it listNotes holds an error, and std::get would throw.
    QList<NoteEntity> list() const
    {
        const auto entities = automation->listNotes();
        return std::get<QList<NoteEntity>>(entities);
    }
    // Turns the stored records into JSON so that two states can be compared as a whole. Taken
    // before and after a rejected call, it shows a change in any stored field, not just the ones a
    // test thought of.
    QJsonArray snapshot() const
    {
        QJsonArray notes;
        for (const NoteRecord& record : shell->notes().noteRecords())
            notes.append(record.toJson(JsonCoding::DateForm::Iso8601));
        return notes;
    }
    // An outcome without an error has already failed the expectation, so the fallback kind only
    // avoids reading an empty optional.
    static Kind kindOf(const NoteAutomation::Outcome& outcome)
    {
        EXPECT_TRUE(outcome.has_value());
        return outcome ? outcome->kind : Kind::InvalidArgs;
    }

    std::unique_ptr<AppDelegate> shell;
    // Declared after the shell it was built on, so it is destroyed first.
    std::unique_ptr<NoteAutomation> automation;
    // A well-formed id that the tests' notes are not expected to have, so it passes the argument
    // check and fails at the lookup.
    const QString unknownId = u"0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01"_qs;
};

// Goes through the states before the launch, after it and after the shutdown, and expects notes to
// be accepted only in the middle one.
TEST_F(NoteAutomationTest, EveryCallBeforeTheLaunchHasFinishedIsNotReadyAndChangesNothing)
{
    const QString id = unknownId;
    EXPECT_EQ(kindOf(automation->addNote(u"hello"_qs)), Kind::NotReady);
    EXPECT_EQ(kindOf(automation->addPage(id, u"x"_qs)), Kind::NotReady);
    EXPECT_EQ(kindOf(automation->tearOffPage(id)), Kind::NotReady);
    EXPECT_EQ(kindOf(automation->setPeelAwayTimer(id, 30)), Kind::NotReady);
    EXPECT_TRUE(std::holds_alternative<AutomationError>(automation->listNotes()));
    EXPECT_TRUE(std::holds_alternative<AutomationError>(automation->getNotes({ id })));
    EXPECT_EQ(std::get<AutomationError>(automation->listNotes()).message,
        u"Skylatch is still starting. Try again in a moment."_qs);
    EXPECT_TRUE(shell->notes().panels().isEmpty());

    // Bad arguments are still reported as such.
    EXPECT_EQ(kindOf(automation->tearOffPage(u"x"_qs)), Kind::InvalidArgs);

    shell->launch();
    EXPECT_FALSE(automation->addNote(u"hello"_qs));
    EXPECT_TRUE(shell->shutDown());
    // Counted after the shutdown, so the comparison below sees only the effect of the late call.
    const qsizetype open = shell->notes().panels().size();
    EXPECT_EQ(kindOf(automation->addNote(u"too late"_qs)), Kind::NotReady);
    EXPECT_EQ(shell->notes().panels().size(), open);
}

TEST_F(NoteAutomationTest, AddNoteOpensAMarkdownNoteWithoutTakingTheKeyboard)
{
    launchWith({});
    ASSERT_FALSE(automation->addNote(u"# Shopping\n**milk** and bread"_qs));
    ASSERT_EQ(shell->notes().panels().size(), 2);
    FakeNoteWindow* w = window(*shell, 1);
    EXPECT_TRUE(w->shownInactive);
    EXPECT_FALSE(w->shownAsKey);
    const RichText& content = w->model().content();
    EXPECT_EQ(content.text(), u"Shopping\nmilk and bread"_qs);
    // Looks up the word in the plain text, where the Markdown signs are gone: "milk" starts at 9,
    // after the 8 letters of "Shopping" and the line break. Text without a font attribute counts
    // as not bold.
    const auto boldAt = [&](const QString& word) {
        const TextAttributes attributes = content.attributesAt(int(content.text().indexOf(word)));
        return attributes.font && attributes.font->bold;
    };
    EXPECT_TRUE(boldAt(u"milk"_qs));
    EXPECT_FALSE(boldAt(u"and"_qs));
    EXPECT_EQ(list().last().title, u"Shopping"_qs);
}

TEST_F(NoteAutomationTest, AddPageAppendsAfterTheLastPageAndKeepsThePageShown)
{
    launchWith({ u"first"_qs });
    FakeNoteWindow* w = window(*shell, 1);
    // Page colors 3 and 5 differ so that the test can tell where the new page gets its color: it
    // must be 5, from the last page, not 3, from the one shown.
    w->model().setPages({ RichText(u"one"_qs), RichText(u"two"_qs) }, QList<int> { 3, 5 }, 0);
    // Read after setPages, so that only addPage could move it. An unchanged revision shows that
    // the visible content was not touched by a page added behind it.
    const int revision = w->model().contentRevision();
    ASSERT_FALSE(automation->addPage(idText(*shell, 1), u"*three*"_qs));
    const QList<RichText> pages = w->model().pagesWithCurrent();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[2].text(), u"three"_qs);
    EXPECT_EQ(w->model().pageColorsWithCurrent(), (QList<int> { 3, 5, 5 }));
    EXPECT_EQ(w->model().pageIndex(), 0);
    EXPECT_EQ(w->model().content().text(), u"one"_qs);
    EXPECT_EQ(w->model().contentRevision(), revision);
}

TEST_F(NoteAutomationTest, TearOffReportsARefusalAndLeavesTheNoteAlone)
{
    launchWith({ u"keep me"_qs });
    FakeNoteWindow* w = window(*shell, 1);
    w->refuseTearOff = true;
    // Taken with the refusal already set up, so the comparison covers the failed call alone.
    const QJsonArray before = snapshot();
    const NoteAutomation::Outcome refused = automation->tearOffPage(idText(*shell, 1));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, Kind::CannotTearOff);
    EXPECT_EQ(
        refused->message, u"That page can't be torn off. It may be empty, collapsed or locked."_qs);
    EXPECT_EQ(snapshot(), before);

    w->refuseTearOff = false;
    ASSERT_FALSE(automation->tearOffPage(idText(*shell, 1)));
    // The blank note, the note torn from, and a new one holding the torn page.
    ASSERT_EQ(shell->notes().panels().size(), 3);
    EXPECT_EQ(window(*shell, 2)->model().content().text(), u"keep me"_qs);
    EXPECT_TRUE(window(*shell, 2)->shownInactive);
}

TEST_F(NoteAutomationTest, PeelAwayTimerIsSetFromNowAndReplacesAnEarlierOne)
{
    launchWith({ u"timed"_qs });
    NoteModel& note = window(*shell, 1)->model();
    ASSERT_FALSE(automation->setPeelAwayTimer(idText(*shell, 1), 90));
    // The test clock moves only through advance, so this is still the moment at which the timer
    // was set. 90 minutes are 5400 seconds.
    const QDateTime start = clock.now();
    EXPECT_EQ(note.expiresAt(), start.addSecs(5400));
    EXPECT_EQ(note.expiryStart(), start);

    // One minute later a timer of 1 minute replaces the old one: it starts at 60 and ends at 60 +
    // 60 = 120 seconds after the first start, earlier than the 5400 it replaces.
    clock.advance(60);
    ASSERT_FALSE(automation->setPeelAwayTimer(idText(*shell, 1), 1));
    EXPECT_EQ(note.expiresAt(), start.addSecs(120));
    EXPECT_EQ(note.expiryStart(), start.addSecs(60));
    EXPECT_EQ(shell->notes().noteRecords().at(1).expiresAt, start.addSecs(120));

    const NoteAutomation::Outcome tooLong = automation->setPeelAwayTimer(idText(*shell, 1), 10081);
    EXPECT_EQ(kindOf(tooLong), Kind::InvalidArgs);
    // A rejected timer leaves the running one as it was.
    EXPECT_EQ(note.expiresAt(), start.addSecs(120));
}

TEST_F(NoteAutomationTest, ANoteThatIsNotOpenIsNotFound)
{
    launchWith({ u"closing"_qs });
    // Fetched while the note is still open, since it is looked up by position and the note is
    // closed next.
    const QString id = idText(*shell, 1);
    shell->notes().panelClosed(shell->notes().panels().at(1));
    const QJsonArray before = snapshot();
    // Written without braces, because the braced form would be rejected as an argument and never
    // reach the lookup.
    const QString nil = QUuid().toString(QUuid::WithoutBraces);
    // All four ids are well formed, so each call gets past the argument check and fails because no
    // open note matches. The lower-case copy makes sure that spelling doesn't bring a closed note
    // back.
    for (const QString& noteId : { id, unknownId, id.toLower(), nil }) {
        for (const NoteAutomation::Outcome& outcome : { automation->addPage(noteId, u"x"_qs),
                 automation->tearOffPage(noteId), automation->setPeelAwayTimer(noteId, 5) }) {
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->kind, Kind::NotFound);
            EXPECT_EQ(outcome->message, u"That note is no longer on your screen."_qs);
        }
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(NoteAutomationTest, LookupKeepsWindowOrderDropsUnknownIdsAndListsEachOnce)
{
    launchWith({ u"Same"_qs, u"Same"_qs, u"Other"_qs });
    const QList<NoteEntity> all = list();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[1].title, u"Same"_qs);
    EXPECT_EQ(all[2].title, u"Same"_qs);
    EXPECT_NE(all[1].id, all[2].id);

    // Asks for 3, an unknown id, 1, and 3 again in lower case. The answer is notes 1 and 3: in
    // window order rather than the order asked, with the unknown id left out and both spellings
    // counted as one note.
    const auto found = automation->getNotes(
        { idText(*shell, 3), unknownId, idText(*shell, 1), idText(*shell, 3).toLower() });
    ASSERT_TRUE(std::holds_alternative<QList<NoteEntity>>(found));
    EXPECT_EQ(std::get<QList<NoteEntity>>(found), (QList<NoteEntity> { all[1], all[3] }));
    EXPECT_TRUE(std::get<QList<NoteEntity>>(automation->getNotes({})).isEmpty());

    // A malformed id is treated differently from an unknown one: it fails the whole lookup, even
    // beside a good id.
    const auto bad = automation->getNotes({ idText(*shell, 1), u"nope"_qs });
    ASSERT_TRUE(std::holds_alternative<AutomationError>(bad));
    EXPECT_EQ(std::get<AutomationError>(bad).kind, Kind::InvalidArgs);
}

TEST_F(NoteAutomationTest, LockedNotesAreListedWithoutTheirText)
{
    launchWith({ u"secret plans"_qs });
    window(*shell, 1)->model().setLocked(true);
    EXPECT_EQ(list().at(1).title, u"Locked Note"_qs);
}

// Random malformed arguments of every call: each is rejected as invalid and
// no note changes.
TEST_F(NoteAutomationTest, RandomBadArgumentsAreRejectedAndChangeNothing)
{
    launchWith({ u"a"_qs, u"b"_qs });
    const QJsonArray before = snapshot();
    const QString good = idText(*shell, 1);
    // The fixed seed makes each run draw the same arguments, so a failure can be repeated.
    QRandomGenerator random(22);
    const auto randomText = [&](qsizetype size) {
        QString text(size, Qt::Uninitialized);
        // The upper bound is exclusive, so the units run from 1 to 0xFFFE and can include lone
        // surrogates.
        for (QChar& c : text)
            c = QChar(char16_t(random.bounded(1, 0xFFFF)));
        return text;
    };
    // Either random text, or the good id with one defect. Its 36 characters are hex digits and
    // hyphens, so putting a "g" at any position breaks it, as does adding 1 to 3 characters or
    // keeping only the first 0 to 35.
    const auto badId = [&]() -> QString {
        switch (random.bounded(4)) {
        case 0: return randomText(random.bounded(0, 80));
        case 1: return QString(good).replace(random.bounded(36), 1, u'g');
        case 2: return good + randomText(random.bounded(1, 4));
        default: return good.left(random.bounded(36));
        }
    };
    // Shifting right by 2 leaves at most 62 bits, so neither the negation nor adding 10081 can
    // overflow. The results are 0 or less, or 10081 or more, just outside the valid range at the
    // closest.
    const auto badMinutes = [&] {
        return random.bounded(2) ? -qint64(random.generate64() >> 2)
                                 : 10081 + qint64(random.generate64() >> 2);
    };
    // Three bytes per character put this just over the limit in UTF-8, while its length in units
    // is only about a third of it.
    const QString hugeText(AutomationArguments::maxTextBytes / 3 + 1, u'€');
    for (int i = 0; i < 500; ++i) {
        // Starts empty, which would count as success, so a case that failed to set it would be
        // caught below.
        NoteAutomation::Outcome outcome;
        // 500 rounds give each of the five cases 100 turns.
        switch (i % 5) {
        case 0: outcome = automation->addPage(badId(), u"x"_qs); break;
        case 1: outcome = automation->tearOffPage(badId()); break;
        case 2:
            outcome = random.bounded(2) ? automation->setPeelAwayTimer(badId(), 5)
                                        : automation->setPeelAwayTimer(good, badMinutes());
            break;
        case 3:
            outcome = random.bounded(2) ? automation->addNote(hugeText)
                                        : automation->addPage(good, hugeText);
            break;
        default: {
            const auto entities = automation->getNotes({ good, badId() });
            ASSERT_TRUE(std::holds_alternative<AutomationError>(entities));
            outcome = std::get<AutomationError>(entities);
        }
        }
        ASSERT_TRUE(outcome) << i;
        EXPECT_EQ(outcome->kind, Kind::InvalidArgs) << i;
    }
    EXPECT_EQ(shell->notes().panels().size(), 3);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
