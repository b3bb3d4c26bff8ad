#include "app/AppDelegate.h"

#include "ShellFakes.h"
#include "editor/SlicedMarkdown.h"
#include "notes/NoteModel.h"
#include "notes/NoteStore.h"
#include "richtext/NoteText.h"
#include "richtext/markdown/MarkdownFormatting.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Calls `onAdded` once, when the next child joins the object it watches (a
// child is not built yet at that point, so its type cannot be asked).
class ChildAddedProbe final : public QObject {
public:
    explicit ChildAddedProbe(std::function<void()> onAdded) : m_onAdded(std::move(onAdded)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && m_onAdded) std::exchange(m_onAdded, {})();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onAdded;
};

class AppDelegateTest : public ::testing::Test, public ShellFixture {
protected:
    AppDelegateTest() { emptyTrash.answer = false; }
    QString settingsPath() const { return dir.filePath(u"settings.ini"_qs); }
    QString notesPath() const { return dir.filePath(u"notes.json"_qs); }

    // Writes notes with the given custom titles as the saved file.
    void saveNotes(const QStringList& titles)
    {
        QList<NoteRecord> records;
        for (qsizetype i = 0; i < titles.size(); ++i) {
            NoteModel note(QUuid::createUuid(), NoteModel::emptyPage(), 0, titles[i],
                QRectF(100.0 + 10 * double(i), 100, 260, 220), false, std::nullopt, true);
            records.append(note.record());
        }
        NoteStore store(dir.path(), clock);
        ASSERT_TRUE(store.saveNow(records));
    }
    QStringList titles(const AppDelegate& delegate) const
    {
        QStringList result;
        for (const NoteWindow* w : delegate.notes().panels())
            result.append(w->model().customTitle());
        return result;
    }
    // Steps the clock and waits for the saves it set off.
    void advance(AppDelegate& delegate, double seconds)
    {
        clock.advance(seconds);
        delegate.notes().store().finishSaves();
    }
    static QStringList savedTitles(const QString& folder)
    {
        FakeClock clock;
        NoteStore store(folder, clock);
        QStringList result;
        for (const NoteRecord& r : store.load())
            result.append(NoteModel(r).customTitle());
        return result;
    }
};

TEST_F(AppDelegateTest, FirstLaunchOpensTheWelcomeNoteWithoutMakingItKey)
{
    auto delegate = makeDelegate();
    delegate->launch();
    ASSERT_EQ(delegate->notes().panels().size(), 1);
    FakeNoteWindow* w = fake(delegate->notes().panels()[0]);
    EXPECT_EQ(w->model().customTitle(), u"Welcome to Skylatch"_qs);
    EXPECT_EQ(w->model().pagesWithCurrent().size(), 2);
    EXPECT_EQ(w->model().pageIndex(), 0);
    EXPECT_TRUE(w->model().content().text().startsWith(u"○ Press Ctrl+Alt+N"_qs));
    EXPECT_TRUE(w->model().content().text().endsWith(u"● Click a circle to tick an item off"_qs));
    EXPECT_EQ(w->rect, QRectF(1108, 608, 300, 260));
    EXPECT_TRUE(w->shownInactive);
    EXPECT_FALSE(w->shownAsKey);
    EXPECT_EQ(w->hiddenFromCapture, false);

    // Seven hot keys, consecutive ids in the table's order.
    ASSERT_EQ(delegate->hotKeys().size(), 7u);
    for (std::size_t i = 1; i < 7; ++i)
        EXPECT_EQ(delegate->hotKeys()[i]->id(), delegate->hotKeys()[0]->id() + i);
    EXPECT_TRUE(delegate->hotKeys()[0]->isRegistered());

    // The welcome note is saved half a second later.
    EXPECT_FALSE(QFile::exists(notesPath()));
    advance(*delegate, 0.5);
    EXPECT_EQ(savedTitles(dir.path()), QStringList { u"Welcome to Skylatch"_qs });
}

