#pragma once

#include "app/AppMenuShell.h"
#include "app/Config.h"
#include "app/HotKey.h"
#include "app/NoteLayouts.h"
#include "app/NoteLifecycle.h"
#include "app/NoteWindow.h"
#include "app/PeelTicker.h"
#include "app/PinnedImages.h"
#include "app/SaveFailureNotice.h"
#include "app/ScreenGeometry.h"
#include "app/ShellState.h"
#include "app/Watching.h"
#include "app/quick_add/QuickAddController.h"
#include "app/welcome/WelcomeTour.h"
#include "common/MoveGate.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class ActiveWindow;
class Clock;
class DisplayWatcher;
class EmptyTrashConfirmation;
class FrontApplication;
class HotKeyGrabber;
class PointerSource;
class ScreenSource;
class SessionEvents;

// Starts and stops the program. It owns the shell's state and every unit of
// the shell, and runs the launch and quit sequences in their order; each
// concern (here the notes' life cycle) is a unit of its own.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // What the delegate needs from the desktop; the program passes the real
    // ones, tests their own.
    struct Environment {
        QString dataFolder;
        std::unique_ptr<Config> settings;
        Clock* clock = nullptr;
        HotKeyGrabber* hotKeys = nullptr;
        NoteLifecycle::MakeWindow makeWindow;
        // Unset: Recently Deleted is never emptied.
        EmptyTrashConfirmation* confirmEmptyTrash = nullptr;
        // Quick Add's panel, made on its first show, and the desktop's
        // active window it returns the keyboard to.
        QuickAddController::WindowFactory makeQuickAddWindow;
        ActiveWindow* activeWindow = nullptr;
        // Where the user is told that saving keeps failing.
        DesktopNotifications* notifications = nullptr;
        // Pinned images: their windows and the desktop they pin from.
        PinnedImages::MakeWindow makeImageWindow;
        PinningDesktop* pinning = nullptr;
        // The welcome tour's window, made for each showing, and the
        // autostart entry its settings page switches (empty: the user's).
        WelcomeTour::WindowFactory makeWelcomeWindow;
        QString autostartFile;
        // What the watching of screens, idle notes and the system needs.
        Watching::Environment watching;
        // The system's events; unset ones never fire.
        DisplayWatcher* displays = nullptr;
        SessionEvents* sessionEvents = nullptr;
        FrontApplication* frontApp = nullptr;
    };

    // The screens and the pointer are read wherever windows are placed.
    AppDelegate(Environment environment, const ScreenSource& screens, const PointerSource& pointer,
        QObject* parent = nullptr);
    ~AppDelegate() override;

    void launch();
    // Saves everything at once; the program may then end. False when the
    // notes or the pinned-image list could not be written.
    [[nodiscard]] bool shutDown();

    NoteLifecycle& notes() { return m_notes; }
    // Shows Quick Add, or closes it while it is shown.
    void toggleQuickAdd();
    QuickAddController& quickAdd() { return m_quickAdd; }
    PinnedImages& images() { return m_images; }
    const PinnedImages& images() const { return m_images; }
    // Closes an open tour and shows it anew from its first page.
    void showWelcomeTour();
    WelcomeTour& welcome() { return *m_welcome; }
    PeelTicker& peelTicker() { return m_peelTicker; }
    Watching& watching() { return m_watching; }
    NoteLayouts& layouts() { return m_layouts; }
    void setLayout(NoteLayout layout) { m_layouts.setLayout(layout); }
    const NoteLifecycle& notes() const { return m_notes; }
    const std::vector<std::unique_ptr<HotKey>>& hotKeys() const { return m_hotKeys; }
    Config& settings() { return *m_settings; }
    const ShellState& state() const { return m_state; }
    // Whether moves the system makes now leave saved frames alone.
    const MoveGate& moves() const { return m_moves; }
    bool isTerminating() const { return m_state.isTerminating; }
    // True once the launch sequence has run to its end.
    bool hasFinishedLaunching() const { return m_hasFinishedLaunching; }
    bool hideFromCapture() const { return m_state.hideFromCapture; }
    bool fadeWhenIdle() const { return m_state.fadeWhenIdle; }
    bool notesHidden() const { return m_state.notesHidden; }
    NoteLayout layout() const { return m_state.layout; }
    const QHash<QUuid, QRectF>& freeFrames() const { return m_state.freeFrames; }
    std::optional<QString> frontDesktopId() const { return m_state.frontDesktopId; }
    bool opensAtLogin() const { return m_state.opensAtLogin; }

Q_SIGNALS:
    // Any change the menu follows: windows opening and closing, a note's
    // change, a restore, emptying Recently Deleted.
    void changed();

private:
    void createHotKeys();
    void observeLockAndActivation();

    std::unique_ptr<Config> m_settings;
    HotKeyGrabber* m_hotKeyGrabber;
    ShellState m_state;
    MoveGate m_moves;
    AppMenuShell m_menuShell;
    NoteLifecycle m_notes;
    std::vector<std::unique_ptr<HotKey>> m_hotKeys;
    bool m_hasFinishedLaunching = false;
    QuickAddController m_quickAdd;
    SaveFailureNotice m_saveFailures;
    PinnedImages m_images;
    std::unique_ptr<WelcomeSettings> m_welcomeSettings;
    std::unique_ptr<WelcomeTour> m_welcome;
    PeelTicker m_peelTicker;
    Watching m_watching;
    NoteLayouts m_layouts;
    DisplayWatcher* m_displays;
    SessionEvents* m_sessionEvents;
    FrontApplication* m_frontApp;
};
