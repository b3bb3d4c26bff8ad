#include "app/AppDelegate.h"

#include "app/NoteFrames.h"
#include "common/Clock.h"
#include "common/Style.h"
#include "notes/NoteModel.h"
#include "platform/HotKeyGrabber.h"
#include "richtext/NoteText.h"
#include "richtext/markdown/MarkdownFormatting.h"

namespace {

QPointer<AppDelegate>& sharedDelegate()
{
    static QPointer<AppDelegate> delegate;
    return delegate;
}

Clock& clockOf(const AppDelegate::Environment& env)
{
    return env.clock ? *env.clock : Clock::system();
}

} // namespace

AppDelegate::AppDelegate(Environment environment, QObject* parent)
    : QObject(parent),
      m_env(std::move(environment)),
      m_store(m_env.dataFolder, clockOf(m_env)),
      m_settings(m_env.settings ? std::move(m_env.settings) : std::make_unique<AppSettings>()),
      m_hideFromCapture(m_settings->boolValue(SettingsKey::hideFromCapture, false)),
      m_trash(m_env.dataFolder, clockOf(m_env)),
      m_fadeWhenIdle(m_settings->boolValue(SettingsKey::fadeWhenIdle, true)),
      m_frontBundleID(m_env.frontApplication ? m_env.frontApplication() : std::nullopt),
      m_layout(m_settings->layout()),
      m_freeFrames(m_settings->freeFrames()),
      m_saveFailures(clockOf(m_env), m_env.notifications)
{
    m_store.setSaveObserver(
        [this](bool saved, const QString& error) { m_saveFailures.saveFinished(saved, error); });
}

// The note store goes with the delegate and takes its pending save along,
// so a save never runs without the notes it should write.
AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::shared()
{
    return sharedDelegate().data();
}

void AppDelegate::applicationDidFinishLaunching()
{
    sharedDelegate() = this;

    if (m_env.hotKeys) {
        const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        QPointer<AppDelegate> self(this);
        const auto weakly = [self](void (AppDelegate::*operation)()) {
            return [self, operation] {
                if (self) (self->*operation)();
            };
        };
        // The table's order gives the ids 1 to 7. Hiding, pinning, Quick Add
        // and the layouts have no action yet and leave their keys ungrabbed.
        const std::pair<quint32, std::function<void()>> bindings[] = {
            { KeySymbol::n, weakly(&AppDelegate::newNote) },
            { KeySymbol::h, {} },
            { KeySymbol::s, {} },
            { KeySymbol::a, {} },
            { KeySymbol::digit1, {} },
            { KeySymbol::digit2, {} },
            { KeySymbol::digit3, {} },
        };
        for (const auto& [keySym, action] : bindings)
            m_hotKeys.push_back(std::make_unique<HotKey>(*m_env.hotKeys, keySym, ctrlAlt, action));
    }

    const QList<NoteRecord> records = m_store.load();
    const bool hasSeenWelcome = m_settings->boolValue(SettingsKey::hasSeenWelcome, false);
    for (const NoteRecord& record : records)
        openPanel(std::make_unique<NoteModel>(record, clockOf(m_env)), false);
    if (records.isEmpty()) {
        if (hasSeenWelcome)
            newNote();
        else
            createWelcomeNote();
    }
}

void AppDelegate::applicationShouldTerminate()
{
    m_store.saveNow(noteRecords());
    m_isTerminating = true;
}

QRectF AppDelegate::mainVisibleFrame() const
{
    return m_env.screens ? m_env.screens().mainVisibleFrame()
                         : ScreenGeometry::fallbackVisibleFrame();
}

RichText AppDelegate::defaultNoteContent()
{
    TextAttributes plain;
    plain.font = defaultNoteFont();
    plain.foreground = inkColor();
    return RichText(QString(), plain);
}

void AppDelegate::newNote()
{
    const QRectF frame = NoteFrames::newNoteFrame(mainVisibleFrame(), int(m_panels.size()));
    openPanel(std::make_unique<NoteModel>(QUuid::createUuid(), defaultNoteContent(), 0, QString(),
                  frame, false, std::nullopt, true),
        true);
    scheduleSave();
}

