#include "app/AppDelegate.h"

#include "app/welcome/WelcomeSettings.h"
#include "notes/NoteRecord.h"
#include "platform/DisplayWatcher.h"
#include "platform/FrontApplication.h"
#include "platform/HotKeyGrabber.h"
#include "platform/SessionEvents.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Construction reads every setting, in the order the fields are declared.
ShellState initialState(const Config& settings, const AppDelegate::Environment& env)
{
    ShellState state;
    state.hideFromCapture = settings.boolValue(Config::Key::HideFromCapture);
    state.fadeWhenIdle = settings.boolValue(Config::Key::FadeWhenIdle);
    if (env.frontApplication)
        state.frontDesktopId = env.frontApplication();
    else if (env.frontApp)
        state.frontDesktopId = env.frontApp->current();
    state.layout = settings.layout();
    state.freeFrames = settings.freeFrames();
    return state;
}

} // namespace

AppDelegate::AppDelegate(Environment environment, QObject* parent)
    : QObject(parent),
      m_settings(
          environment.settings ? std::move(environment.settings) : std::make_unique<Config>()),
      m_hotKeyGrabber(environment.hotKeys),
      m_state(initialState(*m_settings, environment)),
      m_notes({ environment.dataFolder, environment.clock, std::move(environment.makeWindow),
                  environment.screens, std::move(environment.confirmEmptyTrash) },
          m_state),
      m_quickAdd(std::make_unique<QuickAddController>(
          std::move(environment.makeQuickAddWindow), environment.activeWindow)),
      m_saveFailures(
          environment.clock ? *environment.clock : Clock::system(), environment.notifications),
      m_images({ environment.dataFolder, environment.clock, std::move(environment.makeImageWindow),
                   environment.screens, std::move(environment.movesIgnored), environment.pinning,
                   environment.activeWindow, environment.notifications },
          m_state),
      m_welcomeSettings(std::make_unique<StoredWelcomeSettings>(*m_settings,
          AutostartEntry(environment.autostartFile, QCoreApplication::applicationFilePath()))),
      m_welcome(std::make_unique<WelcomeTour>(
          std::move(environment.makeWelcomeWindow), *m_settings, *m_welcomeSettings)),
      m_peelTicker(m_notes, environment.clock ? *environment.clock : Clock::system(),
          environment.notifications),
      m_displays(environment.displays),
      m_sessionEvents(environment.sessionEvents),
      m_frontApp(environment.frontApp)
{
    // The tour's switches follow changes made elsewhere (the tray menu).
    connect(this, &AppDelegate::changed, m_welcomeSettings.get(), &WelcomeSettings::changed);
    if (!environment.watching.clock) environment.watching.clock = environment.clock;
    m_watching = std::make_unique<Watching>(
        std::move(environment.watching), m_notes, m_state, *m_settings);
    m_layouts = std::make_unique<NoteLayouts>(
        m_notes, *m_watching, m_state, *m_settings, std::move(environment.screens));
    connect(m_watching.get(), &Watching::changed, this, &AppDelegate::changed);
    connect(m_layouts.get(), &NoteLayouts::changed, this, &AppDelegate::changed);
    // The tour's switches write the same settings the tray menu shows: the
    // shell follows them at once.
    connect(m_welcomeSettings.get(), &WelcomeSettings::changed, this, [this] {
        const bool fade = m_welcomeSettings->fadeWhenIdle();
        if (fade != m_state.fadeWhenIdle) m_watching->setFadeWhenIdle(fade);
        const bool opens = m_welcomeSettings->opensAtLogin();
        if (opens != m_state.opensAtLogin) {
            m_state.opensAtLogin = opens;
            Q_EMIT changed();
        }
    });
    // Making, restoring or focusing a note brings hidden notes back first.
    connect(&m_notes, &NoteLifecycle::hiddenNotesNeeded, m_watching.get(), &Watching::showAllNotes);
    connect(&m_notes, &NoteLifecycle::changed, this, &AppDelegate::changed);
    connect(&m_images, &PinnedImages::changed, this, &AppDelegate::changed);
    connect(
        &m_images, &PinnedImages::showAllNotesRequested, m_watching.get(), &Watching::showAllNotes);
    connect(m_watching.get(), &Watching::allNotesHidden, &m_images, &PinnedImages::hideAll);
    connect(m_watching.get(), &Watching::allNotesShown, &m_images, &PinnedImages::showAllInactive);
    connect(m_watching.get(), &Watching::framesRestoredAfterDisplayChange, &m_images, [this] {
        m_images.restoreFramesAfterDisplayChange([this] { return m_watching->leftButtonDown(); });
    });
    m_notes.store().setSaveObserver(
        [this](bool saved, const QString& error) { m_saveFailures.saveFinished(saved, error); });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::createHotKeys()
{
    if (!m_hotKeyGrabber) return;
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // The order gives the ids 1 to 7. The keys belong to the delegate, so a
    // press never reaches a delegate that is gone.
    const auto bind = [this, ctrlAlt](quint32 keySym, auto action) {
        auto key = std::make_unique<HotKey>(*m_hotKeyGrabber, keySym, ctrlAlt);
        connect(key.get(), &HotKey::activated, this, action);
        m_hotKeys.push_back(std::move(key));
    };
    bind(KeySymbol::n, [this] { m_notes.newNote(); });
    bind(KeySymbol::h, [this] { m_watching->toggleNotesHidden(); });
    bind(KeySymbol::s, [this] { m_images.pinScreenArea(); });
    bind(KeySymbol::a, [this] { toggleQuickAdd(); });
    bind(KeySymbol::digit1, [this] { setLayout(NoteLayout::Free); });
    bind(KeySymbol::digit2, [this] { setLayout(NoteLayout::Stack); });
    bind(KeySymbol::digit3, [this] { setLayout(NoteLayout::Grid); });
}

void AppDelegate::launch()
{
    createHotKeys();
    if (m_displays)
        connect(m_displays, &DisplayWatcher::displaysChanged, m_watching.get(),
            &Watching::displayConfigurationChanged);
    m_watching->observeDisplayChanges();

    const QList<NoteRecord> records = m_notes.store().load();
    const bool hasSeenWelcome = m_settings->boolValue(Config::Key::HasSeenWelcome);
    if (records.isEmpty()) {
        if (hasSeenWelcome)
            m_notes.newNote();
        else
            m_notes.createWelcomeNote();
    }
    m_images.restoreImages();
    if (!hasSeenWelcome) showWelcomeTour();
    m_peelTicker.start();
    m_watching->startFadeTimer();
    observeLockAndActivation();
    if (records.isEmpty()) {
        m_hasFinishedLaunching = true;
        return;
    }
    // A long notes file opens a batch per event-loop turn; launching ends
    // with the last batch.
    connect(&m_notes, &NoteLifecycle::recordsOpened, this, [this] {
        m_hasFinishedLaunching = true;
        Q_EMIT changed();
    });
    m_notes.openRecordsInBatches(records);
}

void AppDelegate::observeLockAndActivation()
{
    Watching* watching = m_watching.get();
    if (m_sessionEvents) {
        connect(m_sessionEvents, &SessionEvents::relockRequested, watching,
            &Watching::relockUnlockedNotes);
        connect(m_sessionEvents, &SessionEvents::displaysChanged, watching,
            &Watching::displayConfigurationChanged);
    }
    if (m_frontApp) {
        connect(m_frontApp, &FrontApplication::activated, watching,
            [watching](const QString& id) { watching->setFrontApp(id); });
    }
}

void AppDelegate::toggleQuickAdd()
{
    m_quickAdd->toggle(*this);
}

void AppDelegate::showWelcomeTour()
{
    m_welcome->show();
}

bool AppDelegate::shutDown()
{
    m_notes.finishCreatingNotes();
    const bool notesSaved = m_notes.store().saveNow(m_notes.noteRecords());
    m_images.freezeLiveImages();
    const bool imagesSaved = m_images.saveNow();
    m_state.isTerminating = true;
    return notesSaved && imagesSaved;
}
