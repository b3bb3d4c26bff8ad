/*
 * Drives the Quick Add panel through an AppDelegate built on fakes and checks which keys save,
 * discard or keep the text, and where the keyboard goes afterwards. Text goes straight into the
 * controller's model and keys into handleKey, so no real window is needed. Results are read from
 * the fake note windows and from the list of windows that the shell asked to activate. The last
 * test checks the panel's placement as plain geometry, without a delegate.
 */
#include "app/quick_add/QuickAddController.h"
#include "app/quick_add/QuickAddPlacement.h"

#include "ShellFakes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

constexpr quint64 kTestWindow = 0x1234;

class QuickAddControllerTest : public ::testing::Test, public ShellFixture {
public:
    void SetUp() override
    {
        app = makeDelegate();
        // Has to be set before the panel is toggled open: the tests expect the keyboard to go back
        // to the window that was active at that moment.
        activeWindow.active = kTestWindow;
    }
    QuickAddController& quickAdd() { return app->quickAdd(); }
    void open()
    {
        app->toggleQuickAdd();
        ASSERT_TRUE(quickAdd().isShown());
        // The panel has the keyboard now.
        activeWindow.active = 0x9999;
    }
    // Appends rather than replaces, so text typed after Shift+Return lands behind the line break.
    void type(const QString& text) { quickAdd().model().setText(quickAdd().model().text() + text); }
    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return quickAdd().handleKey(key, modifiers);
    }
    QStringList noteTexts() const
    {
        QStringList texts;
        for (const NoteWindow* w : app->notes().panels())
            texts.append(w->model().content().text());
        return texts;
    }

    // Being a member of the derived class, it is destroyed before the fakes in ShellFixture, which
    // it was given pointers to.
    std::unique_ptr<AppDelegate> app;
};

TEST_F(QuickAddControllerTest, ReturnSavesOneNoteClosesAndGivesTheKeyboardBack)
{
    open();
    type(u"first line"_qs);
    EXPECT_TRUE(press(Qt::Key_Return, Qt::ShiftModifier));
    type(u"second line"_qs);
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_FALSE(quickAdd().isShown());
    ASSERT_EQ(noteTexts(), QStringList { u"first line\nsecond line"_qs });
    // Saved, not brought forward.
    EXPECT_TRUE(fake(app->notes().panels()[0])->shownInactive);
    EXPECT_FALSE(fake(app->notes().panels()[0])->shownAsKey);
    // One activation, of the window from before the opening; 0x9999 here would mean the active
    // window was read too late, at closing.
    EXPECT_EQ(activeWindow.activated, std::vector<quint64> { kTestWindow });
}

