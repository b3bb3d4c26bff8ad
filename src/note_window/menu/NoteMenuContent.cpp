/*
 * Turns a NoteMenuInput, a plain snapshot of the note's state, into the ordered rows of its menu,
 * without touching a widget or the note itself. build puts the top level together and calls a
 * function for each nested list; small helpers fill in the entries. A row carries its command and
 * that command's arguments, so whoever renders it can act on the row alone. Ticks and enabled
 * flags are fixed here from the snapshot, so rows have to be built again once the state has
 * changed.
 */
#include "note_window/menu/NoteMenuContent.h"

#include "note_window/lock/NoteLock.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace NoteMenuContent {

namespace {

QString tr(const char* text)
{
    // Free functions have no class to supply a translation context, so the strings wrapped here
    // share the context "NoteMenu".
    return QCoreApplication::translate("NoteMenu", text);
}

NoteMenuEntry item(
    const QString& title, NoteMenuCommand command, QKeySequence key = {}, bool checked = false)
{
    NoteMenuEntry entry;
    entry.title = title;
    entry.command = command;
    entry.key = key;
    entry.checked = checked;
    return entry;
}

NoteMenuEntry submenu(const QString& title, QList<NoteMenuEntry> children)
{
    NoteMenuEntry entry;
    entry.kind = NoteMenuEntry::Kind::Submenu;
    entry.title = title;
    entry.children = std::move(children);
    return entry;
}

QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

QKeySequence shiftCtrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | key);
}

} // namespace

