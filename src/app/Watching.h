#pragma once

#include "app/PointerSource.h"
#include "common/Clock.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Config;
class LoginItem;
class MoveGate;
class NoteWindow;
class ScreenSource;
struct ShellState;

// Keeps the note windows in step with what happens around them: fades idle
// notes and re-locks unlocked ones, puts windows back after display
// changes, follows the application in front, and holds the program-wide
// window commands (hide and show all, keep on top, hide from screen
// sharing, fade when idle, open at login). It watches the windows it is
// told of (watch, forget) and writes the shell state of these commands.
class Watching final : public QObject {
    Q_OBJECT
public:
    struct Environment {
        Clock* clock = nullptr;
        LoginItem* loginItem = nullptr;
        // The desktop-file id of the application in front at the start.
        std::optional<QString> frontDesktopId;
        // Whether the session can keep windows out of screen captures.
        bool canHideFromCapture = false;
        // This program's own application id; activating it changes nothing.
        QString ownApplicationID = QStringLiteral("skylatch");
    };

    static constexpr double kTickSeconds = 0.25;
    static constexpr double kActiveMargin = 8;
    static constexpr double kFadeAfterSeconds = 1.5;
    static constexpr double kRelockAfterSeconds = 60;
    static constexpr double kIgnoreMovesSeconds = 6;
    static constexpr double kReplaceDelaySeconds = 2.5;

    // The pointer is read at most once per tick; display changes open `moves`'
    // quiet time.
    Watching(Environment environment, ShellState& state, Config& settings,
        const ScreenSource& screens, const PointerSource& pointer, MoveGate& moves);
    ~Watching() override;

    // A note window opened, before it shows; one closed.
    void watch(NoteWindow* window);
    void forget(NoteWindow* window);

    // From now on a tick runs every kTickSeconds while a note can fade,
    // lock again or come back, and none runs while no note can: the windows
    // tell when that may have changed.
    void startFadeTimer();
    bool isTicking() const { return m_fadeTimer != nullptr; }
    void idleTick();
    void relockUnlockedNotes();

    // Starts moves-ignored time and one re-placement, as a change does.
    void observeDisplayChanges();
    void displayConfigurationChanged();
    void restoreFramesAfterDisplayChange();
    int displayChangeCount() const { return m_displayChangeCount; }

    // The desktop-file id of the application now in front, if any.
    void setFrontApp(const std::optional<QString>& applicationID);
    void updateLinkedAppVisibility();

    void toggleNotesHidden();
    void hideAllNotes();
    void showAllNotes();
    void setAllNotesOnTop(bool onTop);
    void setHideFromCapture(bool hide);
    void applyHideFromCapture();
    bool canHideFromCapture() const { return m_env.canHideFromCapture; }
    void setFadeWhenIdle(bool fade);
    void setOpensAtLogin(bool open);
    // The login item was switched elsewhere (the welcome tour).
    void loginItemSwitched(bool opens);

Q_SIGNALS:
    // A setting or the hidden state changed: the menu follows.
    void changed();
    // The pinned images follow the notes: hidden, shown and put back on a
    // visible screen after the note windows.
    void allNotesHidden();
    void allNotesShown();
    void framesRestoredAfterDisplayChange();

private:
    // A window told of the pointer, the keyboard or its showing, or a note
    // changed: the tick comes back if it stopped.
    void wake();
    void bookTick();
    bool canChange() const;
    void relock(NoteWindow* window);
    void ignoreSystemMoves();
    Clock& clock() const;

    Environment m_env;
    ShellState& m_state;
    Config& m_settings;
    const ScreenSource& m_screens;
    const PointerSource& m_pointer;
    MoveGate& m_moves;
    // The open note windows, in the order they opened.
    QList<NoteWindow*> m_windows;
    // Found active at the last tick; while no tick runs they stay active
    // until a window tells otherwise.
    QList<const NoteWindow*> m_activeAtTick;
    bool m_watchingIdle = false;
    bool m_inTick = false;
    std::unique_ptr<Clock::Timer> m_fadeTimer;
    std::unique_ptr<Clock::Timer> m_spentFadeTimer;
    std::unique_ptr<Clock::Timer> m_replaceTimer;
    int m_displayChangeCount = 0;
};