TEST_F(AppDelegateTest, ALongNotesFileOpensInBatchesAndAQuitMeanwhileKeepsEveryNote)
{
    QStringList all;
    for (int i = 0; i < 120; ++i)
        all.append(QString::number(i));
    saveNotes(all);

    for (const bool quitEarly : { false, true }) {
        SCOPED_TRACE(quitEarly ? "quit during the launch" : "launch to the end");
        auto delegate = makeDelegate();
        delegate->launch();
        // The first batch at once, the rest from the event loop.
        const qsizetype first = delegate->notes().panels().size();
        EXPECT_GT(first, 0);
        EXPECT_LT(first, all.size());
        EXPECT_FALSE(delegate->hasFinishedLaunching());
        QStringList saved;
        for (const NoteRecord& r : delegate->notes().noteRecords())
            saved.append(NoteModel(r).customTitle());
        EXPECT_EQ(saved, all);

        if (quitEarly) {
            EXPECT_TRUE(delegate->shutDown());
            EXPECT_EQ(savedTitles(dir.path()), all);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(delegate->notes().panels().size(), first);
            continue;
        }
        for (int turn = 0; turn < 200 && !delegate->hasFinishedLaunching(); ++turn)
            QCoreApplication::processEvents();
        EXPECT_TRUE(delegate->hasFinishedLaunching());
        EXPECT_EQ(titles(*delegate), all);
        EXPECT_EQ(delegate->notes().noteRecords().size(), all.size());
    }
}

