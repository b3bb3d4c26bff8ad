/*
 * Makes the shell's units, connects them and runs them from launch to quit. The units share one
 * ShellState; some hold a reference to the notes, and the rest of their dealings pass through
 * signals connected in the constructor. Launch sets up the hot keys, restores the images and
 * starts the timers before it opens the stored notes, which may go on after it returns. Quit
 * settles the notes still being made, then saves notes and images, and last marks the state as
 * terminating.
 */
#include "app/AppDelegate.h"

#include "app/AppLog.h"
#include "app/welcome/WelcomeSettings.h"
#include "common/Clock.h"
#include "notes/NoteRecord.h"
#include "platform/DisplayWatcher.h"
#include "platform/FrontApplication.h"
#include "platform/HotKeyGrabber.h"
#include "platform/SessionEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace {

Clock& clockOf(const AppDelegate::Environment& env)
{
    return env.clock ? *env.clock : Clock::system();
}

// Moves the watching part out, so it can serve an environment only once. A clock set there wins
// over the shared one. The front application is read here as a starting value; later ones arrive
// through observeLockAndActivation().
Watching::Environment watchingOf(AppDelegate::Environment& env)
{
    Watching::Environment watching = std::move(env.watching);
    if (!watching.clock) watching.clock = env.clock;
    if (env.frontApp) watching.frontDesktopId = env.frontApp->current();
    return watching;
}

} // namespace