QString AppDelegate::welcomeText()
{
    return QStringList {
        u"○ Press Ctrl+Alt+N for a new note, from any app"_qs,
        u"○ Hover the colour dot to change colour"_qs,
        u"○ Click A for fonts and sharing"_qs,
        u"○ Click my curled corner (bottom right) to turn the page"_qs,
        u"○ Drag me anywhere — I float over fullscreen apps"_qs,
        u"● Click a circle to tick an item off"_qs,
    }
        .join(u'\n');
}

void AppDelegate::createWelcomeNote()
{
    TextAttributes plain;
    plain.font = defaultNoteFont();
    plain.foreground = inkColor();
    const RichText content
        = normalizeNoteText(RichText(welcomeText(), plain), NoteFontStyle::Standard);
    const QRectF frame = NoteFrames::welcomeNoteFrame(mainVisibleFrame(), int(m_panels.size()));
    auto model = std::make_unique<NoteModel>(QUuid::createUuid(), content, 0,
        u"Welcome to Skylatch"_qs, frame, false, std::nullopt, true);
    model->addPage(u"# Page 2\nEvery note is a pad. Add as many pages as you like.\n\n"
                   u"Drag the corner out and I'll tear off into a note of my own."_qs);
    openPanel(std::move(model), false);
    scheduleSave();
}

bool AppDelegate::createNote(const QString& text, bool activate)
{
    const RichText content
        = normalizeNoteText(MarkdownFormatting::attributedString(text), NoteFontStyle::Standard);
    const QRectF frame = NoteFrames::textNoteFrame(mainVisibleFrame(), int(m_panels.size()), text);
    openPanel(std::make_unique<NoteModel>(
                  QUuid::createUuid(), content, 0, QString(), frame, false, std::nullopt, true),
        activate);
    scheduleSave();
    return true;
}

bool AppDelegate::tearOffPage(const RichText& page, NoteWindow* source)
{
    const NoteModel& from = source->model();
    const QRectF sourceFrame = source->frame();
    const ScreenGeometry screens = m_env.screens ? m_env.screens() : ScreenGeometry();
    const QRectF visible
        = screens.visibleFrameOfScreenFor(sourceFrame).value_or(screens.mainVisibleFrame());
    auto model
        = std::make_unique<NoteModel>(QUuid::createUuid(), page, from.colorIndex(), QString(),
            NoteFrames::tearOffFrame(sourceFrame, visible), false, std::nullopt, from.isPinned());
    model->setFontStyle(from.fontStyle());
    model->setLinkedApp(from.linkedApp());
    openPanel(std::move(model), false);
    scheduleSave();
    return true;
}

void AppDelegate::duplicateNote(NoteWindow* source)
{
    const NoteModel& from = source->model();
    const QRectF sourceFrame = source->frame();
    const ScreenGeometry screens = m_env.screens ? m_env.screens() : ScreenGeometry();
    std::optional<QRectF> visible = screens.visibleFrameOfScreenFor(sourceFrame);
    if (!visible && screens.mainScreen()) visible = screens.mainScreen()->visibleFrame;
    auto model = std::make_unique<NoteModel>(QUuid::createUuid(), from.content(), from.colorIndex(),
        from.customTitle(), NoteFrames::duplicateFrame(sourceFrame, visible), from.isCollapsed(),
        from.expandedHeight(), from.isPinned());
    model->setPages(from.pagesWithCurrent(), from.pageColorsWithCurrent(), from.pageIndex());
    model->setFontStyle(from.fontStyle());
    model->setLinkedApp(from.linkedApp());
    openPanel(std::move(model), true);
    scheduleSave();
}

QRectF AppDelegate::onScreenFrame(const QRectF& frame) const
{
    const ScreenGeometry screens = m_env.screens ? m_env.screens() : ScreenGeometry();
    QList<QRectF> visible;
    for (const ScreenGeometry::Screen& screen : screens.screens())
        visible.append(screen.visibleFrame);
    return NoteFrames::onScreenFrame(frame, visible, screens.mainVisibleFrame());
}

