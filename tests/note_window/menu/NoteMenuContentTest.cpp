/*
 * Checks the note's menu as plain data, without building a widget. NoteMenuContent turns a
 * description of the note and its shell into a list of rows, with submenus as children of their
 * row, so order, checks, keys and enabled state can be compared directly. The helpers look at one
 * level of such a list; a submenu is tested by finding its row and passing on the children, or by
 * calling the function that builds it.
 */
#include "note_window/menu/NoteMenuContent.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Titles of rows, "-" for a separator.
QStringList titles(const QList<NoteMenuEntry>& rows)
{
    // Separators keep their place in the result, so comparing it checks the grouping as well as
    // the order.
    QStringList out;
    for (const NoteMenuEntry& row : rows)
        out << (row.kind == NoteMenuEntry::Kind::Separator ? u"-"_s : row.title);
    return out;
}

// Returns the first match on this level, or null if there is none; children are not searched. The
// pointer goes into the list, so the list must be held in a variable and left unchanged while the
// pointer is used.
const NoteMenuEntry* find(const QList<NoteMenuEntry>& rows, const QString& title)
{
    for (const NoteMenuEntry& row : rows) {
        if (row.title == title) return &row;
    }
    return nullptr;
}

QStringList checked(const QList<NoteMenuEntry>& rows)
{
    QStringList out;
    for (const NoteMenuEntry& row : rows) {
        if (row.checked) out << row.title;
    }
    return out;
}

} // namespace

