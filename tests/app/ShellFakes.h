#pragma once

#include "app/AppDelegate.h"
#include "app/EmptyTrashConfirmation.h"
#include "app/PointerSource.h"
#include "app/ScreenSource.h"
#include "app/quick_add/QuickAddWindow.h"
#include "images/FloatingImageModel.h"
#include "images/ImageWindow.h"
#include "note_window/peel/NotePeeler.h"
#include "note_window/peel/PeelAway.h"
#include "notes/NoteModel.h"
#include "platform/ActiveWindow.h"
#include "platform/DesktopNotifications.h"
#include "platform/HotKeyGrabber.h"
#include "platform/LoginItem.h"
#include "support/FakeClock.h"
#include "support/TemporaryDirectory.h"

#include <memory>
#include <optional>
#include <vector>

// The pointer where the test puts it; absent: unknown. Counts how often
// the shell asks where it is.
class FakePointer final : public PointerSource {
public:
    std::optional<PointerState> pointer() const override
    {
        ++reads;
        return state;
    }
    std::optional<PointerState> state;
    mutable int reads = 0;
};

// A delegate with fake windows, hot keys, Quick Add panel and active window,
// for tests of the units the delegate owns.
class FakeNoteWindow final : public NoteWindow {
public:
    FakeNoteWindow(std::unique_ptr<NoteModel> model, const QRectF& at, QObject* parent,
        Clock& clock = Clock::system())
        : NoteWindow(parent), m_model(std::move(model)), rect(at), m_clock(clock)
    {
        // The real peel-away on a window that is visible or not as the test
        // says; the curl-off is the note window's own business.
        m_peeler = std::make_unique<NotePeeler>(*m_model, clock);
        connect(m_peeler.get(), &NotePeeler::fadeOutRequested, this, [this] { faded = true; });
        connect(m_peeler.get(), &NotePeeler::peeled, this, [this](const QString& title) {
            close();
            Q_EMIT m_events->peeledAway(title);
        });
    }
    NoteModel& model() const override { return *m_model; }
    NoteWindowEvents& events() const override { return *m_events; }
    QRectF frame() const override { return rect; }
    void applyHideAllFromCapture(bool hideAll) override { hiddenFromCapture = hideAll; }
    void showActive() override
    {
        shownAsKey = true;
        shown = true;
        told();
    }
    void showInactive() override
    {
        shownInactive = true;
        shown = true;
        ++orderedFront;
        told();
    }
    // Refuses as a locked, collapsed or empty note does; otherwise hands
    // the page to the shell and drops it, as the note window does.
    bool tearOffPage() override
    {
        if (refuseTearOff) return false;
        Q_EMIT m_events->pageTornOff(m_model->content());
        m_model->setPages({ NoteModel::emptyPage() }, std::nullopt, 0);
        return true;
    }
    void setPeelAway(const std::optional<QDateTime>& date) override
    {
        PeelAway::setTime(*m_model, date, m_clock.now());
    }
    void peelAway() override
    {
        ++peelAways;
        m_peeler->peelAway(visible);
    }
    void dismissColorFan() override { ++fanDismissals; }
    bool isShown() const override { return shown; }
    bool isActive() const override { return key; }
    void hideWindow() override
    {
        shown = false;
        told();
    }
    // As the window's enter and leave events would tell.
    bool isUnderPointer() const override
    {
        return pointer && pointer->state && rect.contains(pointer->state->position);
    }
    QList<QRectF> childWindowFrames() const override { return children; }
    bool isFaded() const override { return faded; }
    void setFaded(bool value) override
    {
        faded = value;
        ++fadeRuns;
    }
    void relock() override
    {
        // As "Lock Now" does.
        if (!m_model->isLocked() || !m_model->isUnlocked()) return;
        m_model->setUnlocked(false);
        m_model->setEditingTitle(false);
        ++relocks;
    }
    void placeFrame(const QRectF& frame) override
    {
        rect = frame;
        m_model->setFrame(frame);
        ++placements;
    }
    void animateFrame(const QRectF& frame) override
    {
        rect = frame;
        m_model->setFrame(frame);
    }
    void close() { Q_EMIT m_events->closed(); }
    void becomeKey() { Q_EMIT m_events->activated(); }
    // What the real window's enter, leave, activation, show and hide events
    // and its colour fan tell.
    void told() { Q_EMIT m_events->idleStateChanged(); }
    void setKey(bool value)
    {
        key = value;
        told();
    }
    void openFan(const QRectF& frame)
    {
        children = { frame };
        told();
    }

