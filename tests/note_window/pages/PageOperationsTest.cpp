#include "note_window/pages/PageOperations.h"

#include "notes/NoteModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

RichText page(const QString& text)
{
    return RichText(text);
}

RichText imageOnlyPage()
{
    // The text is just U+FFFC, the object replacement character, with the image in its attributes.
    // Tests use it to show that a page without words is not blank.
    TextAttributes attributes;
    attributes.attachment = ImageAttachment {};
    return RichText(QString(QChar(0xFFFC)), attributes);
}

// The window's side: whether it holds the editor and the picture of the page.
class StandInPageView final : public PageView {
public:
    // Refers to the fixture's unique_ptr rather than to the model in it, because reset puts a new
    // model there while the view stays.
    explicit StandInPageView(std::unique_ptr<NoteModel>& model) : m_model(model) { }
    bool hasEditor() const override { return editor; }
    std::optional<PageSnapshot> snapshotPage() override
    {
        if (!canSnapshot) return std::nullopt;
        // The picture names the page shown when it was taken.
        QImage image(4, 4, QImage::Format_ARGB32);
        // The text travels with the image, so a test can read from a PageTurn which page was
        // pictured, and thereby whether the picture came before or after the page change.
        image.setText(QStringLiteral("page"), m_model->content().text());
        return PageSnapshot { image, QRectF(0, 30, 260, 190) };
    }
    bool editor = true;
    bool canSnapshot = true;

private:
    std::unique_ptr<NoteModel>& m_model;
};

// A panel stand-in that records what the operations asked of it.
class PageOperationsTest : public ::testing::Test {
public:
    PageOperationsTest() { reset({ page("one"), page("two"), page("three") }, { 0, 3, 5 }, 0); }

    // Gives a fresh model and fresh operations, but leaves the view's switches and everything
    // recorded so far; tests that reset midway clear those themselves.
    void reset(const QList<RichText>& pages, const QList<int>& colors, int index)
    {
        // Goes first because the operations were built on the model that the next line destroys.
        operations.reset();
        model = std::make_unique<NoteModel>(QUuid::createUuid(), pages.first(), colors.first(),
            QString(), QRectF(0, 0, 260, 220), false, std::nullopt, true);
        model->setPages(pages, colors, index);
        operations = std::make_unique<PageOperations>(*model, view);
        QObject::connect(operations.get(), &PageOperations::pageReplaced,
            [this] { reloads.push_back(model->content().text()); });
        QObject::connect(operations.get(), &PageOperations::beepRequested, [this] { ++beeps; });
        // Whether anyone listens to pageTornOff matters to tearOffPage, so hasShell has to be set
        // before reset runs.
        if (hasShell) {
            QObject::connect(operations.get(), &PageOperations::pageTornOff,
                [this](const RichText& torn) { tornOff.push_back(torn); });
        }
        QObject::connect(operations.get(), &PageOperations::deleteConfirmationRequested,
            [this](const DeletePageDialog& sheet, int revision) {
                sheets.push_back(sheet);
                pendingRevision = revision;
            });
    }

    QString turnImagePage() const { return model->pageTurn()->image.text(QStringLiteral("page")); }

    bool hasShell = true;
    int beeps = 0;
    std::vector<QString> reloads;
    std::vector<RichText> tornOff;
    std::vector<DeletePageDialog> sheets;
    // Holds the revision of the latest question, needed to answer it with commitDeletePage.
    std::optional<int> pendingRevision;
    std::unique_ptr<NoteModel> model;
    StandInPageView view { model };
    // Declared last and so destroyed before the view and the model it works on.
    std::unique_ptr<PageOperations> operations;
};