// All notes hidden while a long file is still opening: the notes that open
// later stay hidden with the others, and showing all brings every one.
TEST_F(AppDelegateTest, NotesOpenedAfterHideAllDuringTheLaunchStayHidden)
{
    QStringList all;
    for (int i = 0; i < 120; ++i)
        all.append(QString::number(i));
    saveNotes(all);
    auto delegate = makeDelegate();
    delegate->launch();
    const qsizetype first = delegate->notes().panels().size();
    ASSERT_LT(first, all.size());
    delegate->watching().hideAllNotes();
    for (int turn = 0; turn < 200 && !delegate->hasFinishedLaunching(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(delegate->hasFinishedLaunching());
    ASSERT_EQ(delegate->notes().panels().size(), all.size());
    for (NoteWindow* w : delegate->notes().panels())
        EXPECT_FALSE(fake(w)->shown) << qPrintable(w->model().customTitle());

    delegate->watching().showAllNotes();
    for (NoteWindow* w : delegate->notes().panels())
        EXPECT_TRUE(fake(w)->shown) << qPrintable(w->model().customTitle());
}

TEST_F(AppDelegateTest, NotesNotOpenYetAreSavedAsReadBySavesDuringTheLaunchAndAtQuit)
{
    // Every kind of field, so a note still waiting for its window cannot
    // lose one on its way back to the file.
    QList<NoteRecord> written;
    for (int i = 0; i < 130; ++i) {
        NoteModel note(QUuid::createUuid(), RichText(u"Note %1\n○ Buy milk\n● Call back"_qs.arg(i)),
            i % 8, u"title %1"_qs.arg(i), QRectF(100 + i, 100, 260, 220), i % 3 == 0, 300.0 + i,
            i % 2 == 0);
        NoteRecord r = note.record();
        r.colorIndex = i % 11; // some outside the palette, kept as stored
        if (i % 4 == 0) r.frame = QRectF(-9000 - i, 5000, 260, 220); // off every screen
        r.fontStyle = allNoteFontStyles[std::size_t(i) % allNoteFontStyles.size()];
        if (i % 5 == 0) r.isLocked = true;
        if (i % 6 == 0) r.isPrivate = true;
        if (i % 7 == 0) r.linkedApp = LinkedApp { u"org.example.Mail"_qs, u"Mail"_qs };
        if (i % 3 == 1) r.expiresAt = StoredDate::fromReferenceSeconds(9e8 + i + 0.25);
        if (i % 2 == 1) {
            r.extraPages = QList<PageRecord> { PageRecord::fromPage(
                RichText(u"second page %1"_qs.arg(i)), 3) };
            r.pageIndex = 1;
        }
        written.append(r);
    }
    ASSERT_TRUE(NoteStore(dir.path(), clock).saveNow(written));
    const QList<NoteRecord> asRead = NoteStore(dir.path(), clock).load();
    ASSERT_EQ(asRead.size(), written.size());

    auto delegate = makeDelegate();
    delegate->launch();
    const qsizetype open = delegate->notes().panels().size();
    ASSERT_GT(open, 0);
    ASSERT_LT(open, asRead.size());
    const auto expectUnopenedIntact = [&] {
        const QList<NoteRecord> saved = NoteStore(dir.path(), clock).load();
        ASSERT_EQ(saved.size(), asRead.size());
        for (qsizetype i = open; i < asRead.size(); ++i)
            EXPECT_EQ(saved[i], asRead[i]) << "note " << i;
        EXPECT_EQ(NoteModel(saved[0]).customTitle(), u"edited"_qs);
    };

    // An edit of an open note saves while most notes are still waiting.
    delegate->notes().panels()[0]->model().setCustomTitle(u"edited"_qs);
    advance(*delegate, 0.5);
    ASSERT_FALSE(delegate->hasFinishedLaunching());
    {
        SCOPED_TRACE("save during the launch");
        expectUnopenedIntact();
    }
    EXPECT_TRUE(delegate->shutDown());
    {
        SCOPED_TRACE("save at quit");
        expectUnopenedIntact();
    }
}

TEST_F(AppDelegateTest, LaunchWithAnEmptyNotesFileOpensOneBlankKeyNote)
{
    Config(settingsPath()).setBool(Config::Key::HasSeenWelcome, true);
    saveNotes({});
    auto delegate = makeDelegate();
    delegate->launch();
    ASSERT_EQ(delegate->notes().panels().size(), 1);
    FakeNoteWindow* w = fake(delegate->notes().panels()[0]);
    EXPECT_TRUE(w->shownAsKey);
    EXPECT_TRUE(w->model().isEmpty());
    EXPECT_TRUE(w->model().isPinned());
    EXPECT_EQ(w->rect, QRectF(1148, 648, 260, 220));
}

TEST_F(AppDelegateTest, SavedNotesOpenInFileOrderAndABadFileFallsBackToTheBackup)
{
    saveNotes({ u"a"_qs, u"b"_qs, u"c"_qs });
    saveNotes({ u"x"_qs }); // the first file becomes the backup
    {
        QFile file(notesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
    }
    auto delegate = makeDelegate();
    delegate->launch();
    EXPECT_EQ(titles(*delegate), (QStringList { u"a"_qs, u"b"_qs, u"c"_qs }));
    for (NoteWindow* w : delegate->notes().panels())
        EXPECT_FALSE(fake(w)->shownAsKey);
    EXPECT_EQ(delegate->notes().noteSummaries()[1].title, u"b"_qs);
}

TEST_F(AppDelegateTest, QuitWritesOnceAtOnceAndClosingWindowsThenChangeNothing)
{
    saveNotes({ u"keep"_qs, u"also"_qs });
    auto delegate = makeDelegate();
    delegate->launch();
    delegate->notes().panels()[0]->model().setCustomTitle(u"typed"_qs);
    clock.advance(0.2);
    EXPECT_TRUE(delegate->shutDown());
    EXPECT_TRUE(delegate->isTerminating());
    EXPECT_EQ(savedTitles(dir.path()), (QStringList { u"typed"_qs, u"also"_qs }));
    ASSERT_TRUE(QFile::remove(notesPath()));
    advance(*delegate, 1.0);
    EXPECT_FALSE(QFile::exists(notesPath())) << "the pending save was cancelled";

    fake(delegate->notes().panels()[0])->close();
    EXPECT_EQ(delegate->notes().panels().size(), 2);
    EXPECT_TRUE(delegate->notes().trash().items().isEmpty());
}

TEST_F(AppDelegateTest, ClosingGoesToRecentlyDeletedUnlessTheNoteIsEmpty)
{
    Config(settingsPath()).setBool(Config::Key::HasSeenWelcome, true);
    saveNotes({ u""_qs, u"only a title"_qs, u"third"_qs });
    auto delegate = makeDelegate();
    delegate->launch();
    int changes = 0;
    QObject::connect(delegate.get(), &AppDelegate::changed, [&changes] { ++changes; });

    NoteWindow* empty = delegate->notes().panels()[0];
    fake(empty)->close();
    EXPECT_TRUE(delegate->notes().trash().items().isEmpty());
    fake(delegate->notes().panels()[0])->close();
    ASSERT_EQ(delegate->notes().trash().items().size(), 1);
    EXPECT_EQ(titles(*delegate), QStringList { u"third"_qs });
    EXPECT_EQ(changes, 2);

    advance(*delegate, 0.5);
    EXPECT_EQ(savedTitles(dir.path()), QStringList { u"third"_qs });

    // A later change of a closed note's model reaches nothing.
    const QUuid restoredId = delegate->notes().trash().items()[0].record.id;
    delegate->notes().restoreFromTrash(restoredId);
    ASSERT_EQ(delegate->notes().panels().size(), 2);
    FakeNoteWindow* restored = fake(delegate->notes().panels()[1]);
    EXPECT_EQ(restored->model().id(), restoredId);
    EXPECT_EQ(restored->rect, QRectF(110, 100, 260, 220));
    EXPECT_TRUE(restored->shownAsKey);
    EXPECT_TRUE(delegate->notes().trash().items().isEmpty());
    delegate->notes().restoreFromTrash(restoredId); // gone: nothing happens
    EXPECT_EQ(delegate->notes().panels().size(), 2);
}

TEST_F(AppDelegateTest, EmptyingRecentlyDeletedAsksWithTheCount)
{
    EXPECT_EQ(NoteLifecycle::emptyTrashMessage(1), u"Permanently delete 1 note?"_qs);
    EXPECT_EQ(NoteLifecycle::emptyTrashMessage(5), u"Permanently delete 5 notes?"_qs);

    saveNotes({ u"a"_qs, u"b"_qs });
    auto delegate = makeDelegate();
    delegate->launch();
    delegate->notes().emptyTrash();
    EXPECT_TRUE(emptyTrash.asked.empty()) << "nothing to empty: no alert";

    fake(delegate->notes().panels()[1])->close();
    fake(delegate->notes().panels()[0])->close();
    emptyTrash.answer = false;
    delegate->notes().emptyTrash();
    EXPECT_EQ(emptyTrash.asked, std::vector<int> { 2 });
    EXPECT_EQ(delegate->notes().trash().items().size(), 2);
    emptyTrash.answer = true;
    delegate->notes().emptyTrash();
    EXPECT_TRUE(delegate->notes().trash().items().isEmpty());
}

TEST_F(AppDelegateTest, EveryChangeOfAnOpenNoteSchedulesOneSave)
{
    saveNotes({ u"a"_qs });
    auto delegate = makeDelegate();
    delegate->launch();
    int changes = 0;
    QObject::connect(delegate.get(), &AppDelegate::changed, [&changes] { ++changes; });
    NoteModel& note = delegate->notes().panels()[0]->model();
    note.setColorIndex(3);
    clock.advance(0.3);
    note.setCustomTitle(u"b"_qs);
    EXPECT_EQ(changes, 2);
    advance(*delegate, 0.3);
    EXPECT_EQ(savedTitles(dir.path()), QStringList { u"a"_qs }) << "debounced";
    advance(*delegate, 0.2);
    EXPECT_EQ(savedTitles(dir.path()), QStringList { u"b"_qs });
}

// The editor writes a note's text back on every key: the shell hears of it
// once the title it shows changes, and the save follows every write.
TEST_F(AppDelegateTest, TextWritesTellTheShellOnlyOfANewTitle)
{
    saveNotes({ u"a"_qs });
    auto delegate = makeDelegate();
    delegate->launch();
    NoteModel& note = delegate->notes().panels()[0]->model();
    // The title then comes from the text.
    note.setCustomTitle(QString());
    note.setContent(RichText(u"a"_qs));
    QCoreApplication::processEvents();
    int changes = 0;
    QObject::connect(delegate.get(), &AppDelegate::changed, [&changes] { ++changes; });
    const auto write = [&](const QStringList& texts) {
        for (const QString& text : texts)
            note.setContent(RichText(text));
        QCoreApplication::processEvents();
    };
    write({ u"a\nmore"_qs, u"a\nmore text"_qs });
    EXPECT_EQ(changes, 0) << "same title";
    write({ u"ab\nmore"_qs, u"abc\nmore"_qs });
    EXPECT_EQ(changes, 1) << "one new title for the burst";
    EXPECT_EQ(delegate->notes().noteSummaries()[0].title, u"abc"_qs);
    write({ u"abcd"_qs, u"abc"_qs });
    EXPECT_EQ(changes, 1) << "back to the title it had";
    note.setColorIndex(2);
    EXPECT_EQ(changes, 2) << "other fields tell at once";
    advance(*delegate, 0.5);
    FakeClock reading;
    const QList<NoteRecord> saved = NoteStore(dir.path(), reading).load();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(NoteModel(saved[0]).content().text(), u"abc"_qs);
}

TEST_F(AppDelegateTest, APendingSaveDiesWithItsOwnerInsteadOfWritingNoNotes)
{
    saveNotes({ u"a"_qs, u"b"_qs });
    auto delegate = makeDelegate();
    delegate->launch();
    delegate->notes().panels()[0]->model().setColorIndex(2);
    delegate.reset();
    clock.advance(1.0);
    EXPECT_EQ(savedTitles(dir.path()), (QStringList { u"a"_qs, u"b"_qs }));
}

// A note made from a long text opens once the text is converted over
// several event-loop turns, as if converted at once; a quit meanwhile opens
// and saves it.
TEST_F(AppDelegateTest, ANoteFromALongTextOpensOnceConvertedAndAQuitKeepsIt)
{
    Config(settingsPath()).setBool(Config::Key::HasSeenWelcome, true);
    QString text;
    for (int i = 0; text.size() < 3 * SlicedMarkdown::kAtOnceLength; ++i)
        text += u"- [ ] item %1\n"_qs.arg(i);
    const RichText expected
        = normalizeNoteText(MarkdownFormatting::attributedString(text), NoteFontStyle::Standard);

    for (const bool quitEarly : { false, true }) {
        SCOPED_TRACE(quitEarly ? "quit during the conversion" : "conversion to the end");
        auto delegate = makeDelegate();
        delegate->launch();
        const QList<NoteWindow*>& panels = delegate->notes().panels();
        const qsizetype before = panels.size();
        EXPECT_TRUE(delegate->notes().createNote(text, false));
        EXPECT_EQ(panels.size(), before);
        if (quitEarly) {
            EXPECT_TRUE(delegate->shutDown());
            FakeClock storeClock;
            const QList<NoteRecord> saved = NoteStore(dir.path(), storeClock).load();
            EXPECT_TRUE(std::any_of(saved.cbegin(), saved.cend(),
                [&](const NoteRecord& r) { return NoteModel(r).content() == expected; }));
            // Saved without a window: none was made during the quit.
            EXPECT_EQ(panels.size(), before);
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return panels.size() == before + 1; }, 30000));
        ASSERT_EQ(panels.size(), before + 1);
        EXPECT_EQ(panels.last()->model().content(), expected);
    }
}

// Long texts go in one after another; a quit finishes only the one under
// way, unshown, and drops the rest, telling each whether its note was made.
TEST_F(AppDelegateTest, AQuitKeepsTheNoteBeingMadeAndDropsTheTextsStillWaiting)
{
    Config(settingsPath()).setBool(Config::Key::HasSeenWelcome, true);
    const auto longText = [](int n) {
        QString text = u"text %1\n"_qs.arg(n);
        while (text.size() < 3 * SlicedMarkdown::kAtOnceLength)
            text += u"- [ ] item of text %1\n"_qs.arg(n);
        return text;
    };
    auto delegate = makeDelegate();
    delegate->launch();
    const QList<NoteWindow*>& panels = delegate->notes().panels();
    const qsizetype before = panels.size();
    QList<std::optional<bool>> told(3);
    for (int n = 0; n < 3; ++n)
        delegate->notes().createNote(longText(n), false, [&told, n](bool made) { told[n] = made; });
    EXPECT_EQ(told, QList<std::optional<bool>>(3));

    EXPECT_TRUE(delegate->shutDown());
    EXPECT_EQ(told, (QList<std::optional<bool>> { true, false, false }));
    // Its note is saved without a window.
    EXPECT_EQ(panels.size(), before);
    FakeClock storeClock;
    const QList<NoteRecord> saved = NoteStore(dir.path(), storeClock).load();
    for (int n = 0; n < 3; ++n) {
        const QString start = u"text %1\n"_qs.arg(n);
        const auto holding = std::count_if(saved.cbegin(), saved.cend(),
            [&](const NoteRecord& r) { return NoteModel(r).content().text().startsWith(start); });
        EXPECT_EQ(holding, n == 0 ? 1 : 0) << "text " << n;
    }
}

// Long texts that come together, as calls the bus hands over in one go,
// open their notes one per event-loop turn, none in the turn they came in:
// whatever waits meanwhile (a signal to quit) is taken between any two.
TEST_F(AppDelegateTest, LongTextsThatComeTogetherOpenTheirNotesInTurnsOfTheirOwn)
{
    Config(settingsPath()).setBool(Config::Key::HasSeenWelcome, true);
    auto delegate = makeDelegate();
    delegate->launch();
    const QList<NoteWindow*>& panels = delegate->notes().panels();
    const qsizetype before = panels.size();
    // One paragraph each, longer than is converted at once.
    const auto longLine = [](int n) -> QString {
        return u"text %1 "_qs.arg(n)
            + u"lorem ipsum "_qs.repeated(SlicedMarkdown::kAtOnceLength / 12 + 1);
    };
    for (int n = 0; n < 3; ++n)
        QMetaObject::invokeMethod(
            delegate.get(), [&, n] { delegate->notes().createNote(longLine(n), false); },
            Qt::QueuedConnection);
    // The notes open at each turn, from the turn the texts came in.
    QObject turns;
    QList<qsizetype> opened;
    std::function<void()> count;
    count = [&] {
        opened.append(panels.size() - before);
        if (opened.last() < 3) QMetaObject::invokeMethod(&turns, count, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&turns, count, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty() && opened.last() == 3; }, 30000));
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.first(), 0);
    for (qsizetype turn = 1; turn < opened.size(); ++turn)
        EXPECT_LE(opened[turn] - opened[turn - 1], 1) << "turn " << turn;
}

