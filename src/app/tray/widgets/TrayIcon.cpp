#include "app/tray/widgets/TrayIcon.h"

#include "app/about/widgets/AboutPanel.h"

#include "app/AppDelegate.h"
#include "app/tray/FormatTarget.h"
#include "app/tray/TrayMenuBuilder.h"
#include "app/tray/widgets/TrayIconImage.h"
#include "app/tray/widgets/TrayMenu.h"
#include "app/widgets/NotePanelWindow.h"
#include "common/Clock.h"
#include "editor/widgets/ChecklistTextView.h"
#include "note_window/widgets/NotePanel.h"
#include "platform/SystemTrayWatcher.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>

#include <cstdio>

Q_LOGGING_CATEGORY(lcTray, "skylatch.tray")

namespace {

const QString kStatusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

bool paletteIsDark()
{
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace

TrayIcon::TrayIcon(AppDelegate& app, QObject* parent)
    : QObject(parent), m_app(app), m_menu(std::make_unique<TrayMenu>())
{
    m_refreshSoon.setSingleShot(true);
    m_refreshSoon.setInterval(0);
    // A burst of changes (typing in a note) costs one look at the shell.
    connect(&m_refreshSoon, &QTimer::timeout, this, &TrayIcon::refresh);
    // A long notes file opens a batch per turn, and each would rebuild a
    // menu row for every note open so far: the menu follows once the last
    // batch is in, and whenever it is opened meanwhile.
    connect(&m_app, &AppDelegate::changed, this, [this] {
        if (!m_app.notes().isOpeningRecords()) m_refreshSoon.start();
    });
    // Ages of deleted notes move on with the calendar, not with a change.
    connect(m_menu->menu(), &QMenu::aboutToShow, this, &TrayIcon::refresh);
    connect(m_menu->menu(), &QMenu::aboutToHide, this, [this] { m_refreshSoon.start(); });
    connect(m_menu.get(), &TrayMenu::chosen, this, &TrayIcon::run);
    refresh();

    m_darkTray = paletteIsDark();
    // Watching before the first look: a tray that starts meanwhile is
    // told all the same.
    auto* trayWatcher = new SystemTrayWatcher(this);
    makeIcon();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        delete trayWatcher;
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(noTrayMessage()));
        // Qt notices an XEmbed tray that starts later, but not one whose
        // selection was taken while the icon was being made: when a tray
        // announces itself, the icon is made anew.
        if (trayWatcher->isWatching()) {
            connect(trayWatcher, &SystemTrayWatcher::trayAnnounced, this, [this, trayWatcher] {
                if (trayAppeared()) trayWatcher->deleteLater();
            });
        } else {
            // No announcement to wait for: look now and then.
            delete trayWatcher;
            m_trayWatch.setInterval(kTrayWatchMs);
            connect(&m_trayWatch, &QTimer::timeout, this, [this] {
                if (trayAppeared()) m_trayWatch.stop();
            });
            m_trayWatch.start();
        }
    }

    // A tray that starts later: Qt follows an XEmbed tray by itself, but
    // picks the StatusNotifierItem path only when the icon is made.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_watcher = new QDBusServiceWatcher(
            kStatusNotifierWatcher, bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            qCInfo(lcTray) << "a StatusNotifierItem host appeared";
            makeIcon();
        });
    }
}

TrayIcon::~TrayIcon() = default;

QString TrayIcon::noTrayMessage()
{
    return tr("Skylatch: the menu needs a system tray; the hot keys work meanwhile, and the icon "
              "appears when a tray starts.");
}

bool TrayIcon::trayAppeared()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    qCInfo(lcTray) << "a system tray appeared";
    makeIcon();
    return true;
}

void TrayIcon::makeIcon()
{
    m_icon = std::make_unique<QSystemTrayIcon>();
    m_icon->setIcon(TrayIconImage::icon(m_darkTray));
    m_icon->setToolTip(QStringLiteral("Skylatch"));
    m_icon->setContextMenu(m_menu->menu());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, &TrayIcon::activate);
    m_icon->show();
}

void TrayIcon::activate(QSystemTrayIcon::ActivationReason reason)
{
    // A click opens the menu, as a right click does. A click soon after the
    // one before, say just after Escape shut the menu, arrives as a double
    // click alone, without its press: it opens the menu too.
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) return;
    QMenu* const menu = m_menu->menu();
    if (!menu->isVisible()) menu->popup(QCursor::pos());
}

void TrayIcon::updateGlyph()
{
    const bool dark = paletteIsDark();
    if (dark == m_darkTray) return;
    m_darkTray = dark;
    if (m_icon) m_icon->setIcon(TrayIconImage::icon(m_darkTray));
}

bool TrayIcon::event(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange) updateGlyph();
    return QObject::event(event);
}

