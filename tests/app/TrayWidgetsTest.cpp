// The Quick Add view and the tray menu's widgets, offscreen.
#include "app/quick_add/widgets/QuickAddPanel.h"
#include "app/quick_add/widgets/QuickAddView.h"
#include "app/tray/TrayMenuBuilder.h"
#include "app/tray/widgets/TrayIcon.h"
#include "app/tray/widgets/TrayIconImage.h"
#include "app/tray/widgets/TrayMenu.h"
#include "app/update/PackagedUpdater.h"
#include "notes/NoteStore.h"

#include "ShellFakes.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a delegate with the real Quick Add panel but fake note windows, so key presses run
// through the true editor while saved notes stay cheap. The environment is put together by hand
// because the panel has to be caught as it is made.
class QuickAddViewTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override
    {
        AppDelegate::Environment env;
        env.dataFolder = dir.path();
        env.settings = std::make_unique<Config>(dir.filePath(QStringLiteral("settings.ini")));
        env.clock = &clock;
        env.makeWindow = [](std::unique_ptr<NoteModel> model, const QRectF& rect, NoteMenuShell&,
                             const MoveGate&, QObject* parent) -> NoteWindow* {
            // Handed out as a raw pointer with a parent, so Qt's parent and child ownership
            // applies to it.
            return new FakeNoteWindow(std::move(model), rect, parent);
        };
        env.makeQuickAddWindow = [this](QuickAddController& controller) {
            auto made = std::make_unique<QuickAddPanel>(controller, nullptr);
            // Ownership goes back to the caller with the return. The fixture keeps only a plain
            // pointer, valid as long as the panel lives.
            panel = made.get();
            return made;
        };
        // No screen at all.
        screens.geometry = ScreenGeometry();
        app = std::make_unique<AppDelegate>(std::move(env), screens, pointer);
    }

    // Declared in the derived class, so it is destroyed before the ShellFixture base whose clock,
    // screens and pointer it was given.
    std::unique_ptr<AppDelegate> app;
    // Stays null until the factory in SetUp runs, which is why a test first toggles Quick Add and
    // then checks it.
    QuickAddPanel* panel = nullptr;
};

