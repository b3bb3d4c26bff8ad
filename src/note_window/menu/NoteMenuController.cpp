/*
 * Reads the note's state through its panel, has NoteMenuContent make rows from it, renders those
 * as a QMenu and carries out the row that is chosen. show runs prepare before render, because
 * prepare may expand the note and move the focus before the state is read. A chosen item comes
 * back through perform, which hands the command to the model, the editor, the page operations, the
 * lock or the shell. Time passes between building and choosing, so pointers and some conditions
 * are checked again when a command runs.
 */
#include "note_window/menu/NoteMenuController.h"

#include "common/FontResolver.h"
#include "editor/widgets/ChecklistTextView.h"
#include "note_window/NotePanel.h"
#include "note_window/lock/NoteLock.h"
#include "note_window/menu/ActionMenuItem.h"
#include "note_window/menu/AppIcon.h"
#include "note_window/menu/AppPickerDialog.h"
#include "note_window/menu/NoteMenuShell.h"
#include "note_window/menu/SharePicker.h"
#include "note_window/pages/PageOperations.h"
#include "notes/NoteModel.h"
#include "notes/export/NoteExport.h"
#include "notes/export/widgets/NoteCard.h"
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

NoteMenuController::NoteMenuController(NotePanel& panel) : QObject(&panel), m_panel(panel) { }

NoteMenuInput NoteMenuController::input() const
{
    const NoteModel& model = m_panel.model();
    NoteMenuInput in;
    in.isLocked = model.isLocked();
    in.isUnlocked = model.isUnlocked();
    in.hasCustomTitle = model.hasCustomTitle();
    in.pageCount = int(model.pages().size());
    in.pageIndex = model.pageIndex();
    // Without an editor the formatting keeps its default values.
    if (const ChecklistTextView* editor = m_panel.textView())
        in.formatting = editor->formattingState();
    in.fontStyle = model.fontStyle();
    in.isPinned = model.isPinned();
    in.isPrivate = model.isPrivate();
    in.canHideFromCapture = NotePanel::canHideFromCapture();
    in.hideFromCaptureReason = NotePanel::hideFromCaptureUnavailableReason();
    in.linkedApp = model.linkedApp();
    // The application list is gathered only when the full menu will be built, since the lone
    // Unlock row has no use for it. The lookup relies on X11; on another platform the list stays
    // empty and the submenu still offers All Apps, Other App and any bound application.
    if (!in.isLocked || in.isUnlocked) {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            const auto running = X11RunningApplications::list(
                DesktopEntries::installed(), kOwnDesktopId, QCoreApplication::applicationPid());
            for (const DesktopEntries::Entry& entry : running)
                in.runningApps << candidate(entry);
        }
    }
    in.hasPeelAwayMenu = true;
    // Leaving this unset is what drops the Layout submenu; a shell that cannot set layouts still
    // gives disabled rows.
    if (const NoteMenuShell* shell = m_panel.menuShell())
        in.shell = NoteMenuInput::Shell { shell->currentLayout(), shell->canSetLayout() };
    return in;
}

std::optional<QList<NoteMenuEntry>> NoteMenuController::prepare()
{
    NoteModel& model = m_panel.model();
    // Returns before the note is expanded or focused, so asking for the menu of a locked note
    // leaves a collapsed one as it is.
    if (model.isLocked() && !model.isUnlocked()) return NoteMenuContent::build(input());
    if (model.isCollapsed()) m_panel.toggleCollapse();
    // Fetched after the expansion, so the pointer belongs to the note as it now stands. With no
    // editor, no menu opens.
    ChecklistTextView* editor = m_panel.textView();
    if (!editor) return std::nullopt;
    m_panel.activateWindow();
    m_panel.raise();
    editor->setFocus(Qt::OtherFocusReason);
    return NoteMenuContent::build(input());
}

QMenu* NoteMenuController::render(const QList<NoteMenuEntry>& rows, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setToolTipsVisible(true);
    fill(menu, rows);
    return menu;
}

