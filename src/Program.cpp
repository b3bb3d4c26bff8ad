/*
 * Builds the desktop's services, hands them to the delegate as one environment and connects their
 * signals to it. The environment holds plain pointers to services declared above the delegate, so
 * they outlive it. Note and image windows are made later, through callbacks into this object; each
 * starts with the compositing state of that moment and then follows its changes. Construction only
 * wires things up: launch() opens the notes, and the quit signal saves them and keeps the result
 * for quitSaved().
 */
#include "Program.h"

#include "app/automation/AutomationBus.h"
#include "app/automation/NotesService.h"
#include "app/quick_add/widgets/QuickAddPanel.h"
#include "app/tray/widgets/TrayIcon.h"
#include "app/update/PackagedUpdater.h"
#include "app/welcome/widgets/WelcomePanel.h"
#include "app/widgets/NotePanelWindow.h"
#include "common/Clock.h"
#include "images/FloatingImageRules.h"
#include "images/widgets/FloatingImagePanel.h"
#include "images/widgets/ScreenCapture.h"
#include "note_window/widgets/NotePanel.h"
#include "notes/NoteModel.h"
#include "platform/DesktopSession.h"
#include "platform/X11Connection.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>
#include <tuple>

namespace {

void printNotice(const QString& notice)
{
    // The converted bytes are a temporary that lives to the end of this statement, long enough for
    // fputs, which adds no newline of its own.
    std::fputs(notice.toLocal8Bit().constData(), stderr);
}

// X11 sees only X11 windows: in a Wayland session the active window it
// reports is not the application in front.
std::unique_ptr<X11FrontApplication> frontApplication()
{
    const DesktopSession& session = DesktopSession::current();
    // A null result goes through the environment to the delegate, which then connects nothing to
    // it and takes no front application from it.
    if (session.isWayland() || !session.hasX11Display()) return nullptr;
    return std::make_unique<X11FrontApplication>();
}

} // namespace

bool Program::SettingsClickThroughTip::wasShown() const
{
    // Read afresh on each call, so a tip seen on one image, which makeImageWindow() records under
    // this key, counts for the next.
    return m_settings.boolValue(Config::Key::ClickThroughTipShown);
}

// The delegate takes the settings over, and the parameter is null from then on. The tip and the
// updater, made after it, therefore ask the delegate for them.
Program::Program(
    const QString& dataFolder, std::unique_ptr<Config> settings, AutomationBus& automation)
    : m_hotKeys(
        DesktopSession::current(), QGuiApplication::platformName(), QDBusConnection::sessionBus()),
      // Read before the settings move on to the delegate below.
      m_authenticator(PamAuthenticator::serviceName(settings->pamService())),
      m_sessionEvents(QDBusConnection::systemBus(), QDBusConnection::sessionBus()),
      m_frontApp(frontApplication()),
      m_pointer(m_screens),
      m_delegate(environment(dataFolder, std::move(settings)), m_screens, m_pointer),
      m_clickThroughTip(m_delegate.settings()),
      m_updater(new PackagedUpdater(m_delegate.settings(), &m_delegate))
{
    // Nothing wakes an idle program to send what its timers changed.
    X11Connection::flushBeforeEachWait();
    QObject::connect(&m_hotKeys, &SessionHotKeys::noticeReady, &m_delegate, &printNotice);
    // Qt exits with status 1 on that path whatever the save gives.
    QObject::connect(
        &m_displayLoss, &DisplayConnectionLoss::lost, &m_delegate,
        [this] { static_cast<void>(m_delegate.shutDown()); }, Qt::DirectConnection);
    automation.serve(new NotesService(m_delegate, Clock::system(), &m_delegate));
    // Only this path records the outcome. The display-loss handler above drops the result and the
    // logout handler below saves the notes alone, so neither changes what quitSaved() returns.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &m_delegate,
        [this] { m_quitSaved = m_delegate.shutDown(); });
    // Logout: the session may end us without asking again, so save now.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &m_delegate, [this] {
        // A failure is logged and announced by the store.
        std::ignore = m_delegate.notes().store().saveNow(m_delegate.notes().noteRecords());
    });
}

// Defined here because the header only forward-declares TrayIcon, and destroying a unique_ptr to
// it needs the full type. Members go in reverse order: the tray icon before the delegate it was
// made on, the delegate before the services it points to.
Program::~Program() = default;

