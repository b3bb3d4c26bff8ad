/*
 * Opens a note panel on a fake clock and drives its menu: which rows appear for a locked,
 * collapsed or open note, what the rendered items do when triggered, and what the copy commands
 * leave on the clipboard. Panel tests follow one path: a model is built and given to the fixture,
 * prepareNoteMenu returns the rows, and those rows are rendered or compared by title. The copy
 * tests share the application's clipboard, so a test that expects it untouched first puts known
 * text there. The last two tests need no panel: they draw note cards straight from a model and
 * load icons from files in a temporary directory.
 */
#include "note_window/widgets/menu/NoteMenuController.h"

#include "common/NotePalette.h"
#include "common/Style.h"
#include "common/widgets/FontResolver.h"
#include "editor/widgets/ChecklistTextView.h"
#include "note_window/lock/NoteLock.h"
#include "note_window/menu/NoteMenuShell.h"
#include "note_window/widgets/NotePanel.h"
#include "note_window/widgets/menu/AppIcon.h"
#include "note_window/widgets/menu/NoteCard.h"
#include "notes/NoteModel.h"
#include "richtext/TextStyles.h"
#include "support/FakeClock.h"
#include "support/OddEntries.h"
#include "support/TemporaryDirectory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The frame matches the 260 by 220 rectangle that open() gives the panel. Ownership goes to the
// caller, so a test sets lock or collapse state before passing the model on.
std::unique_ptr<NoteModel> makeModel(const QString& text, const QString& title = {}, int color = 0)
{
    return std::make_unique<NoteModel>(QUuid::createUuid(), RichText(text, plainAttributes()),
        color, title, QRectF(200, 300, 260, 220), false, std::nullopt, true);
}

QStringList titles(const QList<NoteMenuEntry>& rows)
{
    QStringList out;
    for (const NoteMenuEntry& row : rows)
        out << row.title;
    return out;
}

// Gives null both when no row has exactly this title and when the row has no submenu, so callers
// assert the result before using it.
QMenu* submenu(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == title) return action->menu();
    }
    return nullptr;
}

// Records what the menu asks for without acting on it: setLayout logs its argument but leaves
// layout at 2, so the checked layout doesn't move during a test.
struct Shell final : NoteMenuShell {
    int layout = 2;
    QList<int> setCalls;
    int visibilityUpdates = 0;
    int currentLayout() const override { return layout; }
    bool canSetLayout() const override { return true; }
    void setLayout(int l) override { setCalls << l; }
    void updateLinkedAppVisibility() override { ++visibilityUpdates; }
};

class NoteMenuControllerTest : public ::testing::Test {
protected:
    // Takes the model over, so tests reach it afterwards through panel->model(). Without a shell
    // the menu has no Layout row.
    void open(std::unique_ptr<NoteModel> model, NoteMenuShell* shell = nullptr)
    {
        NotePanel::Services services;
        services.menuShell = shell;
        panel = std::make_unique<NotePanel>(
            std::move(model), QRectF(200, 300, 260, 220), clock, std::move(services));
        panel->show();
        // Delivers the events queued by show() before a test touches the panel.
        QCoreApplication::processEvents();
    }
    // Declared before the panel, so it is destroyed after the panel that was built with it.
    FakeClock clock;
    std::unique_ptr<NotePanel> panel;
};

} // namespace

// A locked note must not be expanded by preparing its menu, unlike the unlocked one in the next
// test.
TEST_F(NoteMenuControllerTest, ClosedLockedNoteOffersOnlyUnlockAndStaysCollapsed)
{
    auto model = makeModel(u"secret"_s);
    model->setLocked(true);
    model->setCollapsed(true);
    open(std::move(model));
    const auto rows = panel->prepareNoteMenu();
    // The result may be empty, so it is asserted before being dereferenced.
    ASSERT_TRUE(rows);
    EXPECT_EQ(titles(*rows), QStringList({ u"Unlock with Password…"_s }));
    EXPECT_TRUE(panel->model().isCollapsed());
}

