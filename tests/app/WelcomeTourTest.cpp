/*
 * Exercises the welcome tour without its real window: navigation between pages, showing and
 * replacing the window, the stored switches, the texts and key cap sizes, the frame on small
 * screens, and the first launch through AppDelegate. A factory hands a fake window to the code
 * under test, which owns it from then on, while the tests keep plain pointers to look at. The
 * fixture's settings file and autostart entry lie in a temporary folder, and stored values are
 * read back through a second Config, so that a value held only in memory does not pass.
 */
#include "app/welcome/WelcomeTour.h"
#include "app/welcome/WelcomeContent.h"
#include "app/welcome/WelcomeFrame.h"
#include "app/welcome/WelcomeNavigation.h"
#include "app/welcome/WelcomeSettings.h"

#include "ShellFakes.h"
#include "app/Config.h"
#include "support/TemporaryDirectory.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Closing only hides the fake and notes it in the list. The object outlives its own close, so a
// test can still look at it.
class FakeWelcomeWindow final : public WelcomeWindow {
public:
    explicit FakeWelcomeWindow(std::vector<FakeWelcomeWindow*>& closed) : m_closed(closed) { }
    bool isShown() const override { return shown; }
    void present() override { shown = true; }
    void close() override
    {
        shown = false;
        m_closed.push_back(this);
    }
    bool shown = false;

private:
    // Held by reference, so the list has to outlive each window that may still be closed.
    std::vector<FakeWelcomeWindow*>& m_closed;
};

struct PageChange {
    int page;
    bool forward;
};

TEST(WelcomeNavigation, GoesOnlyToAnotherPageOfTheTourAndRemembersTheDirection)
{
    struct Case {
        int from;
        int target;
        bool moves;
        // Compared only when moves is true. A refused move must leave the direction as it was.
        bool forward;
    };
    const Case cases[] = {
        { 0, 1, true, true },
        { 1, 5, true, true }, // a dot jumps straight there
        { 5, 2, true, false },
        { 3, 3, false, true }, // the current page's dot: nothing
        { 0, -1, false, true },
        { 5, 6, false, true },
    };
    for (const Case& c : cases) {
        WelcomeNavigation nav;
        nav.go(c.from);
        // Read after the setup move, because that move sets the direction too: going from 0 to 5
        // leaves it forward, and the refused 5 to 6 must keep that.
        const bool forwardBefore = nav.forward();
        // Made after the setup move, so that only the second go is counted.
        QSignalSpy changes(&nav, &WelcomeNavigation::pageChanged);
        EXPECT_EQ(nav.go(c.target), c.moves) << c.from << "->" << c.target;
        EXPECT_EQ(nav.page(), c.moves ? c.target : c.from);
        EXPECT_EQ(changes.size(), c.moves ? 1 : 0);
        EXPECT_EQ(nav.forward(), c.moves ? c.forward : forwardBefore);
    }
}

TEST(WelcomeNavigation, BackIsDeadOnTheFirstPage)
{
    WelcomeNavigation nav;
    EXPECT_FALSE(nav.canGoBack());
    QSignalSpy changes(&nav, &WelcomeNavigation::pageChanged);
    // On page 0 there is nothing before, so neither the page changes nor a signal goes out.
    nav.back();
    EXPECT_EQ(nav.page(), 0);
    EXPECT_TRUE(changes.isEmpty());
    nav.go(2);
    nav.back();
    EXPECT_EQ(nav.page(), 1);
    EXPECT_FALSE(nav.forward());
    EXPECT_TRUE(nav.canGoBack());
}

