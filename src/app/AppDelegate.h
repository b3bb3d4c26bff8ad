#pragma once

#include "app/AppSettings.h"
#include "app/HotKey.h"
#include "app/NoteLayout.h"
#include "app/NoteSummary.h"
#include "app/NoteWindow.h"
#include "app/SaveFailureNotice.h"
#include "app/ScreenGeometry.h"
#include "notes/NoteRecord.h"
#include "notes/NoteStore.h"
#include "notes/TrashStore.h"
#include "richtext/RichText.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class HotKeyGrabber;

// Starts and stops the program, makes every note and owns every note window.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // What the delegate needs from the desktop; the program passes the real
    // ones, tests their own.
    struct Environment {
        QString dataFolder;
        std::unique_ptr<AppSettings> settings;
        Clock* clock = nullptr;
        HotKeyGrabber* hotKeys = nullptr;
        // Builds the window of a note at `contentRect` (y-up) as a child of
        // `parent`.
        std::function<NoteWindow*(std::unique_ptr<NoteModel>, const QRectF& contentRect,
            NoteWindowCallbacks, QObject* parent)>
            makeWindow;
        std::function<ScreenGeometry()> screens;
        // Asks "Permanently delete …?"; true for "Delete".
        std::function<bool(int count)> confirmEmptyTrash;
        // The desktop-file id of the application in front, if known.
        std::function<std::optional<QString>()> frontApplication;
        // Where the user is told that saving keeps failing.
        DesktopNotifications* notifications = nullptr;
    };

    explicit AppDelegate(Environment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Set by the launch; never cleared.
    static AppDelegate* shared();

    void applicationDidFinishLaunching();
    // Saves everything at once; the program may then end.
    void applicationShouldTerminate();

    void newNote();
    void createWelcomeNote();
    bool createNote(const QString& text, bool activate);
    bool tearOffPage(const RichText& page, NoteWindow* source);
    void duplicateNote(NoteWindow* source);
    void openPanel(std::unique_ptr<NoteModel> model, bool activate);
    void panelClosed(NoteWindow* window);
    void restoreFromTrash(const QUuid& id);
    void emptyTrash();
    void focusNote(const QUuid& id);
    QList<NoteSummary> noteSummaries() const;
    QList<NoteRecord> noteRecords() const;
    static RichText defaultNoteContent();
    QRectF onScreenFrame(const QRectF& frame) const;

    const QList<NoteWindow*>& panels() const { return m_panels; }
    NoteWindow* lastActivePanel() const { return m_lastActivePanel; }
    const std::vector<std::unique_ptr<HotKey>>& hotKeys() const { return m_hotKeys; }
    NoteStore& store() { return m_store; }
    TrashStore& trash() { return m_trash; }
    AppSettings& settings() { return *m_settings; }
    bool isTerminating() const { return m_isTerminating; }
    bool hideFromCapture() const { return m_hideFromCapture; }
    bool fadeWhenIdle() const { return m_fadeWhenIdle; }
    bool notesHidden() const { return m_notesHidden; }
    NoteLayout layout() const { return m_layout; }
    const QHash<QUuid, QRectF>& freeFrames() const { return m_freeFrames; }
    std::optional<QString> frontBundleID() const { return m_frontBundleID; }

    // Shown unless bound to an application that is not in front.
    bool shouldShow(const NoteWindow* window) const;

    static QString emptyTrashMessage(int count);
    static QString welcomeText();

Q_SIGNALS:
    // Any change the menu follows: windows opening and closing, a note's
    // change, a restore, emptying Recently Deleted.
    void changed();

private:
    void scheduleSave();
    NoteWindow* window(const QUuid& id) const;
    QRectF mainVisibleFrame() const;

    Environment m_env;
    QList<NoteWindow*> m_panels;
    QHash<QUuid, QMetaObject::Connection> m_watchers;
    NoteStore m_store;
    std::vector<std::unique_ptr<HotKey>> m_hotKeys;
    bool m_isTerminating = false;
    QPointer<NoteWindow> m_lastActivePanel;
    std::unique_ptr<AppSettings> m_settings;
    bool m_hideFromCapture = false;
    bool m_notesHidden = false;
    TrashStore m_trash;
    bool m_fadeWhenIdle = true;
    std::optional<QString> m_frontBundleID;
    QHash<QUuid, QDateTime> m_lastActive;
    NoteLayout m_layout = NoteLayout::Free;
    QHash<QUuid, QRectF> m_freeFrames;
    SaveFailureNotice m_saveFailures;
};