// Runs while m_delegate is being initialised, so it may use only the members declared above it.
// The callbacks may reach the delegate and the tip because they are called later. Program can be
// neither copied nor moved, which keeps the captured `this` and the member addresses valid.
AppDelegate::Environment Program::environment(
    const QString& dataFolder, std::unique_ptr<Config> settings)
{
    AppDelegate::Environment env;
    env.dataFolder = dataFolder;
    env.settings = std::move(settings);
    env.hotKeys = &m_hotKeys.grabber();
    env.makeWindow = [this](std::unique_ptr<NoteModel> model, const QRectF& frame,
                         NoteMenuShell& menu, const MoveGate& moves, QObject* parent) {
        return makeNoteWindow(std::move(model), frame, menu, moves, parent);
    };
    env.confirmEmptyTrash = &m_emptyTrashAlert;
    env.activeWindow = &m_activeWindow;
    env.makeQuickAddWindow = [this](QuickAddController& controller) {
        return std::make_unique<QuickAddPanel>(controller, &m_activeWindow);
    };
    env.notifications = &m_notifications;
    env.pinning = &m_pinning;
    env.makeImageWindow = [this](std::unique_ptr<FloatingImageModel> model, const QRectF& frame,
                              FloatingImageStore& store, const MoveGate& moves, QObject* parent) {
        return makeImageWindow(std::move(model), frame, store, moves, parent);
    };
    // Reading the screen works in an X11 session only; the tour says so.
    env.makeWelcomeWindow = [](WelcomeTour& tour) {
        // Every session type but Wayland passes true, whereas frontApplication() also asks for an
        // X11 display.
        return std::make_unique<WelcomePanel>(
            tour.settings(), DesktopSession::current().type() != DesktopSession::Type::Wayland);
    };
    env.watching.loginItem = &m_loginItem;
    env.watching.canHideFromCapture = NotePanel::canHideFromCapture();
    env.displays = &m_displays;
    env.sessionEvents = &m_sessionEvents;
    env.frontApp = m_frontApp.get();
    // The clock stays unset, which the delegate's clockOf() turns into the system clock.
    return env;
}

NoteWindow* Program::makeNoteWindow(std::unique_ptr<NoteModel> model, const QRectF& frame,
    NoteMenuShell& menu, const MoveGate& moves, QObject* parent)
{
    NotePanel::Services services;
    services.authenticator = &m_authenticator;
    // Only the value at creation; later changes reach the panel through the connection below.
    services.compositing = m_compositor.isCompositing();
    services.moves = &moves;
    services.menuShell = &menu;
    auto* window = new NotePanelWindow(std::move(model), frame, std::move(services), parent);
    NotePanel* panel = &window->panel();
    // The panel is the context of both connections, so they end when it is destroyed, while the
    // watchers go on serving the other windows.
    QObject::connect(&m_compositor, &CompositorWatcher::compositingChanged, panel,
        [panel](bool compositing) { panel->setCompositing(compositing); });
    QObject::connect(&m_windowManager, &WindowManagerWatcher::windowManagerChanged, panel,
        &NotePanel::windowManagerChanged);
    return window;
}

ImageWindow* Program::makeImageWindow(std::unique_ptr<FloatingImageModel> model,
    const QRectF& frame, FloatingImageStore& store, const MoveGate& moves, QObject* parent)
{
    // The tip's setting lives in the delegate's table.
    Config& settings = m_delegate.settings();
    FloatingImagePanel::Services services;
    services.streams = ScreenCapture::liveStreams();
    services.compositing = m_compositor.isCompositing();
    services.moves = &moves;
    services.clickThroughTip = &m_clickThroughTip;
    auto* window
        = new FloatingImagePanelWindow(std::move(model), store, frame, std::move(services), parent);
    FloatingImagePanel* panel = &window->panel();
    // Capturing the local reference by reference binds to the Config it names, not to the local,
    // so the lambda stays valid after this method returns, for as long as the delegate keeps its
    // settings.
    QObject::connect(panel, &FloatingImagePanel::clickThroughTipSeen, window,
        [&settings] { settings.setBool(Config::Key::ClickThroughTipShown, true); });
    QObject::connect(&m_compositor, &CompositorWatcher::compositingChanged, panel,
        &FloatingImagePanel::setCompositing);
    QObject::connect(
        panel, &FloatingImagePanel::liveViewFailed, window, [this](const QString& error) {
            m_pinning.alert(FloatingImageRules::liveFailedTitle(), error);
        });
    return window;
}

// The delegate's launch can return while notes are still opening in batches, so the tray icon may
// exist before hasFinishedLaunching() is true.
void Program::launch()
{
    m_delegate.launch();
    m_tray = std::make_unique<TrayIcon>(m_delegate);
    m_tray->setUpdater(m_updater);
}
