/*
 * Turns a snapshot of the application's state into a tree of plain menu rows, which carry a
 * command, an id and an argument instead of callbacks. The snapshot is taken first and includes
 * the set of available commands; the tree is then built from it alone, top to bottom, through
 * small helpers that also set each command row's enabled flag. Rows compare by value, children
 * included, so two built menus can be checked for differences.
 */
#include "app/tray/TrayMenuBuilder.h"

#include "app/AppDelegate.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP entries below, or their translations
// aren't found.
QString tr(const char* text)
{
    return QCoreApplication::translate("TrayMenu", text);
}

using Kind = TrayMenuRow::Kind;

TrayMenuRow row(Kind kind, const QString& title = {})
{
    TrayMenuRow row;
    row.kind = kind;
    row.title = title;
    return row;
}

TrayMenuRow separator()
{
    return row(Kind::Separator);
}

TrayMenuRow text(const QString& title)
{
    TrayMenuRow text = row(Kind::Text, title);
    // A text row only informs, so it can't be chosen.
    text.enabled = false;
    return text;
}

// Makes the rows that carry a command and enables them from the snapshot's available set. It holds
// a reference to the state and must not outlive it.
class Rows {
public:
    explicit Rows(const TrayMenuState& state) : m_state(state) { }

    TrayMenuRow action(const QString& title, TrayCommand command, QKeySequence shortcut = {},
        QUuid id = {}, int argument = 0) const
    {
        TrayMenuRow action = row(Kind::Action, title);
        action.enabled = isAvailable(command);
        action.shortcut = std::move(shortcut);
        action.command = command;
        action.id = id;
        action.argument = argument;
        return action;
    }

    TrayMenuRow toggle(const QString& title, TrayCommand command, bool checked,
        QKeySequence shortcut = {}, QUuid id = {}, int argument = 0) const
    {
        // Built through action(), so a toggle follows the same availability rule as a plain
        // command.
        TrayMenuRow toggle = action(title, command, std::move(shortcut), id, argument);
        toggle.kind = Kind::Toggle;
        toggle.checked = checked;
        return toggle;
    }

    bool isAvailable(TrayCommand command) const { return m_state.available.contains(command); }

private:
    const TrayMenuState& m_state;
};

TrayMenuRow submenu(const QString& title, QList<TrayMenuRow> children)
{
    TrayMenuRow menu = row(Kind::Submenu, title);
    menu.children = std::move(children);
    return menu;
}

QKeySequence ctrlAlt(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | Qt::ALT | key);
}

QList<TrayMenuRow> pinnedImagesMenu(const Rows& make, const QList<TrayImage>& images)
{
    QList<TrayMenuRow> rows;
    for (const TrayImage& image : images) {
        // The same id goes into all three rows, as it is what tells whose image the command is
        // meant for.
        rows.append(submenu(TrayMenuBuilder::menuTitle(image.title),
            {
                make.toggle(tr("Click-Through"), TrayCommand::SetImageClickThrough,
                    image.clickThrough, {}, image.id),
                make.action(tr("Bring to Front"), TrayCommand::ShowImage, {}, image.id),
                make.action(tr("Remove"), TrayCommand::CloseImage, {}, image.id),
            }));
    }
    rows.append(separator());
    rows.append(
        make.action(tr("Turn Off Click-Through for All"), TrayCommand::ReleaseAllClickThrough));
    return rows;
}

QList<TrayMenuRow> layoutMenu(const Rows& make, NoteLayout current)
{
    // The macro only marks the names for translation; the lookup happens in tr(name) below, when
    // the menu is built.
    const std::pair<NoteLayout, const char*> names[] = {
        { NoteLayout::Free, QT_TRANSLATE_NOOP("TrayMenu", "Free") },
        { NoteLayout::Stack, QT_TRANSLATE_NOOP("TrayMenu", "Stack") },
        { NoteLayout::Grid, QT_TRANSLATE_NOOP("TrayMenu", "Grid") },
    };
    // Paired with the names by index, so Free gets Ctrl+Alt+1 and Grid Ctrl+Alt+3. Reordering one
    // array alone moves the shortcuts to other layouts.
    const Qt::Key keys[] = { Qt::Key_1, Qt::Key_2, Qt::Key_3 };
    QList<TrayMenuRow> rows;
    for (int i = 0; i < 3; ++i) {
        const auto [layout, name] = names[i];
        // The three rows share one command, so the layout travels as a number in the row's
        // argument.
        rows.append(make.toggle(tr(name), TrayCommand::SetLayout, layout == current,
            ctrlAlt(keys[i]), {}, int(layout)));
    }
    return rows;
}

