/*
 * Turns the state of a note into menu rows, the rows into a QMenu, and a chosen row into an
 * action. rows() gathers the state and leaves the layout of the menu to NoteMenuContent; render()
 * and popUp() build widgets from the result, and each item calls perform() with its own row.
 * Commands for the title, pages, lock, sharing and copying run here, and the others leave through
 * commandChosen(). Sharing and the application picker wait for the next turn of the event loop, so
 * whatever they use must be captured by value or checked again.
 */
#include "note_window/widgets/menu/NoteMenuController.h"

#include "common/widgets/FontResolver.h"
#include "note_window/NotePanelRules.h"
#include "note_window/lock/NoteLock.h"
#include "note_window/pages/PageOperations.h"
#include "note_window/widgets/menu/ActionMenuItem.h"
#include "note_window/widgets/menu/AppIcon.h"
#include "note_window/widgets/menu/AppPickerDialog.h"
#include "note_window/widgets/menu/NoteCard.h"
#include "note_window/widgets/menu/SharePicker.h"
#include "note_window/widgets/peel/PeelAwayMenu.h"
#include "notes/NoteModel.h"
#include "notes/export/NoteExport.h"
#include "platform/DesktopEntries.h"
#include "platform/X11RunningApplications.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace {

// This program's own desktop-file id, left out of "Show Only In".
const QString kOwnDesktopId = QStringLiteral("skylatch.desktop");

AppCandidate candidate(const DesktopEntries::Entry& entry)
{
    return { { entry.id, entry.name }, entry.icon };
}

} // namespace

NoteMenuController::NoteMenuController(
    NoteModel& model, NoteLock& lock, PageOperations& pages, Clock& clock, QWidget* window)
    : QObject(window),
      m_model(model),
      m_lock(lock),
      m_pages(pages),
      m_clock(clock),
      m_window(window)
{ }

QList<NoteMenuEntry> NoteMenuController::rows(
    const FormattingState& formatting, std::optional<NoteMenuInput::Shell> shell) const
{
    NoteMenuInput in;
    in.isLocked = m_model.isLocked();
    in.isUnlocked = m_model.isUnlocked();
    in.hasCustomTitle = m_model.hasCustomTitle();
    in.pageCount = int(m_model.pages().size());
    in.pageIndex = m_model.pageIndex();
    in.formatting = formatting;
    in.fontStyle = m_model.fontStyle();
    in.isPinned = m_model.isPinned();
    in.isPrivate = m_model.isPrivate();
    in.canHideFromCapture = NotePanelRules::canHideFromCapture();
    in.hideFromCaptureReason = NotePanelRules::hideFromCaptureUnavailableReason();
    in.linkedApp = m_model.linkedApp();
    // Running applications are listed only on X11 and only while the note's text may be read;
    // otherwise the list stays empty. The own id and process id are passed along so that this
    // program can be told apart.
    if (m_lock.isTextReadable() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const auto running = X11RunningApplications::list(
            DesktopEntries::installed(), kOwnDesktopId, QCoreApplication::applicationPid());
        for (const DesktopEntries::Entry& entry : running)
            in.runningApps << candidate(entry);
    }
    in.hasPeelAwayMenu = true;
    in.shell = shell;
    return NoteMenuContent::build(in);
}

QMenu* NoteMenuController::render(const QList<NoteMenuEntry>& rows, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setToolTipsVisible(true);
    fill(menu, rows);
    return menu;
}

void NoteMenuController::fill(QMenu* menu, const QList<NoteMenuEntry>& rows)
{
    for (const NoteMenuEntry& row : rows) {
        switch (row.kind) {
        case NoteMenuEntry::Kind::Separator: menu->addSeparator(); break;
        case NoteMenuEntry::Kind::Submenu: {
            QMenu* sub = menu->addMenu(row.title);
            sub->setToolTipsVisible(true);
            // Submenus are filled by the same function, so rows may nest to any depth.
            fill(sub, row.children);
            // The state belongs to the submenu's entry in its parent menu: disabling it greys the
            // title and keeps the submenu from opening.
            sub->menuAction()->setEnabled(row.enabled);
            break;
        }
        case NoteMenuEntry::Kind::PeelAwaySubmenu: {
            // This submenu is built from the model and the clock instead of from row.children, and
            // its items are not connected to perform() here.
            QMenu* sub = PeelAwayMenu::build(m_model, m_clock, m_window, menu);
            sub->setTitle(row.title);
            menu->addMenu(sub);
            break;
        }
        case NoteMenuEntry::Kind::Item: {
            auto* action = new ActionMenuItem(row.title, menu, row.key, row.checked);
            // The row is captured by value because the list it comes from may be gone by the time
            // the item is chosen. With this as the context, the connection ends with the
            // controller.
            connect(action, &QAction::triggered, this, [this, row] { perform(row); });
            action->setEnabled(row.enabled);
            action->setToolTip(row.toolTip.isEmpty() ? QString() : row.toolTip);
            if (row.drawnInOwnFace)
                action->setFont(
                    FontResolver::resolve(fontForStyle(row.fontStyle, 13, false, false)));
            if (!row.iconName.isEmpty()) {
                const QIcon icon = appIcon(row.iconName);
                // The icon is reduced to one 16 by 16 pixmap; a name that yields no icon leaves
                // the item without one.
                if (!icon.isNull()) action->setIcon(QIcon(icon.pixmap(16, 16)));
            }
            menu->addAction(action);
            break;
        }
        }
    }
}