TEST_F(PageOperationsTest, TurnForwardAnimatesTheLeavingPage)
{
    operations->turnPage(PageDirection::Next);
    EXPECT_EQ(model->pageIndex(), 1);
    EXPECT_EQ(reloads, std::vector<QString> { "two" });
    ASSERT_TRUE(model->pageTurn());
    EXPECT_TRUE(model->pageTurn()->forward);
    // Going forward, the picture is of the page being left, so it is taken before the index
    // changes.
    EXPECT_EQ(turnImagePage(), u"one");
    EXPECT_EQ(model->pageTurn()->frame, QRectF(0, 30, 260, 190));
    // Both are colour indices: 0 is the colour of page "one" that moves away, 3 that of page "two"
    // under it.
    EXPECT_EQ(model->pageTurn()->paperIndex, 0);
    EXPECT_EQ(model->pageTurn()->beneathIndex, 3);
}

TEST_F(PageOperationsTest, TurnBackAnimatesThePageThatComesBack)
{
    reset({ page("one"), page("two") }, { 0, 3 }, 1);
    operations->turnPage(PageDirection::Previous);
    EXPECT_EQ(model->pageIndex(), 0);
    ASSERT_TRUE(model->pageTurn());
    EXPECT_FALSE(model->pageTurn()->forward);
    // Going back, the moving page is the one that returns, so the picture is taken after the
    // change. The page just left, with colour 3, lies beneath.
    EXPECT_EQ(turnImagePage(), u"one");
    EXPECT_EQ(model->pageTurn()->paperIndex, 0);
    EXPECT_EQ(model->pageTurn()->beneathIndex, 3);
    EXPECT_EQ(beeps, 0);
}

TEST_F(PageOperationsTest, TurnForwardOnTheLastPageAddsOneOfTheSameColour)
{
    reset({ page("one"), page("two") }, { 0, 3 }, 1);
    operations->turnPage(PageDirection::Next);
    EXPECT_EQ(model->pages().size(), 3);
    EXPECT_EQ(model->pageIndex(), 2);
    EXPECT_TRUE(model->content().isEmpty());
    ASSERT_TRUE(model->pageTurn());
    EXPECT_TRUE(model->pageTurn()->forward);
    EXPECT_EQ(turnImagePage(), u"two");
    // The added page takes over colour 3 from the page before it, which makes paper and beneath
    // equal.
    EXPECT_EQ(model->pageTurn()->paperIndex, 3);
    EXPECT_EQ(model->pageTurn()->beneathIndex, 3);
}