// Calls itself for nested rows, so submenus may go to any depth. Items are created as children of
// the menu they appear in and are deleted with it.
void NoteMenuController::fill(QMenu* menu, const QList<NoteMenuEntry>& rows)
{
    const QPointer<NoteMenuController> self(this);
    for (const NoteMenuEntry& row : rows) {
        switch (row.kind) {
        case NoteMenuEntry::Kind::Separator: menu->addSeparator(); break;
        case NoteMenuEntry::Kind::Submenu: {
            QMenu* sub = menu->addMenu(row.title);
            sub->setToolTipsVisible(true);
            fill(sub, row.children);
            sub->menuAction()->setEnabled(row.enabled);
            break;
        }
        case NoteMenuEntry::Kind::PeelAwaySubmenu: {
            QMenu* sub = nullptr;
            // The panel supplies this submenu. addMenu with an existing menu takes no ownership of
            // it, whereas addMenu with a title creates one that the outer menu owns. The latter
            // serves as a disabled placeholder when the panel returns nothing.
            sub = m_panel.peelAwayMenu(menu);
            if (sub) {
                sub->setTitle(row.title);
                menu->addMenu(sub);
            } else {
                menu->addMenu(row.title)->menuAction()->setEnabled(false);
            }
            break;
        }
        case NoteMenuEntry::Kind::Item: {
            // The callback keeps its own copy of the row, because the list may be gone when the
            // item is chosen: in show it is a local, and popup returns at once. The guarded
            // pointer turns a late choice into nothing if the controller has been deleted.
            auto* action = new ActionMenuItem(
                row.title,
                [self, row] {
                    if (self) self->perform(row);
                },
                menu, row.key, row.checked);
            action->setEnabled(row.enabled);
            action->setToolTip(row.toolTip.isEmpty() ? QString() : row.toolTip);
            if (row.drawnInOwnFace)
                action->setFont(
                    FontResolver::resolve(fontForStyle(row.fontStyle, 13, false, false)));
            if (!row.iconName.isEmpty()) {
                const QIcon icon = appIcon(row.iconName);
                // Reduced to a small pixmap, so an icon with larger sizes does not stretch the
                // row. A name that yields no icon leaves the item with text only.
                if (!icon.isNull()) action->setIcon(QIcon(icon.pixmap(16, 16)));
            }
            menu->addAction(action);
            break;
        }
        }
    }
}

// The point is in the panel's coordinates and is mapped to the screen for the popup. The menu
// outlives this call: it deletes itself on closing, and m_open, being a QPointer, then becomes
// null without further work.
void NoteMenuController::show(std::optional<QPoint> point)
{
    const auto rows = prepare();
    if (!rows) return;
    QMenu* menu = render(*rows, &m_panel);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_open = menu;
    menu->popup(m_panel.mapToGlobal(point.value_or(kDefaultPoint)));
}

// Also usable without a menu, as it needs only the entry's command and arguments. The editor can
// be null, so each formatting command tests it and does nothing without one.
void NoteMenuController::perform(const NoteMenuEntry& entry)
{
    NoteModel& model = m_panel.model();
    ChecklistTextView* editor = m_panel.textView();
    PageOperations& pages = m_panel.pageOperations();
    using C = NoteMenuCommand;
    switch (entry.command) {
    case C::None: break;
    case C::EditTitle: model.setEditingTitle(true); break;
    case C::RemoveTitle: model.setCustomTitle(QString()); break;
    // Both rows turn forward by the same call; the difference between them lies in the title
    // chosen for the last page.
    case C::NextPage:
    case C::NewPage: m_panel.turnPage(PageDirection::Next); break;
    case C::NewPageAfterThisOne: pages.insertPageAfterCurrent(); break;
    case C::PreviousPage: m_panel.turnPage(PageDirection::Previous); break;
    case C::TearOffPage: m_panel.tearOffPage(); break;
    // The argument is a step relative to the current page: -1 to the left, 1 to the right.
    case C::MovePageLeft: pages.movePage(-1); break;
    case C::MovePageRight: pages.movePage(1); break;
    case C::DeletePage: m_panel.deletePage(); break;
    case C::Bold:
        if (editor) editor->toggleTrait(FormattingCommands::Trait::Bold);
        break;
    case C::Italic:
        if (editor) editor->toggleTrait(FormattingCommands::Trait::Italic);
        break;
    case C::Underline:
        if (editor) editor->toggleUnderline();
        break;
    case C::Bigger:
        if (editor) editor->increaseFontSize();
        break;
    case C::Smaller:
        if (editor) editor->decreaseFontSize();
        break;
    case C::SetFontSize:
        if (editor) editor->setFontSize(entry.fontSize);
        break;
    case C::SetFontStyle:
        if (editor) editor->applyFontStyle(entry.fontStyle, model);
        break;
    case C::Checklist:
        if (editor) editor->toggleChecklist();
        break;
    case C::PasteMarkdown:
        if (editor) editor->pasteMarkdown();
        break;
    case C::ClearFormatting:
        if (editor) editor->clearFormatting();
        break;
    case C::ShareText: shareText(); break;
    case C::ShareAsImage: shareAsImage(); break;
    case C::CopyText: copyText(); break;
    case C::CopyAsMarkdown: copyAsMarkdown(); break;
    case C::CopyAsImage: copyAsImage(); break;
    case C::Duplicate: Q_EMIT m_panel.duplicateRequested(); break;
    case C::KeepOnTop: toggleKeepOnTop(); break;
    case C::HideFromScreenSharing: toggleHideFromScreenSharing(); break;
    case C::AllApps: setLinkedApp(std::nullopt); break;
    case C::LinkApp: setLinkedApp(entry.app); break;
    case C::OtherApp: chooseOtherApp(); break;
    case C::LockNow: m_panel.lock().lockNow(); break;
    case C::RemoveLock: m_panel.lock().removePasswordLock(); break;
    case C::Lock: m_panel.lock().lockWithPassword(); break;
    case C::Unlock: m_panel.unlock(); break;
    case C::SetLayout:
        // Asked again at the time of choosing, since the row's enabled flag dates from when the
        // menu was built.
        if (NoteMenuShell* shell = m_panel.menuShell(); shell && shell->canSetLayout())
            shell->setLayout(entry.layout);
        break;
    }
}