// Members are initialised in the header's order, and that order matters: m_saveFailures asks
// m_notes for its store, and later units take references to earlier ones. Parts of `environment`
// are moved out along the way, each once, while its plain pointers stay readable to the end.
// Missing settings become a default Config, so m_settings is not null.
AppDelegate::AppDelegate(Environment environment, const ScreenSource& screens,
    const PointerSource& pointer, QObject* parent)
    : QObject(parent),
      m_settings(
          environment.settings ? std::move(environment.settings) : std::make_unique<Config>()),
      m_hotKeyGrabber(environment.hotKeys),
      m_moves(clockOf(environment)),
      m_menuShell(m_state),
      m_notes({ environment.dataFolder, environment.clock, std::move(environment.makeWindow),
                  environment.confirmEmptyTrash },
          m_state, screens, m_menuShell, m_moves),
      m_quickAdd(m_notes, std::move(environment.makeQuickAddWindow), environment.activeWindow),
      m_saveFailures(clockOf(environment), environment.notifications, m_notes.store().fileURL()),
      m_images({ environment.dataFolder, environment.clock, std::move(environment.makeImageWindow),
                   environment.pinning, environment.activeWindow, environment.notifications },
          m_state, screens, m_moves, pointer),
      m_welcomeSettings(std::make_unique<StoredWelcomeSettings>(*m_settings,
          AutostartEntry(environment.autostartFile, QCoreApplication::applicationFilePath()))),
      m_welcome(std::make_unique<WelcomeTour>(
          std::move(environment.makeWelcomeWindow), *m_settings, *m_welcomeSettings)),
      m_peelTicker(m_notes, clockOf(environment), environment.notifications),
      m_watching(watchingOf(environment), m_state, *m_settings, screens, pointer, m_moves),
      m_layouts(m_notes, m_state, *m_settings, screens),
      m_displays(environment.displays),
      m_sessionEvents(environment.sessionEvents),
      m_frontApp(environment.frontApp)
{
    // The tour's switches follow changes made elsewhere (the tray menu).
    connect(this, &AppDelegate::changed, m_welcomeSettings.get(), &WelcomeSettings::changed);
    // Changes from watching, layouts, notes and images all end in changed(), so a listener needs
    // only that one signal.
    connect(&m_watching, &Watching::changed, this, &AppDelegate::changed);
    connect(&m_layouts, &NoteLayouts::changed, this, &AppDelegate::changed);
    // The tour's switches write the same settings the tray menu shows: the
    // shell follows them at once.
    connect(m_welcomeSettings.get(), &WelcomeSettings::changed, this, [this] {
        const bool fade = m_welcomeSettings->fadeWhenIdle();
        // changed() is forwarded to the tour's settings and so runs this lambda again. The
        // comparison stops the circle: with the switch on and the state off the value is set, and
        // once both are on nothing more happens. loginItemSwitched() gets its value every time,
        // changed or not.
        if (fade != m_state.fadeWhenIdle) m_watching.setFadeWhenIdle(fade);
        m_watching.loginItemSwitched(m_welcomeSettings->opensAtLogin());
    });
    // Watching follows every note window from its opening to its closing.
    connect(&m_notes, &NoteLifecycle::windowOpened, &m_watching, &Watching::watch);
    connect(&m_notes, &NoteLifecycle::windowClosed, &m_watching, &Watching::forget);
    // Making, restoring, focusing or arranging notes brings hidden notes back first.
    connect(&m_notes, &NoteLifecycle::hiddenNotesNeeded, &m_watching, &Watching::showAllNotes);
    connect(&m_layouts, &NoteLayouts::hiddenNotesNeeded, &m_watching, &Watching::showAllNotes);
    connect(&m_notes, &NoteLifecycle::changed, this, &AppDelegate::changed);
    // The note menu's Layout and Show Only In rows.
    connect(&m_menuShell, &AppMenuShell::layoutRequested, &m_layouts, &NoteLayouts::setLayout);
    connect(&m_menuShell, &AppMenuShell::linkedAppsChanged, &m_watching,
        &Watching::updateLinkedAppVisibility);
    connect(&m_images, &PinnedImages::changed, this, &AppDelegate::changed);
    // Watching decides for notes and pins alike: the pins ask it to show everything, and its two
    // signals below tell them when to hide or show.
    connect(&m_images, &PinnedImages::showAllNotesRequested, &m_watching, &Watching::showAllNotes);
    connect(&m_watching, &Watching::allNotesHidden, &m_images, &PinnedImages::hideAll);
    connect(&m_watching, &Watching::allNotesShown, &m_images, &PinnedImages::showAllInactive);
    connect(&m_watching, &Watching::framesRestoredAfterDisplayChange, &m_images,
        &PinnedImages::restoreFramesAfterDisplayChange);
    // Successes are passed on as well as failures, with the error text beside the flag.
    connect(&m_notes.store(), &NoteStore::saveFinished, this,
        [this](bool saved, const QString& error) { m_saveFailures.saveFinished(saved, error); });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::createHotKeys()
{
    // Without a grabber the program runs on with no hot keys, and hotKeys() stays empty.
    if (!m_hotKeyGrabber) return;
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // The order gives the ids 1 to 7. The keys belong to the delegate, so a
    // press never reaches a delegate that is gone.
    const auto bind = [this, ctrlAlt](quint32 keySym, auto action) {
        // The key lives on the heap, so the vector can grow and move the pointer without
        // disturbing the connection made on the key.
        auto key = std::make_unique<HotKey>(*m_hotKeyGrabber, keySym, ctrlAlt);
        connect(key.get(), &HotKey::activated, this, action);
        m_hotKeys.push_back(std::move(key));
    };
    // Ctrl+Alt+N gets id 1 and Ctrl+Alt+3 id 7; a key inserted between them shifts every id after
    // it.
    bind(KeySymbol::n, [this] { m_notes.newNote(); });
    bind(KeySymbol::h, [this] { m_watching.toggleNotesHidden(); });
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
        connect(m_displays, &DisplayWatcher::displaysChanged, &m_watching,
            &Watching::displayConfigurationChanged);
    m_watching.observeDisplayChanges();

    const QList<NoteRecord> records = m_notes.store().load();
    // Records and flag are read once, so the later steps judge by what was stored at the start,
    // even after a first note has been made below.
    const bool hasSeenWelcome = m_settings->boolValue(Config::Key::HasSeenWelcome);
    if (records.isEmpty()) {
        if (hasSeenWelcome)
            m_notes.newNote();
        else
            m_notes.createWelcomeNote();
    }
    m_images.restoreImages();
    // Depends on the flag alone: a user with stored notes who has not seen the tour gets both the
    // notes and the tour.
    if (!hasSeenWelcome) showWelcomeTour();
    m_peelTicker.start();
    m_watching.startFadeTimer();
    observeLockAndActivation();
    // The list is still the loaded one, so a note made above does not count. With nothing to open,
    // recordsOpened is not awaited and launching ends here.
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
    // Called after the connection is made, so the signal is heard even if it comes from within
    // this call.
    m_notes.openRecordsInBatches(records);
}

void AppDelegate::observeLockAndActivation()
{
    Watching* watching = &m_watching;
    if (m_sessionEvents) {
        connect(m_sessionEvents, &SessionEvents::relockRequested, watching,
            &Watching::relockUnlockedNotes);
        // Leads to the same slot as m_displays in launch(), so one screen change may be reported
        // twice.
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
    m_quickAdd.toggle();
}

void AppDelegate::showWelcomeTour()
{
    m_welcome->show();
}

bool AppDelegate::shutDown()
{
    QElapsedTimer took;
    took.start();
    // Has to come before noteRecords(): a note still being made is opened or dropped first, so the
    // list taken below is settled.
    m_notes.finishCreatingNotes();
    // qCDebug evaluates its arguments only when this category's debug output is on. restart()
    // gives the step's time and starts the next one, so nothing the quit depends on may go into
    // these lines.
    qCDebug(lcQuit) << "notes being made opened or dropped:" << took.restart() << "ms";
    const QList<NoteRecord> records = m_notes.noteRecords();
    qCDebug(lcQuit) << "records of" << records.size() << "notes:" << took.restart() << "ms";
    const bool notesSaved = m_notes.store().saveNow(records);
    qCDebug(lcQuit) << "notes saved:" << took.restart() << "ms";
    // Comes before the images are saved, so the list is written with the live ones already frozen.
    m_images.freezeLiveImages();
    const bool imagesSaved = m_images.saveNow();
    qCDebug(lcQuit) << "pinned images saved:" << took.restart() << "ms";
    // Set after both saves, whether or not they succeeded; until then the units still see a
    // running program.
    m_state.isTerminating = true;
    // The results are joined only here, so a failed notes save does not keep the images from being
    // saved.
    return notesSaved && imagesSaved;
}
