#pragma once

#include "common/Clock.h"
#include "note_window/NotePanelRules.h"
#include "note_window/chrome/FormatAction.h"
#include "note_window/menu/NoteMenuContent.h"
#include "note_window/pages/PageDirection.h"
#include "note_window/pages/PageOperations.h"
#include "richtext/RichText.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class Authenticator;
class MoveGate;
class ChecklistTextView;
class ColorFanController;
class NotePeeler;
struct PageSnapshot;
class NoteLock;
class NoteMenuController;
class NoteMenuShell;
class QMenu;
class NoteModel;
class NoteView;
class NoteWindowEvents;
class PageOperations;
class QMessageBox;
class QPropertyAnimation;
class QTextEdit;
class QTimer;
class ResizeEdges;

// The floating window of one note. Frameless, out of the taskbar and pager,
// on every workspace, above other windows while the note is kept on top,
// shown without taking the focus. It owns the note's model and turns every
// request of the note view into an action.
class NotePanel : public QWidget, private PageView {
    Q_OBJECT
public:
    // What the shell lends every note: the password check (none: notes
    // offer no lock) and what it knows of the compositor; a test may also
    // name the platform.
    struct Services {
        Authenticator* authenticator = nullptr;
        // Whether a compositor runs, when the caller already knows (one
        // look for all notes); otherwise the panel asks the X server.
        std::optional<bool> compositing;
        // The Qt platform the window behaves as; empty for the running one.
        QString platformName;
        // Says when moves not made by the user or by us leave the saved
        // frame alone (display changes settling). None: every move counts.
        const MoveGate* moves = nullptr;
        // The shell's part of the note menu (layouts, bound applications);
        // none leaves those rows out.
        NoteMenuShell* menuShell = nullptr;
    };

    // `frame` is in global points, y up, like the note's saved frame.
    NotePanel(
        std::unique_ptr<NoteModel> model, const QRectF& frame, Clock& clock, Services services);
    ~NotePanel() override;

    static constexpr QSizeF kCornerInset { 16, 15 };
    // A window hidden this long gives its native window and backing store
    // back; showing it makes them again.
    static constexpr double kReleaseHiddenAfterSeconds = 60;
    // A shown window that drew nothing this long gives back its image.
    static constexpr double kReleaseIdleImageAfterSeconds = 2;

    NoteModel& model() const { return *m_model; }
    NoteView& view() const { return *m_view; }
    PageOperations& pageOperations() const { return *m_pages; }
    NoteLock& lock() const { return *m_lock; }
    NoteMenuController& menu() const { return *m_menu; }
    // What the window tells the shell; the panel's own child.
    NoteWindowEvents& events() const { return *m_events; }
    const Services& services() const { return m_services; }
    // The shell the note menu's Layout and Show Only In items reach; none
    // before the application delegate exists.

    // The delete was confirmed (or a peel-away closes the note): closing
    // asks nothing more.
    bool isDeleteConfirmed() const { return m_deleteConfirmed; }

    void applySizeLimits();
    void applyLevel();
    void applyAppearance();
    void scheduleAppearanceUpdate();
    // The note keeps its wish to be hidden from captures; the window shows
    // the state it can have.
    void applySharingType();
    // The program-wide wish to hide every note from captures, applied at once.
    void setHideAllFromCapture(bool hideAll);
    bool hidesAllFromCapture() const { return m_hideAllFromCapture; }
    static bool canHideFromCapture() { return NotePanelRules::canHideFromCapture(); }
    static QString hideFromCaptureUnavailableReason()
    {
        return NotePanelRules::hideFromCaptureUnavailableReason();
    }

    void toggleCollapse();
    // Runs the idle fade towards `faded`; jumps without a compositor.
    NotePanelRules::FadeStep fade(bool faded);
    // Whether the idle fade was last run towards faded.
    bool isFaded() const { return m_faded; }

    // The note's frame from the window's geometry (y up). Where the window
    // system keeps positions to itself, the saved place with today's size.
    QRectF windowFrame() const;
    // Moves the window to a y-up frame.
    void setWindowFrame(const QRectF& frame);
    // Moves the window as the program itself: the note keeps the new frame
    // even while moves are ignored.
    void placeFrame(const QRectF& frame);
    // The note takes `frame` now: the window manager answers later, and
    // while moves are ignored not at all.
    void keepFrame(const QRectF& frame);