TEST(NoteMenuContent, WholeMenuInOrder)
{
    NoteMenuInput in;
    // The layout index counts from zero, so 1 is Stack among Free, Stack and Grid. The second
    // value says whether the layout can be set.
    in.shell = NoteMenuInput::Shell { 1, true };
    const auto rows = NoteMenuContent::build(in);
    EXPECT_EQ(titles(rows),
        QStringList({ u"Add Title"_s, u"-"_s, u"Pages"_s, u"Peel Away"_s, u"-"_s, u"Bold"_s,
            u"Italic"_s, u"Underline"_s, u"-"_s, u"Bigger"_s, u"Smaller"_s, u"Size"_s, u"Font"_s,
            u"-"_s, u"Checklist"_s, u"Paste Markdown"_s, u"-"_s, u"Clear Formatting"_s, u"-"_s,
            u"Share"_s, u"Duplicate Note"_s, u"Keep on Top"_s, u"Hide from Screen Sharing"_s,
            u"Show Only In"_s, u"Lock with Password"_s, u"-"_s, u"Layout"_s }));
    EXPECT_EQ(find(rows, u"Bold"_s)->key, QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(find(rows, u"Bigger"_s)->key, QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(find(rows, u"Checklist"_s)->key, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    EXPECT_EQ(find(rows, u"Paste Markdown"_s)->key, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    EXPECT_EQ(find(rows, u"Duplicate Note"_s)->key, QKeySequence(Qt::CTRL | Qt::Key_D));
    // Keep on Top is checked by the input's defaults. The check on Stack does not appear, as it is
    // one level down.
    EXPECT_EQ(checked(rows), QStringList({ u"Keep on Top"_s }));
    // On X11 the window cannot be hidden: the item says why instead.
    in.hideFromCaptureReason = u"cannot"_s;
    // Held in a named list because the row found next points into it.
    const QList<NoteMenuEntry> withReason = NoteMenuContent::build(in);
    const NoteMenuEntry* hide = find(withReason, u"Hide from Screen Sharing"_s);
    EXPECT_FALSE(hide->enabled);
    EXPECT_EQ(hide->toolTip, u"cannot"_s);
    // Goes on with the rows built before the reason was set.
    const NoteMenuEntry& share = *find(rows, u"Share"_s);
    EXPECT_EQ(titles(share.children),
        QStringList({ u"Share Text…"_s, u"Share as Image…"_s, u"-"_s, u"Copy Text"_s,
            u"Copy as Markdown"_s, u"Copy as Image"_s }));
    const NoteMenuEntry& layout = *find(rows, u"Layout"_s);
    EXPECT_EQ(titles(layout.children), QStringList({ u"Free"_s, u"Stack"_s, u"Grid"_s }));
    EXPECT_EQ(checked(layout.children), QStringList({ u"Stack"_s }));
    // The keys count from 1, so Grid at index 2 has Ctrl+Alt+3.
    EXPECT_EQ(layout.children[2].key, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3));
}

TEST(NoteMenuContent, TitleLockAndShellStates)
{
    struct Case {
        const char* name;
        NoteMenuInput input;
        QStringList present;
        QStringList absent;
    };
    NoteMenuInput titled;
    titled.hasCustomTitle = true;
    NoteMenuInput lockedOpen;
    lockedOpen.isLocked = true;
    lockedOpen.isUnlocked = true;
    // Left at its defaults: with no shell set, the Layout row is dropped altogether instead of
    // being disabled.
    NoteMenuInput noDelegate;
    const Case cases[] = {
        { "titled", titled, { u"Edit Title"_s, u"Remove Title"_s }, { u"Add Title"_s } },
        { "locked and open", lockedOpen, { u"Lock Now"_s, u"Remove Password Lock"_s },
            { u"Lock with Password"_s } },
        { "before the delegate exists", noDelegate, { u"Lock with Password"_s }, { u"Layout"_s } },
    };
    for (const Case& c : cases) {
        const auto rows = NoteMenuContent::build(c.input);
        for (const QString& t : c.present)
            EXPECT_TRUE(find(rows, t)) << c.name << " " << t.toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(find(rows, t)) << c.name << " " << t.toStdString();
    }
    // Without a delegate the menu ends with the lock item, no separator.
    EXPECT_EQ(titles(NoteMenuContent::build(noDelegate)).last(), u"Lock with Password"_s);

    // Locked and not open. The title and the shell are set to show that neither adds a row: a
    // closed note offers nothing but unlocking.
    NoteMenuInput closed;
    closed.isLocked = true;
    closed.hasCustomTitle = true;
    closed.shell = NoteMenuInput::Shell {};
    const auto only = NoteMenuContent::build(closed);
    ASSERT_EQ(only.size(), 1);
    EXPECT_EQ(only[0].title, u"Unlock with Password…"_s);
    EXPECT_EQ(only[0].command, NoteMenuCommand::Unlock);
    EXPECT_TRUE(only[0].key.isEmpty());
    EXPECT_FALSE(only[0].checked);
}

TEST(NoteMenuContent, HooksNotYetThereAreShownDisabled)
{
    NoteMenuInput in;
    // The rows stay in the menu when their hook is missing and are only disabled, unlike Layout
    // without any shell, which is absent.
    in.shell = NoteMenuInput::Shell { 0, false };
    auto rows = NoteMenuContent::build(in);
    EXPECT_FALSE(find(rows, u"Peel Away"_s)->enabled);
    for (const NoteMenuEntry& row : find(rows, u"Layout"_s)->children)
        EXPECT_FALSE(row.enabled);
    in.hasPeelAwayMenu = true;
    in.shell->canSetLayout = true;
    // Assigning a new list ends the life of the old rows, so each row is looked up again
    // afterwards.
    rows = NoteMenuContent::build(in);
    // The kind of the row changes with the hook, not only its enabled flag.
    EXPECT_EQ(find(rows, u"Peel Away"_s)->kind, NoteMenuEntry::Kind::PeelAwaySubmenu);
    EXPECT_TRUE(find(rows, u"Peel Away"_s)->enabled);
    for (const NoteMenuEntry& row : find(rows, u"Layout"_s)->children)
        EXPECT_TRUE(row.enabled);
}

TEST(NoteMenuContent, PagesSubmenu)
{
    struct Case {
        int count, index;
        QStringList expected;
    };
    // The index counts from zero. Next Page is left out on the last page and Previous Page on the
    // first; a single page can be neither moved nor deleted. "New Page After This One" appears
    // only where a page follows, otherwise the row is plain "New Page". Both Move rows are listed
    // at either end as well.
    const Case cases[] = {
        { 1, 0, { u"New Page"_s, u"-"_s, u"Tear Off Page"_s } },
        { 3, 0,
            { u"Next Page"_s, u"New Page After This One"_s, u"-"_s, u"Tear Off Page"_s,
                u"Move Page Left"_s, u"Move Page Right"_s, u"Delete Page"_s } },
        { 3, 1,
            { u"Next Page"_s, u"New Page After This One"_s, u"Previous Page"_s, u"-"_s,
                u"Tear Off Page"_s, u"Move Page Left"_s, u"Move Page Right"_s, u"Delete Page"_s } },
        { 3, 2,
            { u"New Page"_s, u"Previous Page"_s, u"-"_s, u"Tear Off Page"_s, u"Move Page Left"_s,
                u"Move Page Right"_s, u"Delete Page"_s } },
    };
    for (const Case& c : cases) {
        const auto rows = NoteMenuContent::pagesSubmenu(c.count, c.index);
        EXPECT_EQ(titles(rows), c.expected) << c.count << "/" << c.index;
        EXPECT_TRUE(checked(rows).isEmpty());
    }
    // The last page of three: the first row is New Page with Ctrl+], and Previous Page follows
    // with Ctrl+[.
    const auto last = NoteMenuContent::pagesSubmenu(3, 2);
    EXPECT_EQ(last[0].command, NoteMenuCommand::NewPage);
    EXPECT_EQ(last[0].key, QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
    EXPECT_EQ(last[1].key, QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
}

TEST(NoteMenuContent, FormattingChecks)
{
    struct Case {
        double size;
        QStringList checked;
    };
    // The results fit a Normal size of 14 with a distance strictly below 0.5: 13.6 is 0.4 away and
    // is checked, 13.5 is exactly 0.5 away and is not. A size near no step leaves the whole
    // submenu unchecked.
    const Case cases[] = {
        { 14.3, { u"Normal"_s } },
        { 15, {} },
        { 13.6, { u"Normal"_s } },
        { 13.5, {} },
        { 28, { u"Headline"_s } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(checked(NoteMenuContent::sizeSubmenu(c.size)), c.checked) << c.size;

    NoteMenuInput in;
    // Bold, italic, underline and size, in this order, hence the checks on Bold and Underline
    // below.
    in.formatting = { true, false, true, 14 };
    in.fontStyle = NoteFontStyle::Serif;
    // Takes away the check that Keep on Top has by default.
    in.isPinned = false;
    in.isPrivate = true;
    const auto rows = NoteMenuContent::build(in);
    EXPECT_EQ(
        checked(rows), QStringList({ u"Bold"_s, u"Underline"_s, u"Hide from Screen Sharing"_s }));
    const NoteMenuEntry& font = *find(rows, u"Font"_s);
    EXPECT_EQ(titles(font.children),
        QStringList({ u"Standard"_s, u"Rounded"_s, u"Serif"_s, u"Mono"_s, u"Handwritten"_s }));
    EXPECT_EQ(checked(font.children), QStringList({ u"Serif"_s }));
    // The flag is set on each font row, not just on the checked one.
    for (const NoteMenuEntry& row : font.children)
        EXPECT_TRUE(row.drawnInOwnFace);
}

TEST(NoteMenuContent, ShowOnlyIn)
{
    // Alpha and alpha are equal once case is set aside. a2 is given before a1 and must stay before
    // it, which shows that the order is kept and not decided by the id.
    const QList<AppCandidate> running { { { u"b.desktop"_s, u"beta"_s }, u"b"_s },
        { { u"a2.desktop"_s, u"Alpha"_s }, {} }, { { u"a1.desktop"_s, u"alpha"_s }, {} },
        { { u"r.desktop"_s, u"R&D Tool"_s }, {} } };
    // Sorted by name, case aside; equal names keep their order; & doubled.
    auto rows = NoteMenuContent::showOnlyInSubmenu(std::nullopt, running);
    // Qt takes a single & in a menu text as the mark of a shortcut letter, so a literal one has to
    // be doubled.
    EXPECT_EQ(titles(rows),
        QStringList({ u"All Apps"_s, u"-"_s, u"Alpha"_s, u"alpha"_s, u"beta"_s, u"R&&D Tool"_s,
            u"-"_s, u"Other App…"_s }));
    EXPECT_EQ(checked(rows), QStringList({ u"All Apps"_s }));
    // Only the title is escaped. The application in the row keeps its real name, so the doubled &
    // does not get into whatever is linked from it.
    EXPECT_EQ(rows[5].app.name, u"R&D Tool"_s);

    // A linked application that is not running comes first, checked.
    const LinkedApp calendar { u"calendar.desktop"_s, u"Calendar & Co"_s };
    rows = NoteMenuContent::showOnlyInSubmenu(calendar, running);
    // Index 2 is the first place after All Apps and the separator, ahead of the sorted names.
    EXPECT_EQ(rows[2].title, u"Calendar && Co"_s);
    EXPECT_EQ(rows[2].app, calendar);
    // The check moves from All Apps to the linked application; the two are never checked together.
    EXPECT_EQ(checked(rows), QStringList({ u"Calendar && Co"_s }));
    EXPECT_EQ(NoteMenuContent::showOnlyInTitle(calendar), u"Show Only In Calendar && Co"_s);

    // A running one is checked in place, not repeated.
    rows = NoteMenuContent::showOnlyInSubmenu(LinkedApp { u"b.desktop"_s, u"beta"_s }, running);
    // The same eight rows as with no link: All Apps, four applications, Other App… and two
    // separators.
    EXPECT_EQ(rows.size(), 8);
    EXPECT_EQ(checked(rows), QStringList({ u"beta"_s }));
    // The icon name comes from the running entry, as the LinkedApp passed in carries none.
    EXPECT_EQ(rows[4].iconName, u"b"_s);
}