TEST_F(QuickAddViewTest, AltReturnTwiceShowsTwoSavedAndTheNextShowClearsIt)
{
    app->toggleQuickAdd();
    ASSERT_NE(panel, nullptr);
    QPlainTextEdit* editor = panel->view().editor();
    EXPECT_EQ(panel->width(), QuickAddView::kWidth);
    QTest::keyClicks(editor, QStringLiteral("alpha"));
    // Alt+Return saves the text as a note, empties the field and leaves the panel open. The second
    // text can therefore be typed straight away, and the counter reaches two.
    QTest::keyClick(editor, Qt::Key_Return, Qt::AltModifier);
    QTest::keyClicks(editor, QStringLiteral("beta"));
    QTest::keyClick(editor, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(app->notes().panels().size(), 2);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_EQ(panel->view().savedLabel()->text(), u"2 saved"_qs);

    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    app->toggleQuickAdd();
    // The fade sits on the label's parent widget, not on the label, so the effect is fetched from
    // there.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(
        panel->view().savedLabel()->parentWidget()->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    // Waits up to two seconds while events run, since the opacity need not be zero at the moment
    // the panel is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fade->opacity() == 0.0; }, 2000));
}

TEST_F(QuickAddViewTest, TheFieldGrowsFromOneToTenLinesAndThePanelFollows)
{
    app->toggleQuickAdd();
    QPlainTextEdit* editor = panel->view().editor();
    EXPECT_EQ(panel->view().shownLines(), 1);
    const int oneLine = panel->height();
    // Height and top are noted while one line is shown. The same y later means that the panel
    // grows downwards and its upper edge stays put.
    const int top = panel->y();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    // Three line breaks after the first line make four lines.
    EXPECT_EQ(panel->view().shownLines(), 4);
    EXPECT_GT(panel->height(), oneLine);
    EXPECT_EQ(panel->y(), top);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    // The text now has 24 lines, but the field stops growing at kMaxLines.
    EXPECT_EQ(panel->view().shownLines(), QuickAddView::kMaxLines);
    // Shift+Return only breaks the line; none of the 23 presses may have saved a note.
    EXPECT_TRUE(app->notes().panels().isEmpty());
}

TEST(TrayMenuWidgetTest, DrawsRowsAndRebuildsOnlyWhenTheyChange)
{
    TrayMenu menu;
    TrayMenuState state;
    state.available = TrayMenuBuilder::availableCommands();
    state.notes = { { QUuid::createUuid(), u"A & B"_qs } };
    // The result says whether the menu was rebuilt. The second call passes equal rows, since the
    // state keeps the same note id, and so must leave the actions alone.
    EXPECT_TRUE(menu.show(TrayMenuBuilder::rows(state)));
    EXPECT_FALSE(menu.show(TrayMenuBuilder::rows(state)));

    const QList<QAction*> actions = menu.menu()->actions();
    // There is one action per row, separators included, so positions in the two lists match.
    ASSERT_EQ(actions.size(), TrayMenuBuilder::rows(state).size());
    EXPECT_EQ(actions.first()->text(), u"New Note"_qs);
    EXPECT_EQ(actions.first()->shortcut(), QKeySequence(u"Ctrl+Alt+N"_qs));
    EXPECT_TRUE(actions.last()->isEnabled());
    const auto note = std::find_if(
        actions.begin(), actions.end(), [](QAction* a) { return a->text() == u"A && B"_qs; });
    ASSERT_NE(note, actions.end());

    QSignalSpy chosen(&menu, &TrayMenu::chosen);
    (*note)->trigger();
    EXPECT_EQ(chosen.count(), 0); // delivered once the menu is done
    // The signal arrives through the event loop, so the test has to let it run, for at most a
    // second.
    EXPECT_TRUE(chosen.wait(1000));
    // The signal carries the whole row, so the receiver gets command, id and argument together and
    // need not look the row up again.
    EXPECT_EQ(chosen.takeFirst().at(0).value<TrayMenuRow>().command, TrayCommand::FocusNote);

    // Rebuilding keeps no old submenu behind.
    const qsizetype submenus = menu.menu()->findChildren<QMenu*>().size();
    // A note is a plain row without a submenu. The rebuild it forces must therefore leave the
    // number of submenus as it was; a higher number would mean old ones pile up.
    state.notes.append({ QUuid::createUuid(), u"C"_qs });
    EXPECT_TRUE(menu.show(TrayMenuBuilder::rows(state)));
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.menu()->findChildren<QMenu*>().size(), submenus);
}

TEST(TrayIconImageTest, GlyphIsDrawnInTheTraysInk)
{
    for (const bool dark : { false, true }) {
        const QImage image = TrayIconImage::glyph(36, dark);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Faint pixels on the soft edge of the glyph are left out, because their stored
                // colour need not be the exact ink.
                if (c.alpha() < 200) continue;
                ++inked;
                EXPECT_EQ(c.rgb(), dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
        }
        // A blank image would pass the colour check without comparing anything. At least 73 solid
        // pixels are needed out of 36 by 36.
        EXPECT_GT(inked, 36 * 2) << "dark " << dark;
    }
    const QIcon icon = TrayIconImage::icon(false);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(18, 18)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(36, 36)));
}

} // namespace

TEST(TrayIconTest, UpdateRowsFollowTheUpdater)
{
    // Used here as a plain object. It is declared first so that it outlives the delegate and the
    // tray, which are destroyed before it.
    ShellFixture fixture;
    auto delegate = fixture.makeDelegate();
    TrayIcon tray(*delegate);
    // Finds the first action whose text begins with the given words. It searches afresh on each
    // call, because a rebuild may replace the actions and leave an older pointer useless.
    const auto action = [&tray](const QString& text) -> QAction* {
        for (QAction* a : tray.menu().menu()->actions()) {
            if (a->text().startsWith(text)) return a;
        }
        return nullptr;
    };
    ASSERT_TRUE(action(u"About Skylatch"_qs));
    EXPECT_TRUE(action(u"About Skylatch"_qs)->isEnabled());
    ASSERT_TRUE(action(u"Check for Updates Automatically"_qs));
    EXPECT_FALSE(action(u"Check for Updates Automatically"_qs)->isEnabled()) << "no updater yet";

    PackagedUpdater updater(delegate->settings());
    // Set before the tray gets the updater, so the unchecked mark below must have been read from
    // the updater.
    updater.setAutomaticChecks(false);
    tray.setUpdater(&updater);
    QAction* automatic = action(u"Check for Updates Automatically"_qs);
    ASSERT_TRUE(automatic);
    EXPECT_TRUE(automatic->isEnabled());
    EXPECT_FALSE(automatic->isChecked());
    updater.setAutomaticChecks(true);
    // The updater was changed directly, so the menu is told to read it again before the mark is
    // checked.
    tray.refresh();
    EXPECT_TRUE(action(u"Check for Updates Automatically"_qs)->isChecked());
    // Updates come with the distribution's packages: no check can start.
    ASSERT_TRUE(action(u"Check for Updates"_qs + QChar(0x2026)));
    // The ellipsis is part of the search, since the shorter prefix would also match "Check for
    // Updates Automatically".
    EXPECT_FALSE(action(u"Check for Updates"_qs + QChar(0x2026))->isEnabled());
}