    static QTextEdit* findTextView(QWidget* root);
    ChecklistTextView* textView() const;
    void focusText();
    void focusTextSoon();

    void applyFormat(FormatAction action);
    // Makes the note ready for its menu (expands a collapsed note, makes it
    // active, focuses the editor) and gives the rows; absent when no menu opens.
    std::optional<QList<NoteMenuEntry>> prepareNoteMenu();
    void showNoteMenu(std::optional<QPoint> point);
    void showColorFan();
    void showPeelMenu();
    // Made on first use; closed with the note, its collapse and its lock.
    ColorFanController& colorFan();
    void dismissColorFan();
    // The open colour fan's window frame (global points, y up); absent
    // while the fan is closed.
    std::optional<QRectF> colorFanFrame() const;

    Clock& clock() const { return m_clock; }
    // Sets or clears the peel-away time and restarts the urgency window.
    void setPeelAway(const std::optional<QDateTime>& date);
    void keepNote();
    void choosePeelTime();
    // A new Peel Away menu, owned by `parent` (this window when none).
    QMenu* peelAwayMenu(QWidget* parent = nullptr);
    // The time has come: curl off (or fade when hidden), close, announce.
    void peelAway();
    void turnPage(PageDirection direction);
    void deletePage();
    // False when the note refuses (locked, collapsed, turning a page, or
    // the page is empty).
    [[nodiscard]] bool tearOffPage();
    void unlock();

    // True when the note may close now; otherwise a delete dialog asks.
    [[nodiscard]] bool confirmDelete();
    void commitDeleteNote(bool deleteChosen);
    void closeIfConfirmed();
    QMessageBox* deleteDialog() const { return m_deleteDialog; }

    // Translucent paper and rounded corners need a compositor; without one
    // the paper is opaque and the window masked to its rounded shape.
    void setCompositing(bool compositing);
    // A window manager took over: a shown window whose map request it lost
    // asks again, and every shown window tells it the hints again.
    void windowManagerChanged();
    bool isCompositing() const { return m_compositing; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void writeFrameIfNeeded();
    void followManagedWindow();
    void applyWindowHints();
    void updateMask();
    void connectPages();
    void connectLock();
    void connectPeeler();
    void connectView();
    bool hasEditor() const override;
    std::optional<PageSnapshot> snapshotPage() override;
    void askToDeletePage(const DeletePageDialog& dialog, int revision);
    void performMenuCommand(const NoteMenuChoice& choice);
    void performEditorCommand(ChecklistTextView& editor, const NoteMenuChoice& choice);
    void followPeelShape(bool on);
    void releaseNativeWindow();

    std::unique_ptr<NoteModel> m_model;
    Services m_services;
    Clock& m_clock;
    NoteView* m_view = nullptr;
    ResizeEdges* m_edges = nullptr;
    PageOperations* m_pages = nullptr;
    NoteLock* m_lock = nullptr;
    NoteMenuController* m_menu = nullptr;
    NoteWindowEvents* m_events = nullptr;
    QPointer<QMessageBox> m_deleteDialog;
    // The editor that takes the keyboard as soon as it is shown.
    QPointer<QTextEdit> m_focusWhenShown;
    QPropertyAnimation* m_fade = nullptr;
    ColorFanController* m_colorFan = nullptr;
    NotePeeler* m_peeler = nullptr;
    QTimer* m_peelShapeTimer = nullptr;
    std::unique_ptr<Clock::Timer> m_releaseHidden;
    bool m_compositing = true;
    bool m_deleteConfirmed = false;
    bool m_faded = false;
    bool m_hideAllFromCapture = false;
    // Set around our own moves: what the window reports then is saved even
    // while moves are ignored.
    bool m_movingProgrammatically = false;
    // From construction until first shown: the placement's own move and
    // resize notifications change nothing.
    bool m_placing = false;
    // Whether the window learns where it is and can be made translucent
    // (neither on Wayland).
    bool m_positionsKnown = true;
    bool m_opacityWorks = true;
    // From a press on the resize edges until the pointer comes back: the
    // sizes reported meanwhile are the user's.
    bool m_userResizing = false;
    // From each show until a window manager has the window: the moves
    // reported meanwhile are its framing and placing, never the user's.
    bool m_awaitingManager = false;
    bool m_hintsWritten = false;
    bool m_appearancePending = false;
    // Dark or light, as last applied; absent before the first.
    std::optional<bool> m_dark;
};
