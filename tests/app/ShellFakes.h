#pragma once

#include "app/AppDelegate.h"
#include "app/quick_add/QuickAddWindow.h"
#include "notes/NoteModel.h"
#include "platform/ActiveWindow.h"
#include "platform/HotKeyGrabber.h"
#include "support/FakeClock.h"
#include "support/TemporaryDirectory.h"

#include <memory>
#include <optional>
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
    void applyHideAllFromCapture(bool hideAll) override { hiddenFromCapture = hideAll; }
    void showAsKey() override { shownAsKey = true; }
    void orderFrontInactive() override { shownInactive = true; }
    // Refuses as a locked, collapsed or empty note does; otherwise hands
    // the page to the shell and drops it, as the note window does.
    bool tearOffPage() override
    {
        if (refuseTearOff || !tearOff(m_model->content())) return false;
        m_model->setPages({ NoteModel::emptyPage() }, std::nullopt, 0);
        return true;
    }
    void close() { Q_EMIT closed(); }
    void becomeKey() { Q_EMIT becameKey(); }

    std::unique_ptr<NoteModel> m_model;
    QRectF rect;
    std::optional<bool> hiddenFromCapture;
    bool shownAsKey = false;
    bool shownInactive = false;
    bool refuseTearOff = false;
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
        env.makeWindow = [](std::unique_ptr<NoteModel> model, const QRectF& rect,
                             QObject* parent) -> NoteWindow* {
            return new FakeNoteWindow(std::move(model), rect, parent);
        };
        env.screens = [] {
            return ScreenGeometry({ QRect(0, 0, 1440, 900) }, { QRect(0, 0, 1440, 900) }, 0);
        };
        env.confirmEmptyTrash = [this](int count) {
            emptyTrashAsked.push_back(count);
            return emptyTrashAnswer;
        };
        env.makeQuickAddWindow = [this](QuickAddController&) {
            auto window = std::make_unique<FakeQuickAddWindow>();
            quickAddWindow = window.get();
            return window;
        };
        env.activeWindow = &activeWindow;
        return std::make_unique<AppDelegate>(std::move(env));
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
    // Options, set before makeDelegate(): start as after the first launch.
    bool skipWelcome = false;
    // What asking to empty Recently Deleted answers, and the counts it asked with.
    bool emptyTrashAnswer = true;
    std::vector<int> emptyTrashAsked;
};