TEST_F(QuickAddControllerTest, EnterOnTheKeypadSavesLikeReturn)
{
    open();
    type(u"keypad"_qs);
    EXPECT_TRUE(press(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(noteTexts(), QStringList { u"keypad"_qs });
}

TEST_F(QuickAddControllerTest, CtrlReturnBringsTheNoteForwardAndKeepsTheKeyboardThere)
{
    // Ctrl decides over Alt: Alt+Return alone would leave the panel open, yet with Ctrl held too
    // it closes.
    for (const Qt::KeyboardModifiers modifiers :
        { Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::AltModifier }) {
        activeWindow.activated.clear();
        open();
        type(u"open me"_qs);
        EXPECT_TRUE(press(Qt::Key_Return, modifiers));
        EXPECT_FALSE(quickAdd().isShown());
        EXPECT_TRUE(fake(app->notes().panels().last())->shownAsKey);
        EXPECT_TRUE(activeWindow.activated.empty());
    }
    EXPECT_EQ(app->notes().panels().size(), 2);
}

TEST_F(QuickAddControllerTest, AltReturnSavesAndStaysOpenCountingTheNotes)
{
    open();
    type(u"alpha"_qs);
    EXPECT_TRUE(press(Qt::Key_Return, Qt::AltModifier));
    type(u"beta"_qs);
    EXPECT_TRUE(press(Qt::Key_Return, Qt::AltModifier));
    EXPECT_TRUE(quickAdd().isShown());
    EXPECT_EQ(quickAdd().model().savedCount(), 2);
    EXPECT_TRUE(quickAdd().model().text().isEmpty());
    EXPECT_EQ(noteTexts(), (QStringList { u"alpha"_qs, u"beta"_qs }));
    EXPECT_FALSE(fake(app->notes().panels()[0])->shownAsKey);
    EXPECT_TRUE(activeWindow.activated.empty());

    // Closing and showing again starts afresh.
    type(u"left over"_qs);
    app->toggleQuickAdd();
    EXPECT_FALSE(quickAdd().isShown());
    app->toggleQuickAdd();
    EXPECT_EQ(quickAdd().model().savedCount(), 0);
    EXPECT_TRUE(quickAdd().model().text().isEmpty());
    // One from open() and one from the second toggle; the two Alt+Return saves don't present the
    // panel again.
    EXPECT_EQ(quickAddWindow->presented, 2);
}

TEST_F(QuickAddControllerTest, BlankTextEscapeAndFocusLossMakeNoNote)
{
    const struct {
        const char* name;
        QString text;
        std::function<void(QuickAddControllerTest&)> finish;
        // False where focus has already gone to another window: activating the old one would take
        // the keyboard from it.
        bool keyboardReturns;
    } cases[] = {
        { "blank Return", u"  \n\t \n "_qs, [](auto& t) { t.press(Qt::Key_Return); }, true },
        { "blank Alt+Return", u"\n\n"_qs, [](auto& t) { t.press(Qt::Key_Return, Qt::AltModifier); },
            true },
        { "Escape", u"never mind"_qs, [](auto& t) { t.press(Qt::Key_Escape); }, true },
        { "focus lost", u"clicked away"_qs, [](auto& t) { t.quickAdd().windowLostFocus(); },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // open() left 0x9999 here in the round before, so the starting window is put back.
        activeWindow.active = kTestWindow;
        activeWindow.activated.clear();
        open();
        type(c.text);
        c.finish(*this);
        EXPECT_FALSE(quickAdd().isShown());
        EXPECT_TRUE(app->notes().panels().isEmpty());
        EXPECT_EQ(activeWindow.activated.size(), c.keyboardReturns ? 1u : 0u);
    }
}

TEST_F(QuickAddControllerTest, ShiftReturnAddsALineBreakAtTheEnd)
{
    open();
    type(u"one"_qs);
    EXPECT_TRUE(press(Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_EQ(quickAdd().model().text(), u"one\n"_qs);
    EXPECT_TRUE(quickAdd().isShown());
    EXPECT_FALSE(press(Qt::Key_A));
    EXPECT_TRUE(app->notes().panels().isEmpty());
}

TEST_F(QuickAddControllerTest, HotKeyFourTogglesQuickAdd)
{
    app->launch();
    // Counted after launch, so notes that the launch itself makes don't upset the comparison.
    const qsizetype notes = app->notes().panels().size();
    const quint32 id = app->hotKeys()[3]->id();
    ASSERT_TRUE(app->hotKeys()[3]->isRegistered());
    grabber.press(id);
    QCoreApplication::processEvents();
    EXPECT_TRUE(quickAdd().isShown());
    grabber.press(id);
    QCoreApplication::processEvents();
    EXPECT_FALSE(quickAdd().isShown());
    EXPECT_EQ(app->notes().panels().size(), notes);
}

TEST(QuickAddPlacementTest, OpensOnThePointersScreen26PercentDown)
{
    const QList<QRect> frames { QRect(0, 0, 1600, 1000), QRect(1600, 0, 1920, 1200) };
    const QList<QRect> visible { QRect(0, 30, 1600, 970), QRect(1600, 0, 1920, 1160) };
    const QSize size(520, 140);
    // Centred across the screen, its top 26% down the visible frame, rounded: (1600 - 520) / 2 =
    // 540 and 30 + 0.26 × 970 = 282.2, so 282; on the second screen 1600 + (1920 - 520) / 2 = 2300
    // and 0.26 × 1160 = 301.6, so 302.
    const struct {
        QPoint pointer;
        int primary;
        QRect expected;
    } cases[] = {
        { { 100, 100 }, 0, QRect(540, 30 + 252, 520, 140) },
        { { 2000, 500 }, 0, QRect(1600 + 700, 302, 520, 140) },
        // Off every screen: the primary one.
        { { -50, -50 }, 1, QRect(2300, 302, 520, 140) },
        { { -50, -50 }, 0, QRect(540, 282, 520, 140) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            QuickAddPlacement::frame(frames, visible, c.primary, c.pointer, size), c.expected);
    // No screen at all: a 1440 × 900 frame at the origin.
    EXPECT_EQ(QuickAddPlacement::frame({}, {}, -1, { 10, 10 }, size), QRect(460, 234, 520, 140));
}

} // namespace