QList<TrayMenuRow> formatMenu(const Rows& make)
{
    // The title arrives untranslated and is looked up here. As with layouts, one command serves
    // all the items and the argument says which format is meant.
    const auto item = [&](const char* title, TrayFormat format, QKeySequence shortcut) {
        return make.action(tr(title), TrayCommand::Format, std::move(shortcut), {}, int(format));
    };
    return {
        item(QT_TRANSLATE_NOOP("TrayMenu", "Bold"), TrayFormat::Bold,
            QKeySequence(Qt::CTRL | Qt::Key_B)),
        item(QT_TRANSLATE_NOOP("TrayMenu", "Italic"), TrayFormat::Italic,
            QKeySequence(Qt::CTRL | Qt::Key_I)),
        item(QT_TRANSLATE_NOOP("TrayMenu", "Underline"), TrayFormat::Underline,
            QKeySequence(Qt::CTRL | Qt::Key_U)),
        separator(),
        item(QT_TRANSLATE_NOOP("TrayMenu", "Bigger"), TrayFormat::Bigger,
            QKeySequence(Qt::CTRL | Qt::Key_Plus)),
        item(QT_TRANSLATE_NOOP("TrayMenu", "Smaller"), TrayFormat::Smaller,
            QKeySequence(Qt::CTRL | Qt::Key_Minus)),
        separator(),
        item(QT_TRANSLATE_NOOP("TrayMenu", "Checklist"), TrayFormat::Checklist,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)),
        item(QT_TRANSLATE_NOOP("TrayMenu", "Paste Markdown"), TrayFormat::PasteMarkdown,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)),
    };
}

QList<TrayMenuRow> recentlyDeletedMenu(const Rows& make, const QList<TrayDeletedNote>& deleted)
{
    // With nothing deleted, the one disabled line is the whole submenu, without the command to
    // empty it.
    if (deleted.isEmpty()) return { text(tr("No deleted notes")) };
    QList<TrayMenuRow> rows;
    for (const TrayDeletedNote& note : deleted) {
        // Title and age are cleaned and shortened separately, so cutting a long title can't take
        // the age with it.
        rows.append(make.action(TrayMenuBuilder::menuTitle(note.title) + u"  —  "_qs
                + TrayMenuBuilder::menuTitle(note.deletedAgo),
            TrayCommand::RestoreFromTrash, {}, note.id));
    }
    rows.append(separator());
    rows.append(text(tr("Click a note to restore it. Notes are kept for 30 days.")));
    rows.append(make.action(tr("Empty Recently Deleted…"), TrayCommand::EmptyTrash));
    return rows;
}

} // namespace

bool operator==(const TrayMenuRow& a, const TrayMenuRow& b)
{
    // The four-iterator form of std::equal also compares lengths, so an extra child makes rows
    // differ. It calls this operator for each child and so covers nested submenus.
    return a.kind == b.kind && a.title == b.title && a.checked == b.checked
        && a.enabled == b.enabled && a.shortcut == b.shortcut && a.command == b.command
        && a.id == b.id && a.argument == b.argument
        && std::equal(a.children.begin(), a.children.end(), b.children.begin(), b.children.end());
}

TrayMenuState TrayMenuState::from(AppDelegate& app, const QDateTime& now)
{
    TrayMenuState state;
    state.notes = app.notes().noteSummaries();
    const QList<TrashedNote>& items = app.notes().trash().items();
    state.deleted.reserve(items.size());
    // All ages are measured against the one time passed in, so the entries of a menu agree with
    // each other.
    for (const TrashedNote& item : items)
        state.deleted.append({ item.id(), item.title(), item.deletedAgo(now) });
    state.notesHidden = app.notesHidden();
    state.layout = app.layout();
    state.fadeWhenIdle = app.fadeWhenIdle();
    state.hideFromCapture = app.hideFromCapture();
    state.opensAtLogin = app.opensAtLogin();
    state.canHideFromCapture = app.watching().canHideFromCapture();
    state.available = TrayMenuBuilder::availableCommands();
    return state;
}

