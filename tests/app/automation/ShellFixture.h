/*
 * Builds a complete application shell for tests, with its data folder, clock, hot keys, screen
 * layout and windows all supplied by the fixture. The environment points to the fixture's clock
 * and grabber, and its window factory captures the fixture itself, so a shell must be destroyed
 * before the fixture that made it. Each window the factory makes owns its note model and receives
 * the shared clock, and tests read its flags and frame to see what the shell asked for.
 */
#pragma once

#include "app/AppDelegate.h"
#include "note_window/peel/PeelAway.h"
#include "notes/NoteModel.h"
#include "platform/HotKeyGrabber.h"
#include "support/FakeClock.h"
#include "support/TemporaryDirectory.h"

#include <memory>

// A shell with windows that only record what is asked of them, on a
// scratch data folder and a clock the test steps.
class RecordingWindow final : public NoteWindow {
public:
    RecordingWindow(std::unique_ptr<NoteModel> model, const QRectF& at, QObject* parent)
        : NoteWindow(parent), m_model(std::move(model)), rect(at)
    { }
    NoteModel& model() const override { return *m_model; }
    QRectF frame() const override { return rect; }
    void applyHideAllFromCapture(bool) override { }
    void showAsKey() override { shownAsKey = true; }
    void orderFrontInactive() override { shownInactive = true; }
    // Refuses as a locked, collapsed or empty note does; otherwise hands
    // the page to the shell and drops it, as the note window does.
    bool tearOffPage() override
    {
        // The refusal flag is tested first, so a refusing window never calls the shell. When the
        // shell itself declines, the model keeps its page.
        if (refuseTearOff || !tearOff(m_model->content())) return false;
        m_model->setPages({ NoteModel::emptyPage() }, std::nullopt, 0);
        return true;
    }
    void setPeelAway(const std::optional<QDateTime>& date) override
    {
        // Uses the fixture's clock, so the pointer must be set before this is called.
        PeelAway::setTime(*m_model, date, clock->now());
    }
    void peelAway() override { }
    void dismissColorFan() override { }
    // The flags are never cleared and orderOut does nothing, so a window once shown keeps
    // answering true.
    bool isShown() const override { return shownAsKey || shownInactive; }
    bool isKey() const override { return false; }
    void orderOut() override { }
    QList<QRectF> childWindowFrames() const override { return {}; }
    bool isFaded() const override { return false; }
    void setFaded(bool) override { }
    void relock() override { }
    void placeFrame(const QRectF& frame) override { rect = frame; }
    // Jumps straight to the end frame, so a test can check it without waiting.
    void animateFrame(const QRectF& frame) override { rect = frame; }

    Clock* clock = nullptr;
    std::unique_ptr<NoteModel> m_model;
    QRectF rect;
    bool shownAsKey = false;
    bool shownInactive = false;
    bool refuseTearOff = false;
};

class ShellFixture {
public:
    class NoGrabber final : public HotKeyGrabber {
    public:
        bool grab(quint32, quint32, Qt::KeyboardModifiers) override { return true; }
        void release(quint32) override { }
    };

    std::unique_ptr<AppDelegate> makeShell()
    {
        AppDelegate::Environment env;
        env.dataFolder = dir.path();
        env.settings = std::make_unique<Config>(dir.filePath(u"settings.ini"_qs));
        env.settings->setBool(Config::Key::HasSeenWelcome, true);
        env.clock = &clock;
        env.hotKeys = &grabber;
        env.makeWindow = [this](std::unique_ptr<NoteModel> model, const QRectF& rect,
                             QObject* parent) -> NoteWindow* {
            auto* window = new RecordingWindow(std::move(model), rect, parent);
            window->clock = &clock;
            return window;
        };
        env.screens = [] {
            return ScreenGeometry({ QRect(0, 0, 1440, 900) }, { QRect(0, 0, 1440, 900) }, 0);
        };
        return std::make_unique<AppDelegate>(std::move(env));
    }
    static RecordingWindow* window(const AppDelegate& shell, qsizetype index)
    {
        // The cast is unchecked and holds only for shells from makeShell, whose factory creates
        // this type. The index must be within panels().
        return static_cast<RecordingWindow*>(shell.notes().panels().at(index));
    }
    static QString idText(const AppDelegate& shell, qsizetype index)
    {
        // QUuid writes lower-case hex digits, so the text is raised to upper case after the braces
        // are left out.
        return shell.notes()
            .panels()
            .at(index)
            ->model()
            .id()
            .toString(QUuid::WithoutBraces)
            .toUpper();
    }

    TemporaryDirectory dir;
    FakeClock clock;
    NoGrabber grabber;
};