// Input that comes while a long text is converted (a signal to quit, a
// click on the tray's Quit) is taken before that text's note opens: Qt
// sends posted events before it reads such input, and opening the note of
// one long paragraph takes a long turn of its own.
TEST_F(AppDelegateTest, InputThatComesWhileATextIsConvertedIsTakenBeforeItsNoteOpens)
{
    Config(settingsPath()).setBool(Config::Key::HasSeenWelcome, true);
    auto delegate = makeDelegate();
    delegate->launch();
    NoteLifecycle& notes = delegate->notes();
    int ends[2] = { -1, -1 };
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    QSocketNotifier input(ends[0], QSocketNotifier::Read);
    QStringList order;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        EXPECT_EQ(::read(ends[0], &byte, 1), 1);
        order.append(u"input"_qs);
    });
    QObject::connect(&notes, &NoteLifecycle::windowOpened, [&] { order.append(u"opened"_qs); });
    // The first child the notes gain is the text's conversion: the input
    // comes as it starts.
    ChildAddedProbe probe([&] { EXPECT_EQ(::write(ends[1], "q", 1), 1); });
    notes.installEventFilter(&probe);

    notes.createNote(u"lorem ipsum "_qs.repeated(SlicedMarkdown::kAtOnceLength / 12 + 1), false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 30000));
    EXPECT_EQ(order.join(u", "_qs).toStdString(), "input, opened");
    notes.removeEventFilter(&probe);
    input.setEnabled(false);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST_F(AppDelegateTest, CreationsPlaceAndCopyAsTheirRowsSay)
{
    Config(settingsPath()).setBool(Config::Key::HasSeenWelcome, true);
    saveNotes({ u"source"_qs, u"b"_qs, u"c"_qs });
    auto delegate = makeDelegate();
    delegate->launch();

    delegate->notes().newNote(); // three open: 84 pt in
    EXPECT_EQ(fake(delegate->notes().panels().last())->rect, QRectF(1064, 564, 260, 220));

    EXPECT_TRUE(delegate->notes().createNote(u"one\n\ntwo"_qs, false));
    FakeNoteWindow* fromText = fake(delegate->notes().panels().last());
    EXPECT_EQ(fromText->rect.size(), QSizeF(260, 150));
    EXPECT_FALSE(fromText->shownAsKey);

    NoteWindow* source = delegate->notes().panels()[0];
    NoteModel& from = source->model();
    from.setColorIndex(4);
    from.setPinned(false);
    from.setFontStyle(NoteFontStyle::Serif);
    from.setPrivate(true);
    from.setLocked(true);
    from.addPage(u"second"_qs);

    // The window's own ways in: its tear-off and its duplicate request.
    const qsizetype before = delegate->notes().panels().size();
    Q_EMIT source->events().pageTornOff(from.content());
    ASSERT_EQ(delegate->notes().panels().size(), before + 1);
    FakeNoteWindow* torn = fake(delegate->notes().panels().last());
    EXPECT_EQ(torn->rect, QRectF(378, 109, 221, 187));
    EXPECT_EQ(torn->model().colorIndex(), 4);
    EXPECT_FALSE(torn->model().isPinned());
    EXPECT_EQ(torn->model().fontStyle(), NoteFontStyle::Serif);
    EXPECT_EQ(torn->model().customTitle(), QString());
    EXPECT_FALSE(torn->shownAsKey);

    Q_EMIT source->events().duplicateRequested();
    FakeNoteWindow* copy = fake(delegate->notes().panels().last());
    EXPECT_EQ(copy->rect, QRectF(128, 72, 260, 220));
    EXPECT_NE(copy->model().id(), from.id());
    EXPECT_EQ(copy->model().customTitle(), u"source"_qs);
    EXPECT_EQ(copy->model().pagesWithCurrent().size(), 2);
    EXPECT_EQ(copy->model().fontStyle(), NoteFontStyle::Serif);
    EXPECT_FALSE(copy->model().isPrivate());
    EXPECT_FALSE(copy->model().isLocked());
    EXPECT_TRUE(copy->shownAsKey);

    // Summaries follow the window order; a locked note hides its text.
    from.setCustomTitle(u"   "_qs);
    EXPECT_EQ(delegate->notes().noteSummaries()[0].title, u"Locked Note"_qs);
    EXPECT_EQ(delegate->notes().noteSummaries().size(), delegate->notes().panels().size());
}