namespace TrayMenuBuilder {

// Listing a command here enables its rows. A command left out keeps its row in the menu, but
// disabled.
std::set<TrayCommand> availableCommands()
{
    return {
        TrayCommand::NewNote,
        TrayCommand::QuickAdd,
        TrayCommand::ToggleAllNotes,
        TrayCommand::FocusNote,
        TrayCommand::SetLayout,
        TrayCommand::SetFadeWhenIdle,
        TrayCommand::KeepAllNotesOnTop,
        TrayCommand::LetAllNotesGoBehind,
        TrayCommand::SetHideFromCapture,
        TrayCommand::SetOpensAtLogin,
        TrayCommand::Format,
        TrayCommand::RestoreFromTrash,
        TrayCommand::EmptyTrash,
        TrayCommand::ShowWelcomeTour,
        TrayCommand::Quit,
    };
}

// Makes a user's title fit for one menu line: control characters first, then the length, then the
// ampersands.
QString menuTitle(const QString& title, int maxLength)
{
    QString shown = title;
    for (QChar& c : shown) {
        // Qt menus show what follows a tab as the shortcut, and a line break would split the
        // entry. Each becomes one space, so the length doesn't change.
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)
            || c == QChar(0x85) || c == u'\v' || c == u'\f')
            c = u' ';
    }
    // Cuts the middle and keeps both ends. With maxLength 10 and 20 characters, head is 9 / 2 = 4
    // and tailStart is 20 - (10 - 1 - 4) = 15, so 4 + 1 + 5 = 10 remain. A maxLength of 1 or less
    // turns shortening off.
    if (maxLength > 1 && shown.size() > maxLength) {
        qsizetype head = (maxLength - 1) / 2;
        qsizetype tailStart = shown.size() - (maxLength - 1 - head);
        // Never cut a character that takes two UTF-16 units in half.
        if (head > 0 && shown.at(head - 1).isHighSurrogate()) --head;
        // Both corrections drop a unit rather than add one, so the result may be shorter than
        // maxLength but not longer.
        if (tailStart < shown.size() && shown.at(tailStart).isLowSurrogate()) ++tailStart;
        shown = shown.left(head) + QChar(0x2026) + shown.mid(tailStart);
    }
    // A single & would mark a keyboard mnemonic and vanish from the title. Doubling comes last so
    // that a pair is never cut apart, and the added characters don't count towards maxLength.
    shown.replace(u'&', u"&&"_qs);
    return shown;
}

QList<TrayMenuRow> rows(const TrayMenuState& state)
{
    const Rows make(state);
    QList<TrayMenuRow> rows;
    rows.reserve(32 + state.notes.size());
    rows.append(make.action(tr("New Note"), TrayCommand::NewNote, ctrlAlt(Qt::Key_N)));
    rows.append(make.action(tr("Quick Add…"), TrayCommand::QuickAdd, ctrlAlt(Qt::Key_A)));
    // The title names what a click will do, so it is the opposite of the present state.
    rows.append(make.action(state.notesHidden ? tr("Show All Notes") : tr("Hide All Notes"),
        TrayCommand::ToggleAllNotes, ctrlAlt(Qt::Key_H)));
    rows.append(separator());
    rows.append(
        make.action(tr("Pin Screen Area…"), TrayCommand::PinScreenArea, ctrlAlt(Qt::Key_S)));
    rows.append(make.action(tr("Pin Image from Clipboard"), TrayCommand::PinImageFromClipboard));
    if (!state.images.isEmpty())
        rows.append(submenu(tr("Pinned Images"), pinnedImagesMenu(make, state.images)));
    // The separator belongs to the list of notes; adding it without notes would leave two
    // separators in a row.
    if (!state.notes.isEmpty()) {
        rows.append(separator());
        for (const NoteSummary& note : state.notes)
            rows.append(make.action(menuTitle(note.title), TrayCommand::FocusNote, {}, note.id));
    }
    rows.append(separator());
    rows.append(submenu(tr("Layout"), layoutMenu(make, state.layout)));
    rows.append(
        make.toggle(tr("Fade Notes When Idle"), TrayCommand::SetFadeWhenIdle, state.fadeWhenIdle));
    rows.append(make.action(tr("Keep All Notes on Top"), TrayCommand::KeepAllNotesOnTop));
    rows.append(
        make.action(tr("Let All Notes Go Behind Windows"), TrayCommand::LetAllNotesGoBehind));
    rows.append(separator());
    rows.append(submenu(tr("Format"), formatMenu(make)));
    rows.append(separator());
    TrayMenuRow hideFromCapture = make.toggle(tr("Hide All Notes from Screen Sharing"),
        TrayCommand::SetHideFromCapture, state.hideFromCapture);
    // Needs both the command and the system's support. The check mark still shows the stored
    // setting when the row is disabled.
    hideFromCapture.enabled = hideFromCapture.enabled && state.canHideFromCapture;
    rows.append(hideFromCapture);
    rows.append(make.toggle(tr("Check for Updates Automatically"), TrayCommand::SetAutomaticChecks,
        state.automaticChecks));
    rows.append(make.toggle(tr("Open at Login"), TrayCommand::SetOpensAtLogin, state.opensAtLogin));
    rows.append(submenu(tr("Recently Deleted"), recentlyDeletedMenu(make, state.deleted)));
    rows.append(separator());
    rows.append(make.action(tr("About Skylatch"), TrayCommand::ShowAbout));
    TrayMenuRow check = make.action(tr("Check for Updates…"), TrayCommand::CheckForUpdates);
    // Availability of the command isn't enough here either: the state must also allow a check
    // right now.
    check.enabled = check.enabled && state.canCheckForUpdates;
    rows.append(check);
    rows.append(make.action(tr("Welcome Tour…"), TrayCommand::ShowWelcomeTour));
    rows.append(
        make.action(tr("Quit Skylatch"), TrayCommand::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    return rows;
}

} // namespace TrayMenuBuilder
