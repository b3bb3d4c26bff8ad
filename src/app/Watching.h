#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "common/Clock.h"

class Config;
class LoginItem;
class NoteLifecycle;
class NoteWindow;
struct ShellState;

// The pointer as the idle tick reads it: global points, y-up.
struct PointerState {
    QPointF position;
    bool leftButtonDown = false;
};

// Keeps the note windows in step with what happens around them: fades idle
// notes and re-locks unlocked ones, puts windows back after display
// changes, follows the application in front, and holds the program-wide
// window commands (hide and show all, keep on top, hide from screen
// sharing, fade when idle, open at login).
class Watching final : public QObject {
    Q_OBJECT
public:
    struct Environment {
        Clock* clock = nullptr;
        // Read once per tick; absent when the position is unknown.
        std::function<std::optional<PointerState>()> pointer;
        // Moves before this time that no user made leave saved frames alone.
        std::function<void(const QDateTime&)> setIgnoreMovesUntil;
        LoginItem* loginItem = nullptr;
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

    Watching(Environment environment, NoteLifecycle& notes, ShellState& state, Config& settings);
    ~Watching() override;

    void startFadeTimer();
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

Q_SIGNALS:
    // A setting or the hidden state changed: the menu follows.
    void changed();

private:
    void relock(NoteWindow* window);
    Clock& clock() const;
    std::optional<PointerState> pointer() const;

    Environment m_env;
    NoteLifecycle& m_notes;
    ShellState& m_state;
    Config& m_settings;
    std::unique_ptr<Clock::Timer> m_fadeTimer;
    std::unique_ptr<Clock::Timer> m_spentFadeTimer;
    std::unique_ptr<Clock::Timer> m_replaceTimer;
    int m_displayChangeCount = 0;
};