TEST_F(AppDelegateTest, WindowEventsReachTheShell)
{
    saveNotes({ u"a"_qs, u"b"_qs });
    auto delegate = makeDelegate();
    delegate->launch();
    NoteWindow* second = delegate->notes().panels()[1];
    EXPECT_EQ(delegate->notes().lastActivePanel(), nullptr);
    Q_EMIT second->events().activated();
    EXPECT_EQ(delegate->notes().lastActivePanel(), second);

    // A user move is saved half a second later, with the frame the window wrote.
    second->model().setFrame(QRectF(40, 50, 260, 220));
    ASSERT_TRUE(QFile::remove(notesPath()));
    Q_EMIT second->events().frameChangedByUser();
    advance(*delegate, 0.5);
    ASSERT_TRUE(QFile::exists(notesPath()));
    FakeClock readClock;
    EXPECT_EQ(NoteStore(dir.path(), readClock).load()[1].frame, QRectF(40, 50, 260, 220));
}

TEST_F(AppDelegateTest, SettingsAreReadAtConstruction)
{
    {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nfadeWhenIdle=maybe\nlayout=Grid\nhideFromCapture=true\n");
    }
    auto delegate = makeDelegate();
    EXPECT_TRUE(delegate->fadeWhenIdle());
    EXPECT_EQ(delegate->layout(), NoteLayout::Free);
    EXPECT_TRUE(delegate->hideFromCapture());
    delegate->launch();
    EXPECT_EQ(fake(delegate->notes().panels()[0])->hiddenFromCapture, true);

    Config(settingsPath()).setBool(Config::Key::FadeWhenIdle, false);
    EXPECT_FALSE(makeDelegate()->fadeWhenIdle());
}

