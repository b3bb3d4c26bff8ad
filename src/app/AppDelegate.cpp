#include "app/AppDelegate.h"

#include "notes/NoteRecord.h"
#include "platform/HotKeyGrabber.h"

#include <QPointer>

namespace {

QPointer<AppDelegate>& sharedDelegate()
{
    static QPointer<AppDelegate> delegate;
    return delegate;
}

// Construction reads every setting, in the order the fields are declared.
ShellState initialState(const Config& settings, const AppDelegate::Environment& env)
{
    ShellState state;
    state.hideFromCapture = settings.boolValue(Config::Key::HideFromCapture);
    state.fadeWhenIdle = settings.boolValue(Config::Key::FadeWhenIdle);
    state.frontBundleID = env.frontApplication ? env.frontApplication() : std::nullopt;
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
                  std::move(environment.screens), std::move(environment.confirmEmptyTrash) },
          m_state),
      m_quickAdd(std::make_unique<QuickAddController>(
          std::move(environment.makeQuickAddWindow), environment.activeWindow)),
      m_saveFailures(
          environment.clock ? *environment.clock : Clock::system(), environment.notifications)
{
    connect(&m_notes, &NoteLifecycle::changed, this, &AppDelegate::changed);
    m_notes.store().setSaveObserver(
        [this](bool saved, const QString& error) { m_saveFailures.saveFinished(saved, error); });
}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::shared()
{
    return sharedDelegate().data();
}

void AppDelegate::createHotKeys()
{
    if (!m_hotKeyGrabber) return;
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // The table's order gives the ids 1 to 7. Hiding, pinning and the
    // layouts have no action yet and leave their keys ungrabbed. The keys
    // belong to the delegate and a press runs later with the key as context,
    // so an action never outlives the delegate.
    const std::pair<quint32, std::function<void()>> bindings[] = {
        { KeySymbol::n, [this] { m_notes.newNote(); } },
        { KeySymbol::h, {} },
        { KeySymbol::s, {} },
        { KeySymbol::a, [this] { toggleQuickAdd(); } },
        { KeySymbol::digit1, {} },
        { KeySymbol::digit2, {} },
        { KeySymbol::digit3, {} },
    };
    for (const auto& [keySym, action] : bindings)
        m_hotKeys.push_back(std::make_unique<HotKey>(*m_hotKeyGrabber, keySym, ctrlAlt, action));
}

void AppDelegate::applicationDidFinishLaunching()
{
    sharedDelegate() = this;
    createHotKeys();

    const QList<NoteRecord> records = m_notes.store().load();
    const bool hasSeenWelcome = m_settings->boolValue(Config::Key::HasSeenWelcome);
    if (records.isEmpty()) {
        if (hasSeenWelcome)
            m_notes.newNote();
        else
            m_notes.createWelcomeNote();
        m_hasFinishedLaunching = true;
        return;
    }
    connect(&m_notes, &NoteLifecycle::recordsOpened, this, [this] {
        m_hasFinishedLaunching = true;
        Q_EMIT changed();
    });
    m_notes.openRecordsInBatches(records);
}

void AppDelegate::toggleQuickAdd()
{
    m_quickAdd->toggle(*this);
}

void AppDelegate::applicationShouldTerminate()
{
    m_notes.store().saveNow(m_notes.noteRecords());
    m_state.isTerminating = true;
}