void TrayIcon::setUpdater(Updater* updater)
{
    m_updater = updater;
    if (updater) {
        connect(updater, &Updater::canCheckChanged, this, &TrayIcon::refresh);
        connect(updater, &Updater::automaticChecksChanged, this, &TrayIcon::refresh);
    }
    refresh();
}

void TrayIcon::refresh()
{
    // Submenus cannot be replaced under an open menu; it follows on closing.
    if (m_menu->menu()->isVisible() && !m_menu->rows().isEmpty()) return;
    m_refreshSoon.stop();
    TrayMenuState state = TrayMenuState::from(m_app, Clock::system().now());
    state.available.insert(TrayCommand::ShowAbout);
    if (m_updater) {
        state.available.insert(TrayCommand::SetAutomaticChecks);
        state.available.insert(TrayCommand::CheckForUpdates);
        state.automaticChecks = m_updater->automaticChecks();
        state.canCheckForUpdates = m_updater->canCheck();
    }
    m_menu->show(TrayMenuBuilder::rows(state));
}

void TrayIcon::run(const TrayMenuRow& row)
{
    if (!row.enabled) return;
    switch (row.command) {
    case TrayCommand::NewNote: m_app.notes().newNote(); break;
    case TrayCommand::QuickAdd: m_app.toggleQuickAdd(); break;
    case TrayCommand::ToggleAllNotes: m_app.watching().toggleNotesHidden(); break;
    case TrayCommand::FocusNote: m_app.notes().focusNote(row.id); break;
    case TrayCommand::PinScreenArea: m_app.images().pinScreenArea(); break;
    case TrayCommand::PinImageFromClipboard: m_app.images().pinImageFromClipboard(); break;
    case TrayCommand::SetImageClickThrough:
        // The row shows the state now; choosing it asks for the other one.
        m_app.images().setClickThrough(!row.checked, row.id);
        break;
    case TrayCommand::ShowImage: m_app.images().showImage(row.id); break;
    case TrayCommand::CloseImage: m_app.images().closeImage(row.id); break;
    case TrayCommand::ReleaseAllClickThrough: m_app.images().releaseAllClickThrough(); break;
    case TrayCommand::SetLayout: m_app.setLayout(NoteLayout(row.argument)); break;
    case TrayCommand::SetFadeWhenIdle: m_app.watching().setFadeWhenIdle(!row.checked); break;
    case TrayCommand::KeepAllNotesOnTop: m_app.watching().setAllNotesOnTop(true); break;
    case TrayCommand::LetAllNotesGoBehind: m_app.watching().setAllNotesOnTop(false); break;
    case TrayCommand::SetHideFromCapture: m_app.watching().setHideFromCapture(!row.checked); break;
    case TrayCommand::SetOpensAtLogin: m_app.watching().setOpensAtLogin(!row.checked); break;
    case TrayCommand::Format: runFormat(TrayFormat(row.argument)); break;
    case TrayCommand::RestoreFromTrash: m_app.notes().restoreFromTrash(row.id); break;
    case TrayCommand::EmptyTrash: m_app.notes().emptyTrash(); break;
    case TrayCommand::ShowWelcomeTour: m_app.showWelcomeTour(); break;
    // exit(), not quit(): quit() first asks every window to close, and a
    // note with text answers with its delete dialog. aboutToQuit then runs
    // the quit sequence.
    case TrayCommand::ShowAbout: AboutPanel::showAboutPanel(); break;
    case TrayCommand::SetAutomaticChecks:
        if (m_updater) m_updater->setAutomaticChecks(!m_updater->automaticChecks());
        break;
    case TrayCommand::CheckForUpdates:
        if (m_updater) m_updater->checkForUpdates();
        break;
    case TrayCommand::Quit: QCoreApplication::exit(0); break;
    default: qCWarning(lcTray) << "menu row without an operation:" << row.title; break;
    }
}

void TrayIcon::runFormat(TrayFormat format)
{
    NoteWindow* target = formatTarget(m_app.notes().panels(), m_app.notes().lastActivePanel());
    if (!target || !acceptsFormatting(*target)) return;
    auto* window = qobject_cast<NotePanelWindow*>(target);
    ChecklistTextView* editor = window ? window->panel().textView() : nullptr;
    if (!editor) return;
    window->showActive();
    editor->setFocus(Qt::OtherFocusReason);
    switch (format) {
    case TrayFormat::Bold: editor->toggleTrait(FormattingCommands::Trait::Bold); break;
    case TrayFormat::Italic: editor->toggleTrait(FormattingCommands::Trait::Italic); break;
    case TrayFormat::Underline: editor->toggleUnderline(); break;
    case TrayFormat::Bigger: editor->increaseFontSize(); break;
    case TrayFormat::Smaller: editor->decreaseFontSize(); break;
    case TrayFormat::Checklist: editor->toggleChecklist(); break;
    // The editor reads the selection itself, after a large edit still
    // going in.
    case TrayFormat::PasteMarkdown: editor->pasteMarkdown(); break;
    }
}