// Works on a copy and doubles each ampersand: "R&D" becomes "R&&D". Apply it once to raw text
// only, as a second pass would double the marks again.
QString escapedTitle(const QString& title)
{
    QString escaped = title;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

QList<SizeChoice> sizeChoices()
{
    return { { tr("Small"), 12 }, { tr("Normal"), 14 }, { tr("Large"), 18 }, { tr("Title"), 22 },
        { tr("Headline"), 28 } };
}

QString fontStyleTitle(NoteFontStyle style)
{
    switch (style) {
    case NoteFontStyle::Standard: return tr("Standard");
    case NoteFontStyle::Rounded: return tr("Rounded");
    case NoteFontStyle::Serif: return tr("Serif");
    case NoteFontStyle::Mono: return tr("Mono");
    case NoteFontStyle::Handwritten: return tr("Handwritten");
    }
    // Reached only by a value outside the listed styles, which gets an empty title.
    return {};
}

QList<NoteMenuEntry> pagesSubmenu(int pageCount, int pageIndex)
{
    QList<NoteMenuEntry> rows;
    const int n = pageCount;
    const int i = pageIndex;
    // For an index from 0 to count - 1, exactly one of Next Page and New Page appears, which lets
    // them share a key. With three pages, index 0 gives Next Page and New Page After This One,
    // index 1 adds Previous Page, and index 2 gives New Page and Previous Page.
    if (i + 1 < n)
        rows << item(tr("Next Page"), NoteMenuCommand::NextPage, ctrl(Qt::Key_BracketRight));
    if (i + 1 == n)
        rows << item(tr("New Page"), NoteMenuCommand::NewPage, ctrl(Qt::Key_BracketRight));
    if (i != n - 1)
        rows << item(tr("New Page After This One"), NoteMenuCommand::NewPageAfterThisOne);
    if (i > 0)
        rows << item(tr("Previous Page"), NoteMenuCommand::PreviousPage, ctrl(Qt::Key_BracketLeft));
    rows << NoteMenuEntry::separator();
    rows << item(tr("Tear Off Page"), NoteMenuCommand::TearOffPage);
    // A single page has no neighbour to change places with, so moving and deleting are offered
    // from two pages up.
    if (n > 1) {
        rows << item(tr("Move Page Left"), NoteMenuCommand::MovePageLeft);
        rows << item(tr("Move Page Right"), NoteMenuCommand::MovePageRight);
        rows << item(tr("Delete Page"), NoteMenuCommand::DeletePage);
    }
    return rows;
}

QList<NoteMenuEntry> sizeSubmenu(double pointSize)
{
    QList<NoteMenuEntry> rows;
    for (const SizeChoice& choice : sizeChoices()) {
        // The tick allows for fractional sizes: 14.4 ticks Normal, while 14.5 is exactly half a
        // point away and ticks nothing, as does 16. The choices lie at least two points apart, so
        // no two rows can be ticked together.
        NoteMenuEntry row = item(choice.title, NoteMenuCommand::SetFontSize, {},
            std::abs(choice.size - pointSize) < 0.5);
        row.fontSize = choice.size;
        rows << row;
    }
    return rows;
}

QList<NoteMenuEntry> fontSubmenu(NoteFontStyle current)
{
    QList<NoteMenuEntry> rows;
    for (const NoteFontStyle style : allNoteFontStyles) {
        NoteMenuEntry row
            = item(fontStyleTitle(style), NoteMenuCommand::SetFontStyle, {}, style == current);
        // The font rows share one command, so the style has to travel in the row for the choice to
        // be told apart.
        row.fontStyle = style;
        row.drawnInOwnFace = true;
        rows << row;
    }
    return rows;
}

QList<NoteMenuEntry> shareSubmenu()
{
    return { item(tr("Share Text…"), NoteMenuCommand::ShareText),
        item(tr("Share as Image…"), NoteMenuCommand::ShareAsImage), NoteMenuEntry::separator(),
        item(tr("Copy Text"), NoteMenuCommand::CopyText),
        item(tr("Copy as Markdown"), NoteMenuCommand::CopyAsMarkdown),
        item(tr("Copy as Image"), NoteMenuCommand::CopyAsImage) };
}

// Shows the bound application in the parent row itself, so the binding can be read without opening
// the submenu.
QString showOnlyInTitle(const std::optional<LinkedApp>& linked)
{
    if (!linked) return tr("Show Only In");
    return tr("Show Only In") + u' ' + escapedTitle(linked->name);
}

QList<NoteMenuEntry> showOnlyInSubmenu(
    const std::optional<LinkedApp>& linked, QList<AppCandidate> running)
{
    QList<NoteMenuEntry> rows;
    rows << item(tr("All Apps"), NoteMenuCommand::AllApps, {}, !linked);
    rows << NoteMenuEntry::separator();
    // Sorts by name without regard to case; equal names keep the order they came in. The list was
    // passed by value, so the caller's own order is not disturbed.
    std::stable_sort(
        running.begin(), running.end(), [](const AppCandidate& a, const AppCandidate& b) {
            return QString::localeAwareCompare(a.app.name.toLower(), b.app.name.toLower()) < 0;
        });
    // A bound application that is not running still needs a row, or the current choice would be
    // missing from the list. It is added after the sort and so stands first, whatever its name,
    // and it has no icon name.
    if (linked) {
        const bool listed = std::any_of(running.cbegin(), running.cend(),
            [&](const AppCandidate& c) { return c.app == *linked; });
        if (!listed) running.prepend({ *linked, {} });
    }
    for (const AppCandidate& candidate : running) {
        NoteMenuEntry row = item(escapedTitle(candidate.app.name), NoteMenuCommand::LinkApp, {},
            linked && linked->desktopId == candidate.app.desktopId);
        row.app = candidate.app;
        row.iconName = candidate.iconName;
        rows << row;
    }
    rows << NoteMenuEntry::separator();
    rows << item(tr("Other App…"), NoteMenuCommand::OtherApp);
    return rows;
}

// The position in both arrays is also the layout number given to the shell, so titles, keys and
// numbers must stay in step. Layout 1, for example, is Stack with Ctrl+Alt+2.
QList<NoteMenuEntry> layoutSubmenu(const NoteMenuInput::Shell& shell)
{
    const QString titles[] = { tr("Free"), tr("Stack"), tr("Grid") };
    const Qt::Key keys[] = { Qt::Key_1, Qt::Key_2, Qt::Key_3 };
    QList<NoteMenuEntry> rows;
    for (int i = 0; i < 3; ++i) {
        NoteMenuEntry row = item(titles[i], NoteMenuCommand::SetLayout,
            QKeySequence(Qt::CTRL | Qt::ALT | keys[i]), shell.layout == i);
        row.layout = i;
        // Shown but not offered while the shell has no layout operation.
        row.enabled = shell.canSetLayout;
        rows << row;
    }
    return rows;
}

QList<NoteMenuEntry> build(const NoteMenuInput& input)
{
    // A note that is locked and not unlocked gets this one row. Returning first means that nothing
    // else in the input, such as the linked application's name, reaches the menu.
    if (input.isLocked && !input.isUnlocked)
        return { item(NoteLock::unlockTitle(), NoteMenuCommand::Unlock) };

    QList<NoteMenuEntry> rows;
    if (input.hasCustomTitle) {
        rows << item(tr("Edit Title"), NoteMenuCommand::EditTitle);
        rows << item(tr("Remove Title"), NoteMenuCommand::RemoveTitle);
    } else {
        // Adding and editing a title are the same command; only the wording depends on whether one
        // exists.
        rows << item(tr("Add Title"), NoteMenuCommand::EditTitle);
    }
    rows << NoteMenuEntry::separator();
    rows << submenu(tr("Pages"), pagesSubmenu(input.pageCount, input.pageIndex));
    NoteMenuEntry peel = submenu(tr("Peel Away"), {});
    // The helper marks the entry as an ordinary submenu, so the kind is changed afterwards. Its
    // children stay empty because the renderer gets this menu from the panel.
    peel.kind = NoteMenuEntry::Kind::PeelAwaySubmenu;
    peel.enabled = input.hasPeelAwayMenu;
    rows << peel;
    rows << NoteMenuEntry::separator();
    const FormattingState& f = input.formatting;
    rows << item(tr("Bold"), NoteMenuCommand::Bold, ctrl(Qt::Key_B), f.bold);
    rows << item(tr("Italic"), NoteMenuCommand::Italic, ctrl(Qt::Key_I), f.italic);
    rows << item(tr("Underline"), NoteMenuCommand::Underline, ctrl(Qt::Key_U), f.underline);
    rows << NoteMenuEntry::separator();
    rows << item(tr("Bigger"), NoteMenuCommand::Bigger, ctrl(Qt::Key_Plus));
    rows << item(tr("Smaller"), NoteMenuCommand::Smaller, ctrl(Qt::Key_Minus));
    rows << submenu(tr("Size"), sizeSubmenu(f.pointSize));
    rows << submenu(tr("Font"), fontSubmenu(input.fontStyle));
    rows << NoteMenuEntry::separator();
    rows << item(tr("Checklist"), NoteMenuCommand::Checklist, shiftCtrl(Qt::Key_L));
    rows << item(tr("Paste Markdown"), NoteMenuCommand::PasteMarkdown, shiftCtrl(Qt::Key_V));
    rows << NoteMenuEntry::separator();
    rows << item(tr("Clear Formatting"), NoteMenuCommand::ClearFormatting);
    rows << NoteMenuEntry::separator();
    rows << submenu(tr("Share"), shareSubmenu());
    rows << item(tr("Duplicate Note"), NoteMenuCommand::Duplicate, ctrl(Qt::Key_D));
    rows << item(tr("Keep on Top"), NoteMenuCommand::KeepOnTop, {}, input.isPinned);
    NoteMenuEntry hide = item(tr("Hide from Screen Sharing"),
        NoteMenuCommand::HideFromScreenSharing, {}, input.isPrivate);
    // The row stays visible when hiding is impossible, with the reason as its tooltip, and its
    // tick still shows the stored setting.
    if (!input.canHideFromCapture) {
        hide.enabled = false;
        hide.toolTip = input.hideFromCaptureReason;
    }
    rows << hide;
    rows << submenu(
        showOnlyInTitle(input.linkedApp), showOnlyInSubmenu(input.linkedApp, input.runningApps));
    // After the early return above, a locked note can only be one that is unlocked at present, so
    // it can be locked again at once or have its lock removed.
    if (input.isLocked) {
        rows << item(NoteLock::lockNowTitle(), NoteMenuCommand::LockNow);
        rows << item(NoteLock::removeLockTitle(), NoteMenuCommand::RemoveLock);
    } else {
        rows << item(NoteLock::lockTitle(), NoteMenuCommand::Lock);
    }
    if (input.shell) {
        rows << NoteMenuEntry::separator();
        rows << submenu(tr("Layout"), layoutSubmenu(*input.shell));
    }
    return rows;
}

} // namespace NoteMenuContent
