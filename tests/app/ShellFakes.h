#pragma once

#include "app/AppDelegate.h"
#include "app/quick_add/QuickAddWindow.h"
#include "images/FloatingImageModel.h"
#include "images/ImageWindow.h"
#include "notes/NoteModel.h"
#include "platform/ActiveWindow.h"
#include "platform/HotKeyGrabber.h"
#include "support/FakeClock.h"
#include "support/TemporaryDirectory.h"

#include <memory>
#include <vector>

// A delegate with fake windows, hot keys, Quick Add panel and active window,
// for tests of the units the delegate owns.
class FakeNoteWindow final : public NoteWindow {
public:
    FakeNoteWindow(std::unique_ptr<NoteModel> model, const QRectF& at, QObject* parent)
        : NoteWindow(parent), m_model(std::move(model)), rect(at)
    { }
    NoteModel& model() const override { return *m_model; }
    QRectF frame() const override { return rect; }
    void applyHideAllFromCapture(bool) override { }
    void showAsKey() override { shownAsKey = true; }
    void orderFrontInactive() override { shownInactive = true; }
    bool tearOffPage() override { return false; }
    void close() { Q_EMIT closed(); }
    void becomeKey() { Q_EMIT becameKey(); }

    std::unique_ptr<NoteModel> m_model;
    QRectF rect;
    bool shownAsKey = false;
    bool shownInactive = false;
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
    void orderOut() override { shown = false; }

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
    void orderFrontInactive() override { ++orderedFront; }
    void closeWindow() override { Q_EMIT removed(); }
    void freezeForQuit() override { frozen = true; }

    std::unique_ptr<FloatingImageModel> m_model;
    QRectF rect;
    bool ignoresMouse = false;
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

class ShellFixture {
public:
    std::unique_ptr<AppDelegate> makeDelegate()
    {
        AppDelegate::Environment env;
        env.dataFolder = dir.path();
        env.settings = std::make_unique<Config>(dir.filePath(QStringLiteral("settings.ini")));
        env.clock = &clock;
        env.hotKeys = &grabber;
        env.makeWindow = [](std::unique_ptr<NoteModel> model, const QRectF& rect,
                             QObject* parent) -> NoteWindow* {
            return new FakeNoteWindow(std::move(model), rect, parent);
        };
        env.screens = [] {
            return ScreenGeometry({ QRect(0, 0, 1440, 900) }, { QRect(0, 0, 1440, 900) }, 0);
        };
        env.confirmEmptyTrash = [](int) { return true; };
        env.makeQuickAddWindow = [this](QuickAddController&) {
            auto window = std::make_unique<FakeQuickAddWindow>();
            quickAddWindow = window.get();
            return window;
        };
        env.activeWindow = &activeWindow;
        env.makeImageWindow = [](std::unique_ptr<FloatingImageModel> model, const QRectF& rect,
                                  FloatingImageStore&, QObject* parent) -> ImageWindow* {
            return new FakeImageWindow(std::move(model), rect, parent);
        };
        env.pinning = &desktop;
        env.movesIgnored = [this] { return movesIgnored; };
        return std::make_unique<AppDelegate>(std::move(env));
    }
    static FakeNoteWindow* fake(NoteWindow* w) { return static_cast<FakeNoteWindow*>(w); }

    TemporaryDirectory dir;
    FakeClock clock;
    PressableGrabber grabber;
    FakeQuickAddWindow* quickAddWindow = nullptr;
    FakeActiveWindow activeWindow;
    FakePinningDesktop desktop;
    bool movesIgnored = false;
};