TEST(WelcomeNavigation, ReturnGoesOnUntilTheLastPageAndThereEndsTheTour)
{
    WelcomeNavigation nav;
    QSignalSpy closes(&nav, &WelcomeNavigation::closeRequested);
    // With 5 as the last page the loop runs for pages 0 to 4, and the fifth Return arrives on page
    // 5 without asking for a close.
    for (int page = 0; page < WelcomeNavigation::kLastPage; ++page) {
        EXPECT_FALSE(nav.isLastPage());
        EXPECT_TRUE(nav.handleKey(Qt::Key_Return, Qt::NoModifier));
        EXPECT_EQ(nav.page(), page + 1);
        EXPECT_TRUE(closes.isEmpty());
    }
    EXPECT_TRUE(nav.isLastPage());
    // Enter on the keypad comes with KeypadModifier, which must not count as a modified Return. On
    // the last page it asks for the close by a signal, once, and the page stays.
    EXPECT_TRUE(nav.handleKey(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(closes.size(), 1);
    EXPECT_EQ(nav.page(), WelcomeNavigation::kLastPage);
}

TEST(WelcomeNavigation, OtherKeysAndModifiedReturnAreNotTheTours)
{
    WelcomeNavigation nav;
    // False tells the caller that the key was not used.
    EXPECT_FALSE(nav.handleKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(nav.handleKey(Qt::Key_Space, Qt::NoModifier));
    EXPECT_FALSE(nav.handleKey(Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_FALSE(nav.handleKey(Qt::Key_Return, Qt::ControlModifier));
    EXPECT_EQ(nav.page(), 0);
}

class WelcomeTourTest : public ::testing::Test {
protected:
    WelcomeTour::WindowFactory factory()
    {
        return [this](WelcomeTour&) {
            auto window = std::make_unique<FakeWelcomeWindow>(closed);
            // The window is owned by whoever called the factory. Once a later showing has replaced
            // it, this pointer is fit for comparing only.
            made.push_back(window.get());
            return window;
        };
    }

    // The order matters: members are built from top to bottom, config and settings take their
    // paths from dir, and settings is built on config.
    TemporaryDirectory dir;
    Config config { dir.filePath(QStringLiteral("settings.ini")) };
    StoredWelcomeSettings settings { config,
        AutostartEntry(dir.filePath(QStringLiteral("autostart/skylatch.desktop")),
            QStringLiteral("/usr/bin/skylatch")) };
    std::vector<FakeWelcomeWindow*> made;
    std::vector<FakeWelcomeWindow*> closed;
};

TEST_F(WelcomeTourTest, ShowingAgainClosesTheOpenTourAndStartsANewOne)
{
    WelcomeTour tour(factory(), config, settings);
    // An empty optional means that nothing was stored, which is not the same as a stored false.
    EXPECT_FALSE(config.storedBool(Config::Key::HasSeenWelcome).has_value());
    tour.show();
    ASSERT_EQ(made.size(), 1U);
    EXPECT_TRUE(made[0]->shown);
    // Showing the tour is what marks it as seen; no page has to be turned and nothing closed.
    EXPECT_EQ(config.storedBool(Config::Key::HasSeenWelcome), true);
    EXPECT_EQ(tour.window(), made[0]);

    tour.show();
    ASSERT_EQ(made.size(), 2U);
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_EQ(closed[0], made[0]);
    EXPECT_EQ(tour.window(), made[1]);
    EXPECT_TRUE(made[1]->shown);
}

TEST_F(WelcomeTourTest, ClosingMidTourLeavesItSeen)
{
    WelcomeTour tour(factory(), config, settings);
    tour.show();
    made[0]->close();
    // A second Config on the same file shows that the mark was written by the time the window
    // closed.
    Config reread(config.fileName());
    EXPECT_EQ(reread.storedBool(Config::Key::HasSeenWelcome), true);
    // The closed window stays until the next showing replaces it.
    EXPECT_EQ(tour.window(), made[0]);
}

TEST_F(WelcomeTourTest, SwitchesWriteTheSettingsFileAndTheAutostartEntry)
{
    QSignalSpy changes(&settings, &WelcomeSettings::changed);
    // With nothing stored yet, fading is on; opening at login is off as long as there is no
    // autostart entry.
    EXPECT_TRUE(settings.fadeWhenIdle());
    settings.setFadeWhenIdle(false);
    EXPECT_EQ(Config(config.fileName()).storedBool(Config::Key::FadeWhenIdle), false);
    EXPECT_FALSE(settings.fadeWhenIdle());

    const QString entry = dir.filePath(QStringLiteral("autostart/skylatch.desktop"));
    EXPECT_FALSE(settings.opensAtLogin());
    settings.setOpensAtLogin(true);
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(settings.opensAtLogin());
    settings.setOpensAtLogin(false);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(settings.opensAtLogin());
    // One signal for each of the three setter calls: fade off, login on, login off.
    EXPECT_EQ(changes.size(), 3);
}

TEST(WelcomeContent, KeyCapsUseLinuxNamesAndWidenForThem)
{
    for (const WelcomeContent::ShortcutRow& row : WelcomeContent::shortcutRows()) {
        ASSERT_EQ(row.keys.size(), 3);
        EXPECT_EQ(row.keys[0], u"Ctrl");
        EXPECT_EQ(row.keys[1], u"Alt");
    }
    EXPECT_EQ(WelcomeContent::shortcutRows().last().keys[2], u"1  2  3");
    // One character: square, however narrow; more: 8 either side.
    EXPECT_EQ(WelcomeContent::keycapSize(QStringLiteral("N"), 10, 17), QSizeF(30, 30));
    EXPECT_EQ(WelcomeContent::keycapSize(QStringLiteral("W"), 29, 17), QSizeF(30, 30));
    // A longer text gets its width plus 16, but no less than 30: 27 + 16 = 43 here and 45 + 16 =
    // 61 for the digits, while 10 + 16 = 26 is raised to 30. A single character stays at 30 even
    // when 29 wide.
    EXPECT_EQ(WelcomeContent::keycapSize(QStringLiteral("Ctrl"), 27, 17), QSizeF(43, 30));
    EXPECT_EQ(WelcomeContent::keycapSize(QStringLiteral("Alt"), 10, 17), QSizeF(30, 30));
    EXPECT_EQ(WelcomeContent::keycapSize(QStringLiteral("1  2  3"), 45, 17), QSizeF(61, 30));
}

TEST(WelcomeContent, TextsNameNothingOfAnotherPlatform)
{
    QStringList texts;
    for (int page = 0; page < WelcomeNavigation::kPageCount; ++page) {
        texts << WelcomeContent::pageText(page).title << WelcomeContent::pageText(page).subtitle;
        for (const auto& row : WelcomeContent::featureRows(page))
            texts << row.label;
    }
    for (const auto& card : WelcomeContent::settingCards())
        texts << card.title << card.detail;
    // A menu row may lack a shortcut. The dash stands in for it, so that the check for empty texts
    // below fails only for texts that have to be there.
    for (const auto& row : WelcomeContent::menuRows())
        texts << row.title << (row.shortcut.isEmpty() ? QStringLiteral("-") : row.shortcut);
    for (const QString& text : texts) {
        EXPECT_FALSE(text.isEmpty());
        // The search minds upper and lower case and finds parts of words too, so "Mac" would also
        // match "Machine".
        for (const char* word :
            { "Mac", "Dock", "menu bar", "Siri", "Screen Recording", "permission", "⌃", "⌥", "⌘" })
            EXPECT_FALSE(text.contains(QString::fromUtf8(word))) << qPrintable(text);
    }
    EXPECT_TRUE(WelcomeContent::settingCards()[2].detail.startsWith(
        QStringLiteral("Needs an X11 session. ")));
    EXPECT_TRUE(WelcomeContent::settingCards()[2].detail.endsWith(
        QStringLiteral("nothing ever leaves your computer.")));
    EXPECT_EQ(WelcomeContent::captureStatus(true), u"Allowed");
    EXPECT_TRUE(WelcomeContent::captureStatus(false).contains(u"X11 session"));
    EXPECT_EQ(WelcomeContent::pageText(0).subtitle.count(u'\n'), 1);
}

TEST(WelcomeFrame, FitsTheScreenWithItsTitleBar)
{
    struct Case {
        const char* what;
        QRect available;
        QRect expected;
    };
    // The 32 for the title bar is taken from the height and then added to the top. In the first
    // row the whole is 560 + 32 = 592 high, so the bar starts at (1000 - 592) / 2 = 204 and the
    // content at 236. With 540 available the content shrinks to 508. In the last row the width is
    // cut to 500 and the top is 24 + 32 = 56.
    const Case cases[] = {
        { "room to spare: centred", { 0, 0, 1600, 1000 }, { 510, 236, 580, 560 } },
        { "1920 x 1080 at scale 2", { 0, 0, 960, 540 }, { 190, 32, 580, 508 } },
        { "1440 x 900 at scale 2", { 0, 0, 720, 450 }, { 70, 32, 580, 418 } },
        { "narrow and below a panel", { 100, 24, 500, 400 }, { 100, 56, 500, 368 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(welcomeFrame(QSize(580, 560), c.available, 32), c.expected) << c.what;
}

TEST(WelcomeLaunch, TheFirstLaunchShowsTheTourAfterTheWelcomeNoteAndASecondDoesNot)
{
    ShellFixture fixture;
    int shown = 0;
    // Starts at -1, so that a factory that was never called is not taken for one that found no
    // notes.
    int notesWhenShown = -1;
    // The window factory needs the delegate, which is built only after env is filled. The pointer
    // is set before launch, the call that runs the factory.
    AppDelegate* current = nullptr;
    // Both runs share the fixture's folder, so the second start finds the settings the first one
    // left.
    for (int run = 0; run < 2; ++run) {
        AppDelegate::Environment env;
        env.dataFolder = fixture.dir.path();
        env.settings
            = std::make_unique<Config>(fixture.dir.filePath(QStringLiteral("settings.ini")));
        env.clock = &fixture.clock;
        env.hotKeys = &fixture.grabber;
        env.makeWindow = [](std::unique_ptr<NoteModel> model, const QRectF& rect, NoteMenuShell&,
                             const MoveGate&, QObject* parent) -> NoteWindow* {
            return new FakeNoteWindow(std::move(model), rect, parent);
        };
        // Declared before the delegate and so destroyed after it: the fake windows refer to this
        // list.
        std::vector<FakeWelcomeWindow*> closed;
        env.makeWelcomeWindow = [&](WelcomeTour&) {
            ++shown;
            notesWhenShown = int(current->notes().panels().size());
            return std::make_unique<FakeWelcomeWindow>(closed);
        };
        env.autostartFile = fixture.dir.filePath(QStringLiteral("autostart/skylatch.desktop"));
        AppDelegate delegate(std::move(env), fixture.screens, fixture.pointer);
        current = &delegate;
        delegate.launch();
        if (run == 0) {
            EXPECT_EQ(shown, 1);
            // The welcome note opened first, without the keyboard.
            EXPECT_EQ(notesWhenShown, 1);
            auto* note = ShellFixture::fake(delegate.notes().panels().front());
            EXPECT_FALSE(note->shownAsKey);
            EXPECT_TRUE(delegate.settings().boolValue(Config::Key::HasSeenWelcome));
        } else {
            EXPECT_EQ(shown, 1) << "a second start showed the tour again";
        }
        EXPECT_TRUE(delegate.shutDown());
    }
}

} // namespace

TEST(WelcomeTourShell, TheFadeSwitchReachesTheShellAtOnce)
{
    ShellFixture fixture;
    auto delegate = fixture.makeDelegate();
    ASSERT_TRUE(delegate->state().fadeWhenIdle);
    // The change must reach both the shell's live state and the stored value, with no new launch
    // in between.
    delegate->welcome().settings().setFadeWhenIdle(false);
    EXPECT_FALSE(delegate->state().fadeWhenIdle);
    EXPECT_FALSE(delegate->settings().boolValue(Config::Key::FadeWhenIdle));
    delegate->welcome().settings().setFadeWhenIdle(true);
    EXPECT_TRUE(delegate->state().fadeWhenIdle);
}