void AppDelegate::openPanel(std::unique_ptr<NoteModel> model, bool activate)
{
    const QRectF rect = onScreenFrame(model->frame());
    const QUuid id = model->id();
    NoteModel* note = model.get();
    QPointer<AppDelegate> self(this);
    NoteWindowCallbacks callbacks {
        [self] {
            if (self) self->scheduleSave();
        },
        [self](NoteWindow* w) {
            if (self) self->m_lastActivePanel = w;
        },
        [self](NoteWindow* w) {
            if (self) self->duplicateNote(w);
        },
        [self](NoteWindow* w) {
            if (self) self->panelClosed(w);
        },
    };
    NoteWindow* window = m_env.makeWindow(std::move(model), rect, std::move(callbacks), this);
    window->applyHideAllFromCapture(m_hideFromCapture);
    m_panels.append(window);
    m_watchers.insert(id, connect(note, &NoteModel::aboutToChange, this, [this] {
        scheduleSave();
        Q_EMIT changed();
    }));
    if (activate)
        window->showAsKey();
    else if (shouldShow(window))
        window->orderFrontInactive();
    Q_EMIT changed();
}

bool AppDelegate::shouldShow(const NoteWindow* window) const
{
    const auto& linked = window->model().linkedApp();
    return !linked || (m_frontBundleID && *m_frontBundleID == linked->bundleID);
}

void AppDelegate::panelClosed(NoteWindow* window)
{
    if (m_isTerminating) return;
    const NoteModel& note = window->model();
    if (!note.isEmpty()) m_trash.add(note.record());
    m_panels.removeAll(window);
    const QUuid id = note.id();
    disconnect(m_watchers.take(id));
    m_lastActive.remove(id);
    // The window is inside its own close; it goes once that has returned.
    window->deleteLater();
    Q_EMIT changed();
    scheduleSave();
}

void AppDelegate::restoreFromTrash(const QUuid& id)
{
    const std::optional<NoteRecord> record = m_trash.restore(id);
    if (!record) return;
    openPanel(std::make_unique<NoteModel>(*record, clockOf(m_env)), true);
    scheduleSave();
    Q_EMIT changed();
}

QString AppDelegate::emptyTrashMessage(int count)
{
    if (count == 1) return u"Permanently delete 1 note?"_qs;
    return u"Permanently delete "_qs + QString::number(count) + u" notes?"_qs;
}

void AppDelegate::emptyTrash()
{
    const int count = int(m_trash.items().size());
    if (count == 0) return;
    if (!m_env.confirmEmptyTrash || !m_env.confirmEmptyTrash(count)) return;
    m_trash.empty();
    Q_EMIT changed();
}

NoteWindow* AppDelegate::window(const QUuid& id) const
{
    for (NoteWindow* w : m_panels) {
        if (w->model().id() == id) return w;
    }
    return nullptr;
}

void AppDelegate::focusNote(const QUuid& id)
{
    if (NoteWindow* w = window(id)) w->showAsKey();
}

QList<NoteRecord> AppDelegate::noteRecords() const
{
    QList<NoteRecord> records;
    records.reserve(m_panels.size());
    for (const NoteWindow* w : m_panels)
        records.append(w->model().record());
    return records;
}

QList<NoteSummary> AppDelegate::noteSummaries() const
{
    QList<NoteSummary> summaries;
    for (const NoteWindow* w : m_panels) {
        const NoteModel& note = w->model();
        summaries.append({ note.id(),
            summaryTitle(note.customTitle(), note.isLocked() && !note.isUnlocked(),
                note.automaticTitle()) });
    }
    return summaries;
}

void AppDelegate::scheduleSave()
{
    QPointer<AppDelegate> self(this);
    m_store.scheduleSave([self] { return self ? self->noteRecords() : QList<NoteRecord>(); });
}