// A long notes file opens a batch per turn: the menu is not rebuilt for
// every batch (each rebuild makes a row for every note open so far), yet
// shows the notes open so far when opened and every note at the end.
TEST(TrayIconTest, MenuFollowsALongLaunchWhenOpenedAndAtItsEnd)
{
    ShellFixture fixture;
    fixture.skipWelcome = true;
    QList<NoteRecord> records;
    // The titles share the prefix "Note ", by which noteRows counts them later. "New Note" begins
    // differently and is not counted.
    for (int i = 0; i < 400; ++i) {
        const NoteModel note(QUuid::createUuid(), NoteModel::emptyPage(), 0, u"Note %1"_qs.arg(i),
            QRectF(100, 100, 260, 220), false, std::nullopt, true);
        records.append(note.record());
    }
    NoteStore store(fixture.dir.path(), fixture.clock);
    // The notes must be on disk before the launch, which reads them from the same folder.
    ASSERT_TRUE(store.saveNow(records));
    auto delegate = fixture.makeDelegate();
    delegate->launch();
    TrayIcon tray(*delegate);
    QMenu* menu = tray.menu().menu();
    const auto noteRows = [menu] {
        qsizetype rows = 0;
        for (const QAction* a : menu->actions())
            rows += a->text().startsWith(u"Note "_qs) ? 1 : 0;
        return rows;
    };
    ASSERT_FALSE(delegate->hasFinishedLaunching());
    // This pointer turns null when the action is deleted, so it shows whether the menu was rebuilt
    // without counting rebuilds.
    const QPointer<QAction> first = menu->actions().first();

    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    ASSERT_FALSE(delegate->hasFinishedLaunching()) << "too few notes to open in batches";
    EXPECT_TRUE(first) << "rebuilt for a batch";
    // The signal is sent by hand, so no popup has to open. It makes the menu catch up with the
    // notes open at this moment, whatever their number.
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(noteRows(), delegate->notes().panels().size());
    Q_EMIT menu->aboutToHide();

    // The limit of 500 turns lets a launch that never finishes fail the check below instead of
    // hanging the test.
    for (int turn = 0; turn < 500 && !delegate->hasFinishedLaunching(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(delegate->hasFinishedLaunching());
    // One more turn lets the menu follow the end of the launch before its rows are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(noteRows(), records.size());
}

// Of two clicks close together the tray reports the second as a double
// click alone; when Escape shut the menu between them, that click still
// has to open it.
TEST(TrayIconTest, LeftClicksOpenTheMenuWhateverTheirSpacing)
{
    // One way of clicking the icon, and whether it must open a menu that was just closed.
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        bool opens;
    };
    const Case cases[] = {
        { QSystemTrayIcon::Trigger, true },
        { QSystemTrayIcon::DoubleClick, true },
        // Qt opens the menu for a right click itself.
        { QSystemTrayIcon::Context, false },
        { QSystemTrayIcon::MiddleClick, false },
    };
    ShellFixture fixture;
    auto delegate = fixture.makeDelegate();
    TrayIcon tray(*delegate);
    QMenu* menu = tray.menu().menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each round opens the menu with a plain click and hides it again, as Escape would, before
        // the click under test arrives. Hiding it at the end gives the next round a closed menu.
        tray.activate(QSystemTrayIcon::Trigger);
        ASSERT_TRUE(menu->isVisible());
        menu->hide();
        tray.activate(c.reason);
        EXPECT_EQ(menu->isVisible(), c.opens);
        menu->hide();
    }
}