    std::unique_ptr<NoteModel> m_model;
    QRectF rect;
    // The note menu's way to the shell, as the shell lent it.
    NoteMenuShell* menu = nullptr;
    // The pointer that enters and leaves the window.
    const FakePointer* pointer = nullptr;
    std::optional<bool> hiddenFromCapture;
    bool shownAsKey = false;
    bool shownInactive = false;
    bool refuseTearOff = false;
    bool visible = true;
    bool faded = false;
    int peelAways = 0;
    int fanDismissals = 0;
    bool shown = false;
    bool key = false;
    int fadeRuns = 0;
    int relocks = 0;
    int placements = 0;
    int orderedFront = 0;
    QList<QRectF> children;

private:
    Clock& m_clock;
    std::unique_ptr<NotePeeler> m_peeler;
    NoteWindowEvents* m_events = new NoteWindowEvents(this);
};

class PressableGrabber final : public HotKeyGrabber {
public:
    bool grab(quint32, quint32, Qt::KeyboardModifiers) override { return true; }
    void release(quint32) override { }
    void press(quint32 id) { Q_EMIT pressed(id); }
};

class FakeQuickAddWindow final : public QuickAddWindow {
public:
    bool isShown() const override { return shown; }
    void present() override
    {
        shown = true;
        ++presented;
    }
    void hideWindow() override { shown = false; }

    bool shown = false;
    int presented = 0;
};

class FakeActiveWindow final : public ActiveWindow {
public:
    std::optional<quint64> current() const override { return active; }
    void activate(quint64 window) override
    {
        activated.push_back(window);
        active = window;
    }

    std::optional<quint64> active;
    std::vector<quint64> activated;
};

// A pinned image's window that remembers what the shell asked of it.
class FakeImageWindow final : public ImageWindow {
public:
    FakeImageWindow(std::unique_ptr<FloatingImageModel> model, const QRectF& at, QObject* parent)
        : ImageWindow(parent), m_model(std::move(model)), rect(at)
    {
        // As the real panel does: a model never placed takes the window's frame.
        if (m_model->frame().isNull()) m_model->setFrame(at);
    }
    FloatingImageModel& model() const override { return *m_model; }
    void setClickThrough(bool through) override
    {
        m_model->setClickThrough(through);
        ignoresMouse = through;
        Q_EMIT changed();
    }
    void showInactive() override
    {
        ++orderedFront;
        shown = true;
    }
    void hideWindow() override { shown = false; }
    void placeFrame(const QRectF& frame) override { rect = frame; }
    void closeWindow() override { Q_EMIT removed(); }
    void freezeForQuit() override { frozen = true; }

    std::unique_ptr<FloatingImageModel> m_model;
    QRectF rect;
    bool ignoresMouse = false;
    bool shown = false;
    int orderedFront = 0;
    bool frozen = false;
};

// The desktop as pinning sees it: picks, captures, clipboard and alerts
// answered by the test.
class FakePinningDesktop final : public PinningDesktop {
public:
    bool ensurePermission() override { return permitted; }
    void pickArea(Picked done) override { pending = std::move(done); }
    std::variant<CaptureTarget, QString> target(const QRectF& frame) override
    {
        if (targetError) return *targetError;
        CaptureTarget t;
        t.sourceRect = QRectF(QPointF(0, 0), frame.size());
        t.name = targetName;
        return t;
    }
    void captureImage(const CaptureTarget&, Captured done) override { done(captured); }
    ClipboardContent clipboard() override { return clipboardContent; }
    void alert(const QString& message, const QString& text) override
    {
        alerts.push_back({ message, text });
    }
    std::optional<QRectF> pointerScreenVisibleFrame() override { return pointerScreen; }