// The text may have been locked again since the menu opened: every export
// asks when it runs.
void NoteMenuController::copyText()
{
    if (!m_panel.lock().isTextReadable()) return;
    NoteCard::copyTextToClipboard(NoteExport::plainText(m_panel.model()));
}

void NoteMenuController::copyAsMarkdown()
{
    if (!m_panel.lock().isTextReadable()) return;
    NoteCard::copyTextToClipboard(NoteExport::markdown(m_panel.model()));
}

void NoteMenuController::copyAsImage()
{
    if (!m_panel.lock().isTextReadable()) return;
    // Without image data the clipboard keeps what it had.
    if (const auto png = NoteCard::pngData(m_panel.model(), m_panel.width()))
        NoteCard::copyPngToClipboard(*png);
}

// Takes the text at once, straight after the lock check, and leaves only the picker for the next
// turn of the event loop, when the menu's handler has returned. By then the panel may be deleted
// or hidden, and in either case no picker appears.
void NoteMenuController::shareText()
{
    if (!m_panel.lock().isTextReadable()) return;
    SharePicker::Item item;
    item.text = NoteExport::plainText(m_panel.model());
    item.textFileName = NoteExport::shareFileName(m_panel.model().title(), QStringLiteral("txt"));
    const QPointer<NotePanel> panel(&m_panel);
    QTimer::singleShot(0, this, [panel, item] {
        if (panel && panel->isVisible()) SharePicker::show(item, panel, kShareAnchor);
    });
}

void NoteMenuController::shareAsImage()
{
    if (!m_panel.lock().isTextReadable()) return;
    SharePicker::Item item;
    item.pngPath = NoteCard::writeTemporaryPng(m_panel.model(), m_panel.width());
    // An empty path means there is no image to offer, so no picker is scheduled.
    if (item.pngPath.isEmpty()) return;
    const QPointer<NotePanel> panel(&m_panel);
    QTimer::singleShot(0, this, [panel, item] {
        if (panel && panel->isVisible()) SharePicker::show(item, panel, kShareAnchor);
    });
}

void NoteMenuController::toggleKeepOnTop()
{
    // The model is changed first: applyLevel is passed no value, so the new setting must already
    // be stored when it runs.
    m_panel.model().setPinned(!m_panel.model().isPinned());
    m_panel.applyLevel();
    m_panel.raise();
}

void NoteMenuController::toggleHideFromScreenSharing()
{
    m_panel.model().setPrivate(!m_panel.model().isPrivate());
    m_panel.applySharingType();
}

// Passing nullopt clears the binding. The model must be updated before the shell goes through the
// notes, or they would be shown or hidden by the old binding; without a shell the binding is only
// stored.
void NoteMenuController::setLinkedApp(const std::optional<LinkedApp>& app)
{
    m_panel.model().setLinkedApp(app);
    if (NoteMenuShell* shell = m_panel.menuShell()) shell->updateLinkedAppVisibility();
}

void NoteMenuController::chooseOtherApp()
{
    const QPointer<NoteMenuController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // The dialog lives on the stack and so has no parent: a parent deleted while exec is
        // running would delete the dialog too, and leaving this scope would destroy it a second
        // time.
        AppPickerDialog picker(DesktopEntries::pickable(DesktopEntries::installed()), nullptr);
        picker.setWindowModality(Qt::ApplicationModal);
        // exec runs its own event loop, in which the note can be closed, so the controller is
        // checked again before the choice is stored.
        if (picker.exec() != QDialog::Accepted || !self) return;
        if (const auto chosen = picker.chosen())
            self->setLinkedApp(LinkedApp { chosen->id, chosen->name });
    });
}