TEST_F(NoteMenuControllerTest, CollapsedNoteExpandsFirstAndChecksFollowTheEditor)
{
    auto model = makeModel(u"hello"_s);
    model->setCollapsed(true);
    open(std::move(model));
    ChecklistTextView* editor = panel->textView();
    ASSERT_TRUE(editor);
    // Covers all five letters of "hello", so the bold trait holds for the whole selection when the
    // menu reads it.
    editor->setSelection({ 0, 5 });
    editor->toggleTrait(FormattingCommands::Trait::Bold);
    const auto rows = panel->prepareNoteMenu();
    ASSERT_TRUE(rows);
    EXPECT_FALSE(panel->model().isCollapsed());
    const auto bold = std::find_if(
        rows->begin(), rows->end(), [](const NoteMenuEntry& r) { return r.title == u"Bold"_s; });
    ASSERT_NE(bold, rows->end());
    EXPECT_TRUE(bold->checked);
    EXPECT_EQ(titles(*rows).last(), u"Lock with Password"_s); // no shell: no Layout
}

TEST_F(NoteMenuControllerTest, RenderedMenuRunsItsItems)
{
    Shell shell;
    open(makeModel(u"text"_s), &shell);
    const auto rows = panel->prepareNoteMenu();
    ASSERT_TRUE(rows);
    // Rendered with no parent, so the unique_ptr is the menu's sole owner.
    std::unique_ptr<QMenu> menu(panel->menu().render(*rows, nullptr));

    // Each font item is drawn in its own face.
    QMenu* font = submenu(menu.get(), u"Font"_s);
    ASSERT_TRUE(font);
    ASSERT_EQ(font->actions().size(), 5);
    for (int i = 0; i < 5; ++i) {
        // Ties the order of the font items to allNoteFontStyles: item i must use style i. Only the
        // family is compared, so the size of 13 doesn't decide the result.
        const QFont expected = FontResolver::resolve(
            fontForStyle(allNoteFontStyles[std::size_t(i)], 13, false, false));
        EXPECT_EQ(font->actions()[i]->font().family(), expected.family()) << i;
    }
    EXPECT_TRUE(font->actions()[0]->isChecked());

    QMenu* layout = submenu(menu.get(), u"Layout"_s);
    ASSERT_TRUE(layout);
    // The shell reports layout 2, and the action at that index carries the check. Triggering index
    // 1 must then pass exactly 1 to setLayout.
    EXPECT_TRUE(layout->actions()[2]->isChecked());
    layout->actions()[1]->trigger();
    EXPECT_EQ(shell.setCalls, QList<int>({ 1 }));

    // The Peel Away row carries the peel-away timer's own menu.
    QAction* peel = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == u"Peel Away"_s) peel = a;
    }
    ASSERT_TRUE(peel);
    EXPECT_TRUE(peel->isEnabled());
    ASSERT_TRUE(peel->menu());
    QStringList presets;
    for (QAction* a : peel->menu()->actions())
        presets.append(a->text());
    EXPECT_TRUE(presets.contains(u"In 10 Minutes"_s)) << presets.join(u", ").toStdString();

    // "All Apps" clears the binding and asks the shell to re-apply it.
    panel->model().setLinkedApp(LinkedApp { u"x.desktop"_s, u"X"_s });
    QMenu* showOnlyIn = submenu(menu.get(), u"Show Only In"_s);
    ASSERT_TRUE(showOnlyIn);
    showOnlyIn->actions()[0]->trigger();
    EXPECT_FALSE(panel->model().linkedApp());
    EXPECT_EQ(shell.visibilityUpdates, 1);
}

TEST_F(NoteMenuControllerTest, CopiesPutTheirFormsOnTheClipboard)
{
    // The hollow circle marks an open item and the filled one a done item. Markdown turns them
    // into "[ ]" and "[x]", plain text into an empty and a ticked box, and both put the title and
    // a blank line first.
    open(makeModel(u"\u25CB milk\n\u25CF eggs"_s, u"List"_s));
    QClipboard* clipboard = QGuiApplication::clipboard();
    panel->menu().copyAsMarkdown();
    EXPECT_EQ(clipboard->text(), u"# List\n\n- [ ] milk\n- [x] eggs"_s);
    // Compares the whole format list, so an extra format beside the plain text would fail.
    EXPECT_EQ(clipboard->mimeData()->formats(), QStringList({ u"text/plain"_s }));
    panel->menu().copyText();
    EXPECT_EQ(clipboard->text(), u"List\n\n\u2610 milk\n\u2611 eggs"_s);

    panel->menu().copyAsImage();
    const QMimeData* data = clipboard->mimeData();
    ASSERT_TRUE(data->hasFormat(u"image/png"_s));
    EXPECT_TRUE(data->hasImage());
    const QImage card = QImage::fromData(data->data(u"image/png"_s), "PNG");
    ASSERT_FALSE(card.isNull());
    // The card is drawn at two pixels per point with a 24-point margin on both sides, which gives
    // the 48. The corner pixel lies in that margin and must be fully transparent.
    EXPECT_EQ(card.width(), 2 * (panel->width() + 48));
    EXPECT_EQ(qAlpha(card.pixel(0, 0)), 0);
    // Past the gloss and above the shade, right of the short text: paper.
    const double w = panel->width();
    // Undoes the scale and removes both margins to get the paper's height in points. The sample
    // then sits 80% across and 60% down: for a width of 260, x is 2 * (24 + 208) = 464.
    const double h = card.height() / 2.0 - 48;
    const QColor paper = card.pixelColor(int(2 * (24 + 0.8 * w)), int(2 * (24 + 0.6 * h)));
    const QColor expected = paletteColor(0);
    EXPECT_NEAR(paper.redF(), expected.redF(), 0.02);
    EXPECT_NEAR(paper.blueF(), expected.blueF(), 0.02);
}