TEST_F(PageOperationsTest, RefusedTurns)
{
    struct Case {
        const char* name;
        std::function<void(PageOperationsTest&)> arrange;
        PageDirection direction;
        int beeps;
    };
    const Case cases[] = {
        { "back from the first page beeps", [](PageOperationsTest&) {}, PageDirection::Previous,
            1 },
        { "while a turn runs", [](PageOperationsTest& t) { t.model->setPageTurn(PageTurn {}); },
            PageDirection::Next, 0 },
        { "collapsed", [](PageOperationsTest& t) { t.model->setCollapsed(true); },
            PageDirection::Next, 0 },
        { "closed lock",
            [](PageOperationsTest& t) {
                t.model->setLocked(true);
                t.model->setUnlocked(false);
            },
            PageDirection::Next, 0 },
        { "no editor", [](PageOperationsTest& t) { t.view.editor = false; }, PageDirection::Next,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beeps = 0;
        reloads.clear();
        // The view outlives reset, so a row that took the editor away must be undone here;
        // collapse and lock vanish with the old model.
        view.editor = true;
        reset({ page("one"), page("two"), page("three") }, { 0, 3, 5 }, 0);
        c.arrange(*this);
        // Taken after arrange, since one row starts with a turn that has to survive unchanged.
        const std::optional<PageTurn> before = model->pageTurn();
        operations->turnPage(c.direction);
        // Adding a page is refused alike, except on the first page where
        // only turning back is.
        if (c.direction == PageDirection::Next) operations->insertPageAfterCurrent();
        EXPECT_EQ(model->pageIndex(), 0);
        EXPECT_EQ(model->pages().size(), 3);
        EXPECT_EQ(model->pageTurn(), before);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_TRUE(reloads.empty());
    }
}

TEST_F(PageOperationsTest, WithoutSnapshotThePageChangesUnanimated)
{
    view.canSnapshot = false;
    operations->turnPage(PageDirection::Next);
    EXPECT_EQ(model->pageIndex(), 1);
    EXPECT_FALSE(model->pageTurn());
    // Works straight away because the turn before left no PageTurn behind to block it.
    operations->turnPage(PageDirection::Previous);
    EXPECT_EQ(model->pageIndex(), 0);
    EXPECT_EQ(reloads.size(), 2u);
}

TEST_F(PageOperationsTest, LateFinishLeavesANewerTurnAlone)
{
    operations->turnPage(PageDirection::Next);
    const QUuid first = model->pageTurn()->id;
    // A second turn replaces the first before its finish.
    model->setPageTurn(std::nullopt);
    // Needs the line above: while the first turn stands in the model, this one would be refused.
    operations->turnPage(PageDirection::Next);
    const QUuid second = model->pageTurn()->id;
    ASSERT_NE(first, second);
    // The id decides. A finish that belongs to another turn than the one in the model does
    // nothing.
    PageOperations::finishPageTurn(*model, first);
    ASSERT_TRUE(model->pageTurn());
    EXPECT_EQ(model->pageTurn()->id, second);
    PageOperations::finishPageTurn(*model, second);
    EXPECT_FALSE(model->pageTurn());
    PageOperations::finishPageTurn(*model, second); // already absent stays absent
    EXPECT_FALSE(model->pageTurn());
}

TEST_F(PageOperationsTest, MoveKeepsThePageShownWithoutReload)
{
    operations->movePage(+1);
    EXPECT_EQ(model->pageIndex(), 1);
    EXPECT_EQ(model->content().text(), u"one");
    // The order is now two, one, three, and the index has followed "one" to 1. As the same page
    // stays on show, nothing is reloaded.
    EXPECT_EQ(model->pagesWithCurrent()[0].text(), u"two");
    operations->movePage(+1);
    operations->movePage(+1); // at the end: nothing
    EXPECT_EQ(model->pageIndex(), 2);
    EXPECT_TRUE(reloads.empty());
}

TEST_F(PageOperationsTest, DeleteBlankPageAtOnceAndAskForOthers)
{
    // Spaces, line breaks and tabs alone count as blank, so this page goes without a question.
    reset({ page("one"), page(" \n\t ") }, { 0, 3 }, 1);
    operations->deletePage();
    EXPECT_TRUE(sheets.empty());
    EXPECT_EQ(model->pages().size(), 1);
    EXPECT_EQ(reloads, std::vector<QString> { "one" });

    operations->deletePage(); // one page: nothing
    EXPECT_TRUE(sheets.empty());
    EXPECT_EQ(model->pages().size(), 1);

    reset({ page("one"), imageOnlyPage() }, { 0, 3 }, 1);
    operations->deletePage();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].message, u"Delete this page?");
    // The sheet counts pages from one, so index 1 becomes page 2.
    EXPECT_EQ(sheets[0].informativeText,
        u"Page 2 of this note will be removed. Tear it off instead to keep it as its own "
        u"note.");
    EXPECT_EQ(sheets[0].deleteButton, u"Delete Page");
    EXPECT_EQ(sheets[0].cancelButton, u"Cancel");
    EXPECT_EQ(model->pages().size(), 2); // nothing until the answer
    operations->commitDeletePage(*pendingRevision);
    EXPECT_EQ(model->pages().size(), 1);
    EXPECT_EQ(model->content().text(), u"one");
}