void NoteMenuController::popUp(const QList<NoteMenuEntry>& rows, std::optional<QPoint> point)
{
    QMenu* menu = render(rows, m_window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup() returns at once and the menu deletes itself when closed. The guarded pointer then
    // becomes null, so openMenu() needs no clearing by hand.
    m_open = menu;
    menu->popup(m_window->mapToGlobal(point.value_or(kDefaultPoint)));
}

// Carries out a row's command, whether it comes from a menu item or from a direct call. It does
// not look at row.enabled, so a caller with a disabled row has to check that first.
void NoteMenuController::perform(const NoteMenuEntry& entry)
{
    using C = NoteMenuCommand;
    switch (entry.command) {
    case C::None: break;
    case C::EditTitle: m_model.setEditingTitle(true); break;
    case C::RemoveTitle: m_model.setCustomTitle(QString()); break;
    case C::NewPageAfterThisOne: m_pages.insertPageAfterCurrent(); break;
    case C::TearOffPage: m_pages.tearOffPage(); break;
    // The argument is a step relative to the current page: -1 moves it left and 1 moves it right.
    case C::MovePageLeft: m_pages.movePage(-1); break;
    case C::MovePageRight: m_pages.movePage(1); break;
    case C::DeletePage: m_pages.deletePage(); break;
    case C::ShareText: shareText(); break;
    case C::ShareAsImage: shareAsImage(); break;
    case C::CopyText: copyText(); break;
    case C::CopyAsMarkdown: copyAsMarkdown(); break;
    case C::CopyAsImage: copyAsImage(); break;
    case C::OtherApp: chooseOtherApp(); break;
    case C::LockNow: m_lock.lockNow(); break;
    case C::RemoveLock: m_lock.removePasswordLock(); break;
    case C::Lock: m_lock.lockWithPassword(); break;
    case C::Unlock: m_lock.unlockWithPassword(); break;
    // A command without a case above goes out as a signal, so a new command that belongs to this
    // class needs its own case.
    default: Q_EMIT commandChosen(entry.choice()); break;
    }
}

// The text may have been locked again since the menu opened: every export
// asks when it runs.
void NoteMenuController::copyText()
{
    if (!m_lock.isTextReadable()) return;
    NoteCard::copyTextToClipboard(NoteExport::plainText(m_model));
}

void NoteMenuController::copyAsMarkdown()
{
    if (!m_lock.isTextReadable()) return;
    NoteCard::copyTextToClipboard(NoteExport::markdown(m_model));
}

void NoteMenuController::copyAsImage()
{
    if (!m_lock.isTextReadable()) return;
    // The card is drawn as wide as the window is now. If it cannot be made, the clipboard keeps
    // what it had.
    if (const auto png = NoteCard::pngData(m_model, m_window->width()))
        NoteCard::copyPngToClipboard(*png);
}

void NoteMenuController::shareText()
{
    if (!m_lock.isTextReadable()) return;
    SharePicker::Item item;
    item.text = NoteExport::plainText(m_model);
    item.textFileName = NoteExport::shareFileName(m_model.title(), QStringLiteral("txt"));
    // The text is taken above, while the lock check holds; only the picker waits until the handler
    // of the chosen item has returned. The window may be hidden by then, in which case nothing
    // opens, and the timer is dropped if the controller is destroyed first.
    QTimer::singleShot(0, this, [this, item] {
        if (m_window->isVisible()) SharePicker::show(item, m_window, kShareAnchor);
    });
}

void NoteMenuController::shareAsImage()
{
    if (!m_lock.isTextReadable()) return;
    SharePicker::Item item;
    // The file is written before the picker is scheduled, so the picker gets a finished path; an
    // empty path means the card could not be drawn or stored, and no picker opens.
    item.pngPath = NoteCard::writeTemporaryPng(m_model, m_window->width());
    if (item.pngPath.isEmpty()) return;
    QTimer::singleShot(0, this, [this, item] {
        if (m_window->isVisible()) SharePicker::show(item, m_window, kShareAnchor);
    });
}

void NoteMenuController::chooseOtherApp()
{
    const QPointer<NoteMenuController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // The picker lives on the stack and has no parent: a parent destroyed while exec() runs
        // would try to delete it.
        AppPickerDialog picker(DesktopEntries::pickable(DesktopEntries::installed()), nullptr);
        picker.setWindowModality(Qt::ApplicationModal);
        // exec() runs its own event loop, in which the controller may be destroyed, so the guard
        // is checked again before anything of it is touched.
        if (picker.exec() != QDialog::Accepted || !self) return;
        // Accepting without a visible selected row gives no entry; no command is sent then and the
        // note's link stays as it was.
        if (const auto chosen = picker.chosen()) {
            NoteMenuChoice choice;
            choice.command = NoteMenuCommand::LinkApp;
            choice.app = LinkedApp { chosen->id, chosen->name };
            Q_EMIT self->commandChosen(choice);
        }
    });
}