TEST_F(NoteMenuControllerTest, ExportsAskAgainWhetherTheTextIsReadable)
{
    auto model = makeModel(u"secret"_s);
    // The note has a lock but is open at this point, so its menu is prepared while the text is
    // readable.
    model->setLocked(true);
    model->setUnlocked(true);
    open(std::move(model));
    // The menu was built while open; the note locks before the item runs.
    const auto rows = panel->prepareNoteMenu();
    ASSERT_TRUE(rows);
    // Known text that each of the three copies would replace if it ran after the lock closed.
    QGuiApplication::clipboard()->setText(u"before"_s);
    panel->lock().lockNow();
    panel->menu().copyText();
    panel->menu().copyAsMarkdown();
    panel->menu().copyAsImage();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(u"image/png"_s));
}

TEST(NoteCardImage, TitledAndDarkCards)
{
    NoteModel light(QUuid::createUuid(), RichText(u"x"_s, plainAttributes()), 0, u"Title"_s,
        QRectF(0, 0, 260, 220), false, std::nullopt, true);
    const QImage titled = NoteCard::image(light, 260);
    ASSERT_FALSE(titled.isNull());
    // 260 points of paper plus 48 of margin make 308, doubled for the pixel scale.
    EXPECT_EQ(titled.width(), 2 * 308);
    // A short page: at least the 90-pt card plus margins.
    EXPECT_GE(titled.height(), 2 * (90 + 48));
    NoteModel dark(QUuid::createUuid(), RichText(u"WWWWWWWW"_s, plainAttributes()), 7, QString(),
        QRectF(0, 0, 260, 220), false, std::nullopt, true);
    const QImage card = NoteCard::image(dark, 260);
    // The dark paper's text is drawn in light ink: some bright pixel in the text line.
    int brightest = 0;
    // The scan covers points 32 to 120 across and 58 to 74 down, doubled to pixels. Past the
    // 24-point margin that is 8 to 96 points into the card, where the row of W's gives plenty of
    // ink.
    for (int x = 2 * 32; x < 2 * 120; ++x) {
        for (int y = 2 * 58; y < 2 * 74; ++y)
            brightest = std::max(brightest, qGray(card.pixel(x, y)));
    }
    EXPECT_GT(brightest, 180);
    // Saves the cards for viewing when the variable is set; the test's result doesn't depend on
    // it.
    if (const QByteArray dir = qgetenv("SKYLATCH_SCREENSHOT_DIR"); !dir.isEmpty()) {
        titled.save(QString::fromLocal8Bit(dir) + u"/card-titled.png"_s);
        card.save(QString::fromLocal8Bit(dir) + u"/card-dark.png"_s);
    }
}

// An Icon= path in another program's desktop file may name anything.
TEST(AppIcon, AnIconPathIsReadOnlyWhenItIsABoundedFile)
{
    TemporaryDirectory dir;
    const QString png = dir.filePath(u"app.png"_s);
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png, "PNG"));
    // Shows that an ordinary PNG does load, so the null pixmaps below come from the entries
    // themselves.
    EXPECT_FALSE(appIcon(png).pixmap(8, 8).isNull());
    // The size passed is 16 MiB, or 16,777,216 bytes.
    for (const OddEntry& odd : oddEntries(16LL * 1024 * 1024)) {
        SCOPED_TRACE(odd.name);
        // A slash in an entry's name would be taken as a directory separator, so "a/b" becomes
        // "a_b".
        const QString path = dir.filePath(QString::fromUtf8(odd.name).replace(u'/', u'_'));
        ASSERT_TRUE(odd.make(path));
        EXPECT_TRUE(appIcon(path).pixmap(8, 8).isNull());
    }
}