    bool permitted = true;
    Picked pending;
    std::optional<QString> targetError;
    std::optional<QString> targetName = QStringLiteral("Pattern");
    std::variant<QImage, QString> captured;
    ClipboardContent clipboardContent;
    std::optional<QRectF> pointerScreen;
    std::vector<std::pair<QString, QString>> alerts;
};

class RecordingNotifications final : public DesktopNotifications {
public:
    void notify(const QString& summary, const QString& body) override
    {
        sent.push_back({ summary, body });
    }
    std::vector<std::pair<QString, QString>> sent;
};

class FakeLoginItem final : public LoginItem {
public:
    bool isEnabled() const override { return enabled; }
    bool setEnabled(bool value, QString* error) override
    {
        if (failWith.isEmpty()) {
            enabled = value;
            return true;
        }
        *error = failWith;
        return false;
    }
    bool enabled = false;
    QString failWith;
};

// One 1440 x 900 screen unless the test says otherwise.
class FakeScreens final : public ScreenSource {
public:
    ScreenGeometry screens() const override { return geometry; }
    ScreenGeometry geometry { { QRect(0, 0, 1440, 900) }, { QRect(0, 0, 1440, 900) }, 0 };
};

// Answers "Permanently delete …?" as the test says and keeps the counts
// it was asked with.
class FakeEmptyTrashConfirmation final : public EmptyTrashConfirmation {
public:
    bool confirmEmptyTrash(int count) override
    {
        asked.push_back(count);
        return answer;
    }
    bool answer = true;
    std::vector<int> asked;
};

class ShellFixture {
public:
    std::unique_ptr<AppDelegate> makeDelegate()
    {
        AppDelegate::Environment env;
        env.dataFolder = dir.path();
        env.settings = std::make_unique<Config>(dir.filePath(u"settings.ini"_qs));
        if (skipWelcome) env.settings->setBool(Config::Key::HasSeenWelcome, true);
        env.clock = &clock;
        env.hotKeys = &grabber;
        env.makeWindow = [this](std::unique_ptr<NoteModel> model, const QRectF& rect,
                             NoteMenuShell& menu, const MoveGate&, QObject* parent) -> NoteWindow* {
            auto* window = new FakeNoteWindow(std::move(model), rect, parent, clock);
            window->menu = &menu;
            window->pointer = &pointer;
            return window;
        };
        env.confirmEmptyTrash = &emptyTrash;
        env.makeQuickAddWindow = [this](QuickAddController&) {
            auto window = std::make_unique<FakeQuickAddWindow>();
            quickAddWindow = window.get();
            return window;
        };
        env.activeWindow = &activeWindow;
        env.makeImageWindow
            = [](std::unique_ptr<FloatingImageModel> model, const QRectF& rect, FloatingImageStore&,
                  const MoveGate&, QObject* parent) -> ImageWindow* {
            return new FakeImageWindow(std::move(model), rect, parent);
        };
        env.pinning = &desktop;
        env.notifications = &notifications;
        env.watching.loginItem = &loginItem;
        return std::make_unique<AppDelegate>(std::move(env), screens, pointer);
    }
    static FakeNoteWindow* fake(NoteWindow* w) { return static_cast<FakeNoteWindow*>(w); }
    static FakeNoteWindow* window(const AppDelegate& delegate, qsizetype index)
    {
        return fake(delegate.notes().panels().at(index));
    }
    // The id of the note at `index` as callers of the automation write it.
    static QString idText(const AppDelegate& delegate, qsizetype index)
    {
        return window(delegate, index)->model().id().toString(QUuid::WithoutBraces).toUpper();
    }

    TemporaryDirectory dir;
    FakeClock clock;
    PressableGrabber grabber;
    FakeQuickAddWindow* quickAddWindow = nullptr;
    FakeActiveWindow activeWindow;
    FakePinningDesktop desktop;
    RecordingNotifications notifications;
    FakeScreens screens;
    FakePointer pointer;
    FakeLoginItem loginItem;
    // Options, set before makeDelegate(): start as after the first launch.
    bool skipWelcome = false;
    FakeEmptyTrashConfirmation emptyTrash;
};