TEST_F(AppDelegateTest, AFrameOffEveryScreenOpensAtTheTopRight)
{
    Config(settingsPath()).setBool(Config::Key::HasSeenWelcome, true);
    NoteModel far(QUuid::createUuid(), NoteModel::emptyPage(), 0, u"far"_qs,
        QRectF(3000, 100, 300, 200), false, std::nullopt, true);
    ASSERT_TRUE(NoteStore(dir.path(), clock).saveNow({ far.record() }));
    auto delegate = makeDelegate();
    delegate->launch();
    EXPECT_EQ(fake(delegate->notes().panels()[0])->rect, QRectF(1108, 668, 300, 200));
    // The saved frame changes only when the window reports a move.
    EXPECT_EQ(delegate->notes().panels()[0]->model().frame(), QRectF(3000, 100, 300, 200));
}

// At a scale where the screen is small, a note saved near the top would
// open with its strip above the screen: it opens inside, and its saved
// frame waits for the user to move it.
TEST_F(AppDelegateTest, ANoteOverTheScreensTopEdgeOpensInsideItsSavedFrameKept)
{
    Config(settingsPath()).setBool(Config::Key::HasSeenWelcome, true);
    NoteModel high(QUuid::createUuid(), NoteModel::emptyPage(), 0, u"high"_qs,
        QRectF(100, 800, 300, 200), false, std::nullopt, true);
    ASSERT_TRUE(NoteStore(dir.path(), clock).saveNow({ high.record() }));
    auto delegate = makeDelegate();
    delegate->launch();
    EXPECT_EQ(fake(delegate->notes().panels()[0])->rect, QRectF(100, 700, 300, 200));
    EXPECT_EQ(delegate->notes().panels()[0]->model().frame(), QRectF(100, 800, 300, 200));
}

} // namespace