TEST_F(PageOperationsTest, DeleteAnswerActsOnlyOnThePageItAskedAbout)
{
    reset({ page("one"), page("two"), page("three") }, { 0, 3, 5 }, 1);
    operations->deletePage();
    ASSERT_TRUE(pendingRevision);
    // The page shown changes while the sheet is open.
    operations->turnPage(PageDirection::Next);
    // The page on show is now "three", so the answer for "two" no longer fits and all three pages
    // stay.
    operations->commitDeletePage(*pendingRevision);
    EXPECT_EQ(model->pagesWithCurrent().size(), 3);

    // Typing into the page and moving it keeps the page the sheet named.
    reset({ page("one"), page("two"), page("three") }, { 0, 3, 5 }, 1);
    operations->deletePage();
    model->setContent(page("two, edited"));
    operations->movePage(-1);
    // Moving back gives two, one, three with the edited page still on show. The revision holds
    // through both changes, so that page goes and one, three are left.
    operations->commitDeletePage(*pendingRevision);
    ASSERT_EQ(model->pagesWithCurrent().size(), 2);
    EXPECT_EQ(model->pagesWithCurrent()[0].text(), u"one");
    EXPECT_EQ(model->pagesWithCurrent()[1].text(), u"three");
}

TEST_F(PageOperationsTest, TearOff)
{
    operations->turnPage(PageDirection::Next);
    // A tear-off is refused while a turn is in the model.
    model->setPageTurn(std::nullopt);
    reloads.clear();
    EXPECT_TRUE(operations->tearOffPage());
    ASSERT_EQ(tornOff.size(), 1u);
    EXPECT_EQ(tornOff[0].text(), u"two");
    EXPECT_EQ(model->pages().size(), 2);
    // The page after the torn one takes its place at index 1.
    EXPECT_EQ(model->content().text(), u"three");
    EXPECT_EQ(reloads, std::vector<QString> { "three" });

    // The only page leaves one empty page in the plain attributes.
    reset({ page("only") }, { 4 }, 0);
    EXPECT_TRUE(operations->tearOffPage());
    EXPECT_EQ(model->pages().size(), 1);
    EXPECT_EQ(model->content(), NoteModel::emptyPage());
    // The note keeps its page count of one and its colour; only the content goes.
    EXPECT_EQ(model->colorIndex(), 4);

    // A page holding only an image goes too.
    reset({ imageOnlyPage() }, { 0 }, 0);
    EXPECT_TRUE(operations->tearOffPage());
}

// Only the blank page earns a beep; the other refusals are silent. In no case may a page be handed
// out or the model's pages change.
TEST_F(PageOperationsTest, RefusedTearOffs)
{
    struct Case {
        const char* name;
        std::function<void(PageOperationsTest&)> arrange;
        int beeps;
    };
    const Case cases[] = {
        { "blank page beeps", [](PageOperationsTest& t) { t.model->setContent(page("  \n")); }, 1 },
        { "collapsed", [](PageOperationsTest& t) { t.model->setCollapsed(true); }, 0 },
        { "closed lock", [](PageOperationsTest& t) { t.model->setLocked(true); }, 0 },
        { "turn running", [](PageOperationsTest& t) { t.model->setPageTurn(PageTurn {}); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beeps = 0;
        tornOff.clear();
        reset({ page("one"), page("two") }, { 0, 3 }, 0);
        c.arrange(*this);
        // Taken after arrange, because the blank row has already replaced the content of the first
        // page.
        const auto pagesBefore = model->pagesWithCurrent();
        EXPECT_FALSE(operations->tearOffPage());
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_TRUE(tornOff.empty());
        EXPECT_EQ(model->pagesWithCurrent(), pagesBefore);
        EXPECT_TRUE(reloads.empty());
    }
    // Nothing takes torn-off pages: the page stays.
    hasShell = false;
    // The reset is what makes the flag count: it builds new operations and skips the pageTornOff
    // connection. Removing the page with no receiver would lose its content, so the call returns
    // false.
    reset({ page("one"), page("two") }, { 0, 3 }, 0);
    EXPECT_FALSE(operations->tearOffPage());
    EXPECT_EQ(model->pages().size(), 2);
}

} // namespace
