/*
 * Drives real note widgets through Qt events and checks what they show, what they ask for and what
 * they write to the model. NoteViewTest puts a bare NoteView on a model and counts its signals,
 * while NotePanelTest opens the whole window, where those requests take effect as closing,
 * collapsing, page turns or saved frames. Time comes from a FakeClock, so timers and animations
 * move when a test advances it. Model changes arrive at the views late, so a test calls settle()
 * between changing the model and looking at the widgets. Window exposure, dialogs and focus are
 * waited for with a time limit instead.
 */
#include "common/MoveGate.h"
#include "common/NotePalette.h"
#include "common/widgets/WidgetAppearance.h"
#include "common/widgets/WindowDragArea.h"
#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/NoteTextView.h"
#include "note_window/NoteWindowEvents.h"
#include "note_window/widgets/NotePanel.h"
#include "note_window/widgets/NoteView.h"
#include "note_window/widgets/chrome/AppBadge.h"
#include "note_window/widgets/chrome/BodyTitle.h"
#include "note_window/widgets/chrome/CloseDot.h"
#include "note_window/widgets/chrome/CollapseDot.h"
#include "note_window/widgets/chrome/ColorTrigger.h"
#include "note_window/widgets/chrome/FormatDot.h"
#include "note_window/widgets/chrome/FormatToolbar.h"
#include "note_window/widgets/chrome/LockedCover.h"
#include "note_window/widgets/chrome/NotePaper.h"
#include "note_window/widgets/chrome/PageEdges.h"
#include "note_window/widgets/chrome/PeelBadge.h"
#include "note_window/widgets/chrome/PrivacyBadge.h"
#include "note_window/widgets/chrome/ResizeEdges.h"
#include "note_window/widgets/chrome/SymbolButton.h"
#include "note_window/widgets/lock/PasswordDialog.h"
#include "note_window/widgets/pages/PageBarWidget.h"
#include "note_window/widgets/pages/PageCurlLayer.h"
#include "notes/NoteModel.h"
#include "platform/Authenticator.h"
#include "support/FakeClock.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each call makes a new random id, so models never share one. The frame matches the default that
// NotePanelTest::open uses for the window, which lets tests compare the two without setting
// either.
std::unique_ptr<NoteModel> makeModel(const QString& text = {}, int color = 0)
{
    return std::make_unique<NoteModel>(QUuid::createUuid(), RichText(text), color, QString(),
        QRectF(200, 300, 260, 220), false, std::nullopt, true);
}

// A rarely shown part that was never made counts as hidden.
bool shown(const QWidget* widget)
{
    return widget && widget->isVisible();
}

// Model changes reach the views one event-loop turn later.
void settle()
{
    // The second pass picks up events that handlers queued during the first, such as the layout or
    // repaint work that follows a model change. With one pass a test could look at half-updated
    // widgets.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Tallies of the view's requests. The bare view has no window logic behind it, so a click shows up
// here and changes nothing in the model. menuPoint stays empty until a menu is asked for, which
// tells "not asked" from a request at (0, 0).
struct Calls {
    int close = 0, collapse = 0, formatMenu = 0, colorFan = 0, titleFinished = 0, unlock = 0,
        peel = 0;
    std::optional<QPoint> menuPoint;
    std::vector<FormatAction> formats;
};

// Shows a NoteView by itself at 260 by 220. Tests change the model, settle, then read the widgets;
// requests such as closing or unlocking end in the counters, so the test must set the resulting
// model state itself.
class NoteViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<NoteView>(*model, QSizeF(16, 15), clock);
        NoteView* v = view.get();
        QObject::connect(v, &NoteView::closeRequested, [this] { ++calls.close; });
        QObject::connect(v, &NoteView::collapseToggleRequested, [this] { ++calls.collapse; });
        QObject::connect(v, &NoteView::formatMenuRequested, [this] { ++calls.formatMenu; });
        QObject::connect(
            v, &NoteView::noteMenuRequested, [this](QPoint p) { calls.menuPoint = p; });
        QObject::connect(v, &NoteView::colorFanRequested, [this] { ++calls.colorFan; });
        QObject::connect(v, &NoteView::titleFinished, [this] { ++calls.titleFinished; });
        QObject::connect(
            v, &NoteView::formatRequested, [this](FormatAction a) { calls.formats.push_back(a); });
        QObject::connect(v, &NoteView::unlockRequested, [this] { ++calls.unlock; });
        QObject::connect(v, &NoteView::peelMenuRequested, [this] { ++calls.peel; });
        view->resize(260, 220);
        view->show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // window that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }

    // The order matters: members are destroyed from the bottom up, so the view goes first. It was
    // built on references to the model and the clock, and its signal handlers write to calls, so
    // all three must outlive it.
    FakeClock clock;
    std::unique_ptr<NoteModel> model = makeModel(QStringLiteral("Milk\nEggs"));
    Calls calls;
    std::unique_ptr<NoteView> view;
};

TEST_F(NoteViewTest, HeaderDotsSitOnTheirCentresAndCallBack)
{
    // The dot covers x 5 to 26 and y 4 to 25, whose integer middle is (15, 14), though the layout
    // centres it on (16, 15).
    EXPECT_EQ(view->closeDot()->geometry().center(), QPoint(15, 14)); // QRect centre rounds down
    // The centre lies 16 in from the right and the square is 22 wide, so the left edge is 260 - 16
    // - 11 = 260 - 27.
    EXPECT_EQ(view->colorTrigger()->geometry(), QRect(260 - 27, 4, 22, 22));
    QTest::mouseClick(view->closeDot(), Qt::LeftButton);
    QTest::mouseClick(view->formatDot(), Qt::LeftButton);
    QTest::mouseClick(view->collapseDot(), Qt::LeftButton);
    EXPECT_EQ(calls.close, 1);
    EXPECT_EQ(calls.formatMenu, 1);
    EXPECT_EQ(calls.collapse, 1);

    // Entering the colour trigger opens the fan without a click.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(view->colorTrigger(), &enter);
    EXPECT_EQ(calls.colorFan, 1);

    // The drag strip: double click collapses, right click opens the menu.
    QTest::mouseDClick(view->dragArea(), Qt::LeftButton, {}, QPoint(100, 10));
    // One request came from the dot above, so 2 means that the double click added exactly one.
    EXPECT_EQ(calls.collapse, 2);
    QTest::mouseClick(view->dragArea(), Qt::RightButton, {}, QPoint(100, 10));
    EXPECT_EQ(calls.menuPoint, QPoint(100, 10));
}

TEST_F(NoteViewTest, ChromeButtonsAreNamedForScreenReadersAndWorkFromTheKeyboard)
{
    // The toolbar and the peel badge are made on demand. Without the pointer inside and an expiry
    // time, the list below would call through a null toolbar and hold a null badge.
    view->setPointerInside(true);
    model->setExpiresAt(clock.now().addSecs(60));
    settle();
    QList<QAbstractButton*> buttons { view->closeDot(), view->formatDot(), view->collapseDot(),
        view->colorTrigger(), view->peelBadge(), view->formatToolbar()->timerButton() };
    for (FormatAction action :
        { FormatAction::Bold, FormatAction::Italic, FormatAction::Strikethrough,
            FormatAction::Checklist, FormatAction::Bullets, FormatAction::Image })
        buttons.append(view->formatToolbar()->formatButton(action));
    for (QAbstractButton* button : buttons) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << button->toolTip().toStdString();
        // Name and tooltip are compared with each other, not with fixed words, so rewording a
        // button needs no change here as long as both follow.
        EXPECT_EQ(accessible->text(QAccessible::Name), button->toolTip());
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    }

    // Space on a dot the keyboard reached acts as a click does.
    QTest::keyClick(view->closeDot(), Qt::Key_Space);
    QTest::keyClick(view->collapseDot(), Qt::Key_Space);
    QTest::keyClick(view->peelBadge(), Qt::Key_Space);
    EXPECT_EQ(calls.close, 1);
    EXPECT_EQ(calls.collapse, 1);
    EXPECT_EQ(calls.peel, 1);
    // The accessible press action reaches the same place.
    QAccessibleInterface* format = QAccessible::queryAccessibleInterface(view->formatDot());
    ASSERT_NE(format->actionInterface(), nullptr);
    format->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Pressed that way a button shows itself down for a moment first.
    EXPECT_TRUE(QTest::qWaitFor([this] { return calls.formatMenu == 1; }, 2000));

    // Its label follows the state.
    model->setCollapsed(true);
    // Collapsing changes the dot's tooltip, and the update has to reach the view before the
    // accessible name is read.
    settle();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view->collapseDot())->text(QAccessible::Name),
        view->collapseDot()->toolTip());
}

TEST_F(NoteViewTest, HoverShowsToolbarAndReddensCloseDotOnlyOnAVisibleNote)
{
    // The window may have opened under the real pointer, so the starting state is set by hand. The
    // toolbar may or may not exist by now, which is why shown() is asked and not the widget.
    view->setPointerInside(false);
    EXPECT_FALSE(shown(view->formatToolbar()));
    EXPECT_FALSE(view->closeDot()->isActive());
    view->setPointerInside(true);
    EXPECT_TRUE(view->formatToolbar()->isVisible());
    EXPECT_TRUE(view->closeDot()->isActive());
    EXPECT_EQ(view->formatToolbar()->geometry(), QRect(0, 30, 260, 24));
    QTest::mouseClick(view->formatToolbar()->formatButton(FormatAction::Checklist), Qt::LeftButton);
    ASSERT_EQ(calls.formats.size(), 1U);
    EXPECT_EQ(calls.formats[0], FormatAction::Checklist);
    QTest::mouseClick(view->formatToolbar()->timerButton(), Qt::LeftButton);
    EXPECT_EQ(calls.peel, 1);

    // The pointer is still inside from the hover above, so the toolbar goes because of the lock
    // and not because the pointer left.
    model->setLocked(true);
    settle();
    EXPECT_TRUE(view->formatToolbar()->isHidden());
    EXPECT_TRUE(view->lockedCover()->isVisible());
    EXPECT_TRUE(view->body()->isHidden());
    EXPECT_EQ(view->lockedCover()->title(), QStringLiteral("Locked Note"));
    // The header still works on a locked note.
    EXPECT_TRUE(view->closeDot()->isVisible());
    // Two gestures ask for unlocking: a double click anywhere on the cover, here well off the
    // button, and a single click on the button's rectangle. Each must add one request, hence 1 and
    // then 2.
    QTest::mouseDClick(view->lockedCover(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(calls.unlock, 1);
    QTest::mouseClick(view->lockedCover(), Qt::LeftButton, {},
        view->lockedCover()->unlockButtonRect().center().toPoint());
    EXPECT_EQ(calls.unlock, 2);

    // The note remains locked in the model; unlocked is a second flag that opens it for now. The
    // toolbar returns without a new hover, since the pointer never left.
    model->setUnlocked(true);
    settle();
    EXPECT_TRUE(view->lockedCover()->isHidden());
    EXPECT_TRUE(view->formatToolbar()->isVisible());
}

TEST_F(NoteViewTest, ToolbarDropsTheTimerWhenNarrow)
{
    view->setPointerInside(true);
    EXPECT_TRUE(view->formatToolbar()->showsTimer());
    // The limit lies somewhere between 190 and 240; the test does not pin it. Widening again shows
    // that the timer is only hidden, not lost for good.
    view->resize(190, 220);
    settle();
    EXPECT_FALSE(view->formatToolbar()->showsTimer());
    view->resize(240, 220);
    settle();
    EXPECT_TRUE(view->formatToolbar()->showsTimer());
}

TEST_F(NoteViewTest, CollapsedFormShowsTheTitleLineAndHidesTheBody)
{
    model->setCustomTitle(QStringLiteral("Shopping"));
    model->setCollapsed(true);
    // Collapsing the model does not size this view: that is the window's work, so the test gives
    // it the 30 pt height itself.
    view->resize(260, 30);
    settle();
    EXPECT_TRUE(view->collapsedTitle()->isVisible());
    EXPECT_EQ(view->collapsedTitleText(), QStringLiteral("Shopping"));
    EXPECT_TRUE(view->body()->isHidden());
    EXPECT_EQ(view->body()->height(), 30);
    EXPECT_TRUE(view->collapseDot()->isCollapsed());
    EXPECT_EQ(view->collapseDot()->toolTip(), QStringLiteral("Expand note"));
    // Hovering brings up the toolbar on an open note but must not do so on a collapsed one, where
    // there is no room below the header.
    view->setPointerInside(true);
    EXPECT_FALSE(shown(view->formatToolbar()));
}

TEST_F(NoteViewTest, RarelyShownPartsAreMadeWhenFirstNeededInTheirPlace)
{
    // A note shown away from the pointer: the fixture's may open under it.
    view = std::make_unique<NoteView>(*model, QSizeF(16, 15), clock);
    // The new view was built before the old one was released, so both were on the model for a
    // moment. Its signals are not connected to calls, so this test cannot count requests.
    view->resize(260, 220);
    // The window must not cover the pointer, or a hover would make the toolbar before the first
    // checks. A pointer at x 500 puts it at 0, covering 0 to 260; a pointer at x 100 puts it at
    // 200. The same goes for y.
    const QPoint pointer = QCursor::pos();
    view->move(
        pointer.x() > 400 ? 0 : pointer.x() + 100, pointer.y() > 400 ? 0 : pointer.y() + 100);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    settle();
    ASSERT_FALSE(view->pointerInside());
    EXPECT_EQ(view->formatToolbar(), nullptr);
    EXPECT_EQ(view->lockedCover(), nullptr);
    EXPECT_EQ(view->peelBadge(), nullptr);
    EXPECT_EQ(view->appBadge(), nullptr);
    EXPECT_EQ(view->privacyBadge(), nullptr);
    EXPECT_EQ(view->collapsedTitle(), nullptr);
    EXPECT_EQ(view->collapsedTitleText(), QString());
    ASSERT_NE(view->pageCurl(), nullptr);
    EXPECT_EQ(view->pageCurl()->pageBar(), nullptr);

    // Made in an order unlike their stacking, some while the curl is up.
    model->setExpiresAt(clock.now().addSecs(60));
    // Settling after each group of changes makes the parts come into being in a chosen order: the
    // peel badge here, the toolbar on hover, the cover and the header badges next, the collapsed
    // title last.
    settle();
    view->setPointerInside(true);
    FormatToolbar* toolbar = view->formatToolbar();
    ASSERT_NE(toolbar, nullptr);
    view->setPointerInside(false);
    EXPECT_TRUE(toolbar->isHidden());
    view->setPointerInside(true);
    // The same pointer comes back: leaving hides the toolbar and the next hover shows it again,
    // without making a second one.
    EXPECT_EQ(view->formatToolbar(), toolbar);
    EXPECT_TRUE(toolbar->isVisible());
    model->setLinkedApp(
        LinkedApp { QStringLiteral("no-such-app.desktop"), QStringLiteral("Nothing") });
    model->setHiddenFromCapture(true);
    model->setLocked(true);
    // The cover has to be made before the note collapses. A collapsed note shows no cover even
    // when locked, so putting both changes in one turn could leave it unmade.
    settle();
    model->setCollapsed(true);
    settle();
    // Unlike the parts that are hidden and kept, the page curl is given up while the note is
    // collapsed.
    EXPECT_EQ(view->pageCurl(), nullptr);
    model->setCollapsed(false);
    // A locked note has no page corner, so it must be unlocked as well as expanded before the curl
    // exists again for the list below.
    model->setUnlocked(true);
    settle();

    // Qt paints sibling widgets in the order of their parent's child list, later ones on top, so
    // positions in children() give the stacking.
    QWidget* note = view->closeDot()->parentWidget();
    const QList<QWidget*> stacking { view->lockedCover(), toolbar, view->pageCurl(),
        view->peelBadge(), view->collapsedTitle(), view->appBadge(), view->privacyBadge(),
        view->closeDot() };
    // Starting at -1 also catches a part with another parent: indexOf then gives -1, which is not
    // greater than any earlier position.
    qsizetype below = -1;
    for (QWidget* part : stacking) {
        ASSERT_NE(part, nullptr);
        const qsizetype at = note->children().indexOf(part);
        EXPECT_GT(at, below) << part->metaObject()->className();
        below = at;
    }

    // Tab goes through the toolbar and the badge before the header dots.
    QList<QWidget*> tabbing = toolbar->findChildren<QWidget*>();
    tabbing << view->peelBadge() << view->closeDot() << view->formatDot() << view->collapseDot()
            << view->colorTrigger();
    // The focus chain is a ring through every widget of the window. One full round from the view
    // back to itself, keeping only the widgets of interest, gives their order without depending on
    // what lies between them.
    QList<QWidget*> chain;
    for (QWidget* w = view->nextInFocusChain(); w != view.get(); w = w->nextInFocusChain())
        if (tabbing.contains(w)) chain.append(w);
    EXPECT_EQ(chain, tabbing);
}

TEST_F(NoteViewTest, BadgesAndPageEdgesFollowTheModel)
{
    EXPECT_TRUE(view->pageEdges()->isHidden());
    model->insertPageAfterCurrent();
    settle();
    EXPECT_EQ(view->pageEdges()->count(), 1);
    // One page, one insertion above and eight here make ten pages, which would be nine strips if
    // the count did not stop at four.
    for (int i = 0; i < 8; ++i)
        model->insertPageAfterCurrent();
    settle();
    EXPECT_EQ(view->pageEdges()->count(), 4);

    // No such desktop entry is expected to be installed, so the badge has to do without an icon
    // while still naming the app from the model.
    model->setLinkedApp(
        LinkedApp { QStringLiteral("no-such-app.desktop"), QStringLiteral("Nothing") });
    model->setHiddenFromCapture(true);
    model->setExpiresAt(clock.now().addSecs(125));
    settle();
    EXPECT_TRUE(view->appBadge()->isVisible());
    EXPECT_FALSE(view->appBadge()->hasIcon());
    EXPECT_EQ(view->appBadge()->toolTip(), QStringLiteral("Only shows in Nothing"));
    // QRect::right() is the last pixel inside, one less than the edge, so 1 is added to compare
    // with the layout's 210.
    EXPECT_EQ(view->appBadge()->geometry().right() + 1, 260 - 50);
    EXPECT_EQ(view->privacyBadge()->geometry().right() + 1, 260 - 71);
    EXPECT_TRUE(view->peelBadge()->isVisible());
    // 125 seconds are 2 minutes and 5 seconds. The fake clock stands still, so the text cannot
    // count down while the test runs.
    EXPECT_EQ(view->peelBadge()->text(), QStringLiteral("2:05"));
    EXPECT_EQ(view->peelBadge()->pos(), QPoint(54, 6));
    QTest::mouseClick(view->peelBadge(), Qt::LeftButton);
    EXPECT_EQ(calls.peel, 1);
}

TEST_F(NoteViewTest, TitleEditingCommitsTrimmedTitle)
{
    // The field is made by the first edit: most notes never need one.
    EXPECT_EQ(view->bodyTitle()->field(), nullptr);
    model->setEditingTitle(true);
    settle();
    QLineEdit* field = view->bodyTitle()->field();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible());
    // Made late, it still hands Tab on to the text.
    QWidget* next = field->nextInFocusChain();
    // Widgets that do not take Tab also sit in the chain, so they are passed over. Coming back to
    // the field ends the loop if nothing else takes Tab, and the check then fails instead of
    // hanging.
    while (next != field && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, view->textView()->textView());
    QTest::keyClicks(field, QStringLiteral("  Plans  "));
    EXPECT_EQ(model->customTitle(), QStringLiteral("  Plans  ")); // every keystroke writes
    // Return ends the edit: the spaces around the title go, editing is switched off and
    // titleFinished is sent once.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(model->customTitle(), QStringLiteral("Plans"));
    EXPECT_FALSE(model->isEditingTitle());
    EXPECT_EQ(calls.titleFinished, 1);
    settle();
    EXPECT_GT(view->bodyTitle()->height(), 8);

    // A title of spaces leaves no title line; losing focus commits only.
    model->setEditingTitle(true);
    settle();
    // Field and model are both given the spaces, the state that typing them would leave, since
    // each keystroke writes to the model.
    field->setText(QStringLiteral("   "));
    model->setCustomTitle(QStringLiteral("   "));
    view->bodyTitle()->commit(false);
    view->bodyTitle()->commit(false); // a second commit does nothing
    EXPECT_EQ(model->customTitle(), QString());
    // Still 1 from the Return above: commit(false) stores the title but does not announce the end
    // of editing, so the keyboard is not sent elsewhere.
    EXPECT_EQ(calls.titleFinished, 1);
    settle();
    EXPECT_TRUE(view->bodyTitle()->isHidden());
    EXPECT_EQ(view->currentLayout().bodySpacing, 0);
}

TEST_F(NoteViewTest, PeelOffTakesTheNoteAway)
{
    PeelOff peel;
    peel.id = QUuid::createUuid();
    peel.image = QImage(260, 220, QImage::Format_ARGB32_Premultiplied);
    peel.frame = QRectF(0, 0, 260, 220);
    // The peel-off is put straight into the model, so the view's reaction is tested without the
    // window that would normally start it.
    model->setPeelOff(peel);
    settle();
    EXPECT_FALSE(view->currentLayout().noteInteractive);
    EXPECT_TRUE(view->closeDot()->isHidden() || !view->closeDot()->isVisible());
    EXPECT_NE(view->peelOffView(), nullptr);
}

TEST_F(NoteViewTest, OnlyANewColourFadesThePaper)
{
    // Page 0 has colour 0 and page 1 has colour 4. The last argument makes page 1 current, so the
    // paper starts with colour 4.
    model->setPages(
        { RichText(QStringLiteral("a")), RichText(QStringLiteral("b")) }, QList<int> { 0, 4 }, 1);
    settle();
    NotePaper* paper = view->paper();
    ASSERT_EQ(paper->color(), paletteColor(4));

    // A backward turn: the page's colour is under the sheet, then shows alone.
    model->goToPage(0);
    PageTurn turn;
    turn.id = QUuid::createUuid();
    turn.forward = false;
    turn.paperIndex = 0;
    turn.beneathIndex = 4;
    // The page change and the turn are both set before the view hears of either, so it sees them
    // together. The model's colour is already 0, yet the paper must keep 4, the colour lying
    // beneath the turning sheet.
    model->setPageTurn(turn);
    settle();
    EXPECT_EQ(paper->color(), paletteColor(4));
    // The paper now jumps from 4 to 0 with no fade, because the sheet has already shown that
    // colour. A fade here would make the old colour flash up after the turn.
    model->setPageTurn(std::nullopt);
    settle();
    EXPECT_FALSE(paper->isFading());
    EXPECT_EQ(paper->color(), paletteColor(0));

    model->setColorIndex(2);
    settle();
    EXPECT_TRUE(paper->isFading());
}

TEST_F(NoteViewTest, TranslucentNoteHidesTheTextBehind)
{
    view->setTranslucent(true);
    // The same empty spot of the note over white and over black: what gets
    // through is the contrast left to text behind the note.
    auto over = [&](const QColor& behind) {
        // Each call paints the note over a plain backdrop and reads one pixel in the middle, 30
        // above the bottom, well below the two lines of text.
        QImage image(view->size(), QImage::Format_RGB32);
        image.fill(behind);
        // DrawChildren alone leaves out the widget's own window background, which would otherwise
        // cover the backdrop and make both readings equal for the wrong reason.
        view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixel(view->width() / 2, view->height() - 30);
    };
    const QRgb onWhite = over(Qt::white);
    const QRgb onBlack = over(Qt::black);
    // Of the 255 grey steps between white and black at most 2 may come through. The lower bound
    // holds the order: a lighter backdrop must not give a darker note.
    EXPECT_LE(qGray(onWhite) - qGray(onBlack), 2);
    EXPECT_GE(qGray(onWhite) - qGray(onBlack), 0);
}

// Opens complete note windows that share one clock and one MoveGate. The counters add up over
// every window opened through open(), so a test with two windows sees their sum.
class NotePanelTest : public ::testing::Test {
protected:
    std::unique_ptr<NotePanel> open(std::unique_ptr<NoteModel> model,
        QRectF frame = QRectF(200, 300, 260, 220), NotePanel::Services services = {})
    {
        // Replaces whatever gate the caller passed, so that the tests can hold off moves through
        // the fixture's own.
        services.moves = &moves;
        auto panel = std::make_unique<NotePanel>(std::move(model), frame, clock, services);
        const NoteWindowEvents* events = &panel->events();
        // The signals are connected before the window is shown, so a save or a close caused by
        // merely opening it would be counted too.
        QObject::connect(events, &NoteWindowEvents::frameChangedByUser, [this] { ++frameChanges; });
        QObject::connect(events, &NoteWindowEvents::closed, [this] { ++closes; });
        QObject::connect(events, &NoteWindowEvents::duplicateRequested, [this] { ++duplicates; });
        panel->show();
        // EXPECT and not ASSERT, because GoogleTest's fatal checks can only be used in functions
        // that return nothing.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        settle();
        return panel;
    }

    FakeClock clock;
    // Built from the clock, so it must be declared after it. A test's windows are its own locals
    // and are gone before either of them.
    MoveGate moves { clock };
    int frameChanges = 0;
    int closes = 0;
    int duplicates = 0;
};

TEST_F(NotePanelTest, EdgeBandsTakeThePointerWithTheirCursorsAndResizeByHand)
{
    auto panel = open(makeModel());
    ASSERT_EQ(panel->size(), QSize(260, 220));
    const ResizeEdges* edges = panel->findChild<ResizeEdges*>();
    ASSERT_NE(edges, nullptr);
    QWidget* area = edges->area();
    // Corners are tried inside the window's rounded outline.
    struct Case {
        QPoint at;
        Qt::Edges edges;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        { { 1, 100 }, Qt::LeftEdge, Qt::SizeHorCursor },
        { { 258, 100 }, Qt::RightEdge, Qt::SizeHorCursor },
        { { 100, 1 }, Qt::TopEdge, Qt::SizeVerCursor },
        { { 100, 218 }, Qt::BottomEdge, Qt::SizeVerCursor },
        { { 8, 2 }, Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor },
        { { 251, 2 }, Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor },
        { { 8, 217 }, Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor },
        // The outer pixels of the page curl's corner, beside a corner too.
        { { 255, 215 }, Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor },
        { { 2, 6 }, Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor },
        // The rest of the curl's corner and the note itself.
        { { 252, 212 }, {}, Qt::ArrowCursor },
        { { 100, 100 }, {}, Qt::ArrowCursor },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        // Two questions for each point: which edges the bands give it, and whether the widget
        // there is the band area. They must agree, or a point would show a resize cursor without
        // resizing, or take clicks meant for the note.
        EXPECT_EQ(edges->edgesAt(c.at), c.edges);
        EXPECT_EQ(panel->childAt(c.at) == area, bool(c.edges));
        if (!c.edges) continue;
        QTest::mouseMove(area, c.at);
        EXPECT_EQ(area->cursor().shape(), c.cursor);
    }

    // No window manager here: a drag on the left edge resizes by hand.
    const QRect before = panel->geometry();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(1, 100));
    const QPoint to(-29, 100);
    // The global point is taken before the window changes. Once the left edge has moved, the same
    // local point means another place on the screen.
    const QPoint pointer = area->mapToGlobal(to);
    QMouseEvent move(QEvent::MouseMove, to, pointer, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    // Released where the pointer went: over the band again, as it moved.
    QTest::mouseRelease(area, Qt::LeftButton, {}, area->mapFromGlobal(pointer));
    // The pointer went from x 1 to x -29, so the left edge moves 30 to the left while the right
    // edge stays and the width becomes 290. Two pixels from the new right edge is 288, tried next.
    EXPECT_EQ(panel->geometry(), before.adjusted(-30, 0, 0, 0));
    // The bands follow the new size.
    EXPECT_EQ(edges->edgesAt(QPoint(288, 100)), Qt::RightEdge);
}

TEST_F(NotePanelTest, PlacementWritesNothingAndWindowIsAFramelessTool)
{
    moves.ignoreMovesUntil(clock.now().addSecs(6));
    auto model = makeModel();
    // A frame unlike the window's: had opening the window written its place back, the model would
    // no longer hold these numbers.
    model->setFrame(QRectF(1, 2, 3, 4));
    auto panel = open(std::move(model));
    EXPECT_EQ(frameChanges, 0);
    EXPECT_EQ(panel->model().frame(), QRectF(1, 2, 3, 4));
    EXPECT_EQ(panel->windowFrame(), QRectF(200, 300, 260, 220));
    EXPECT_TRUE(panel->windowFlags() & Qt::Tool);
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));

    // Keep on Top off: the shown window stays shown.
    panel->model().setPinned(false);
    settle();
    EXPECT_FALSE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    // The native window keeps flags of its own, so the widget's record alone would not prove that
    // the window was really lowered.
    EXPECT_FALSE(panel->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(NotePanelTest, MovesWhileDisplaysSettleAreSavedOnlyWhenOurs)
{
    auto panel = open(makeModel());
    moves.ignoreMovesUntil(clock.now().addSecs(6));
    // The clock stands still inside the 6 seconds, so the plain move below counts as the system's
    // doing: the window goes there but the model keeps this frame.
    const QRectF saved = panel->model().frame();
    panel->move(panel->pos() + QPoint(40, 0));
    settle();
    EXPECT_EQ(panel->model().frame(), saved);
    EXPECT_EQ(frameChanges, 0);

    // placeFrame is the program's own move, so it is saved even while the gate still ignores
    // others.
    panel->placeFrame(panel->windowFrame().translated(10, 0));
    settle();
    EXPECT_EQ(panel->model().frame(), panel->windowFrame());
    EXPECT_EQ(frameChanges, 1);

    // 7 seconds go past the 6 of the gate, so a plain move counts as the user's again and is the
    // second to be saved.
    clock.advance(7);
    panel->move(panel->pos() + QPoint(0, 10));
    settle();
    EXPECT_EQ(panel->model().frame(), panel->windowFrame());
    EXPECT_EQ(frameChanges, 2);
}

TEST_F(NotePanelTest, CollapseKeepsTopEdgeAndLimits)
{
    auto model = makeModel();
    auto panel = open(std::move(model), QRectF(200, 300, 260, 300));
    const int top = panel->geometry().top();
    // Collapsing puts the height of 300 aside in the model and then fixes the window at 30: the
    // least and greatest heights become equal, so only the width can still be changed.
    panel->toggleCollapse();
    settle();
    EXPECT_TRUE(panel->model().isCollapsed());
    EXPECT_EQ(panel->model().expandedHeight(), 300);
    EXPECT_EQ(panel->geometry().top(), top);
    EXPECT_EQ(panel->height(), 30);
    EXPECT_EQ(panel->minimumSize(), QSize(180, 30));
    EXPECT_EQ(panel->maximumSize(), QSize(10000, 30));
    // Asks for too little width and too much height; the limits turn 150 by 200 into 180 by 30.
    panel->resize(150, 200); // limits hold
    EXPECT_EQ(panel->size(), QSize(180, 30));

    panel->toggleCollapse();
    settle();
    // The height comes back from the one put aside, not from the usual 220, which is why this test
    // opens a taller window.
    EXPECT_EQ(panel->height(), 300);
    EXPECT_EQ(panel->geometry().top(), top);
    EXPECT_EQ(panel->minimumSize(), QSize(180, 140));
}

TEST_F(NotePanelTest, DarkPaperAndPreviewGiveTheDarkAppearance)
{
    auto panel = open(makeModel(QString(), 2));
    EXPECT_EQ(widgetAppearance(panel->view()), Appearance::Light);
    // The previewed colour decides the appearance while it is set, and clearing it falls back to
    // the note's own colour 2. Setting colour 7 for good must give the same result as previewing
    // it.
    panel->model().setPreviewColorIndex(7);
    settle();
    EXPECT_EQ(widgetAppearance(panel->view()), Appearance::Dark);
    panel->model().setPreviewColorIndex(std::nullopt);
    settle();
    EXPECT_EQ(widgetAppearance(panel->view()), Appearance::Light);
    panel->model().setColorIndex(7);
    settle();
    EXPECT_EQ(widgetAppearance(panel->view()), Appearance::Dark);
}

TEST_F(NotePanelTest, CaptureWishIsKeptButNeverClaimed)
{
    auto panel = open(makeModel());
    int announcements = 0;
    QObject::connect(&panel->model(), &NoteModel::aboutToChange, [&] { ++announcements; });
    panel->model().setPrivate(true);
    // Reset because making the note private may announce a change of its own; only what the next
    // call does is to be counted.
    announcements = 0;
    // The wish is stored in the panel and not in the model, so it announces nothing, and the note
    // is not reported as hidden when the window cannot do it. The reason text is there to tell the
    // user why.
    panel->setHideAllFromCapture(true);
    EXPECT_TRUE(panel->hidesAllFromCapture());
    EXPECT_FALSE(panel->model().isHiddenFromCapture());
    EXPECT_TRUE(panel->model().isPrivate());
    EXPECT_EQ(announcements, 0);
    EXPECT_FALSE(NotePanel::hideFromCaptureUnavailableReason().isEmpty());
}

TEST_F(NotePanelTest, EmptyNoteClosesAtOnce)
{
    auto panel = open(makeModel());
    // With nothing to lose there is no question: the window closes within this call, without a
    // dialog and without a settle().
    panel->closeIfConfirmed();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->deleteDialog(), nullptr);
    EXPECT_EQ(closes, 1);
}

TEST_F(NotePanelTest, DeleteDialogCancelsOnReturnAndDeletesOnClick)
{
    auto panel = open(makeModel(QStringLiteral("Something")));
    // Returns at once and leaves the dialog open, so the test can go on to look at it and answer
    // it.
    panel->closeIfConfirmed();
    QMessageBox* sheet = panel->deleteDialog();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->text(), QStringLiteral("Delete this note?"));
    EXPECT_EQ(sheet->informativeText(),
        QStringLiteral("\u201cSomething\u201d will move to Recently Deleted in the Skylatch menu, "
                       "where you can restore it for 30 days."))
        << sheet->informativeText().toStdString();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // A sheet of the note, not a dialog the window manager dresses up.
    EXPECT_TRUE(sheet->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(sheet->parentWidget(), panel.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }, 3000));
    EXPECT_EQ(sheet->geometry().center().x(), panel->geometry().center().x());
    // The sheet hangs from the lower edge of the 30 pt header and is centred across the note.
    EXPECT_EQ(sheet->y(), panel->y() + 30);
    ASSERT_EQ(sheet->buttons().size(), 2);
    // Finds a button by its label and gives null when there is none, so that the caller's check
    // fails rather than the click.
    auto button = [](QMessageBox* box, const QString& text) -> QAbstractButton* {
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == text) return b;
        }
        return nullptr;
    };
    QAbstractButton* remove = button(sheet, QStringLiteral("Delete"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(sheet->buttonRole(remove), QMessageBox::DestructiveRole);
    EXPECT_EQ(sheet->defaultButton()->text(), QStringLiteral("Cancel"));
    // Return presses the default button, Cancel, so a stray key does not delete the note.
    QTest::keyClick(sheet, Qt::Key_Return);
    settle();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isDeleteConfirmed());
    EXPECT_EQ(closes, 0);

    panel->closeIfConfirmed();
    // Asked for again, since the first dialog was answered and its pointer may no longer be good.
    sheet = panel->deleteDialog();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(button(sheet, QStringLiteral("Delete")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(panel->isDeleteConfirmed());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(closes, 1);
}

// A peel-away coming due while the delete dialog waits closes the note
// once, without waiting for the answer.
TEST_F(NotePanelTest, PeelAwayDuringTheDeleteDialogClosesOnce)
{
    auto panel = open(makeModel(QStringLiteral("Something")));
    QStringList peeled;
    QObject::connect(&panel->events(), &NoteWindowEvents::peeledAway,
        [&](const QString& title) { peeled.append(title); });
    panel->closeIfConfirmed();
    // The panel may destroy the dialog as it closes; a QPointer then turns null instead of
    // pointing at freed memory.
    const QPointer<QMessageBox> sheet = panel->deleteDialog();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }, 3000));
    EXPECT_EQ(closes, 0);

    panel->peelAway();
    // Moves the clock past the end of the peel-away animation, after which the window closes with
    // the dialog still unanswered.
    clock.advance(5);
    settle();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->isDeleteConfirmed());
    EXPECT_EQ(closes, 1);
    // The note has no title of its own, so its text supplies the name.
    EXPECT_EQ(peeled, QStringList { QStringLiteral("Something") });
}

TEST_F(NotePanelTest, IdleFadeValuesAndEditorSearch)
{
    auto panel = open(makeModel());
    EXPECT_EQ(panel->fade(true), (NotePanelRules::FadeStep { 0.6, 0.45 }));
    // The state changes with the call itself, while the window's opacity may take its time to
    // follow.
    EXPECT_TRUE(panel->isFaded());
    EXPECT_EQ(panel->fade(false), (NotePanelRules::FadeStep { 0.15, 1.0 }));
    EXPECT_FALSE(panel->isFaded());
    ASSERT_NE(panel->textView(), nullptr);
    // The title field is never taken for the editor.
    panel->model().setEditingTitle(true);
    settle();
    // The title field is on screen now and takes typing as well, so the search must still find the
    // note's editor and must not give back this field.
    EXPECT_NE(panel->textView(), nullptr);
    EXPECT_NE(qobject_cast<QWidget*>(panel->textView()), panel->view().bodyTitle()->field());
}

TEST_F(NotePanelTest, OnWaylandOnlyTheUsersSizesAreSavedAndNothingFades)
{
    const QRectF saved(200, 300, 260, 220);
    NotePanel::Services wayland;
    // The panel goes by this name and not by the real platform, so the Wayland rules can be tried
    // on any machine.
    wayland.platformName = QStringLiteral("wayland");
    wayland.compositing = false; // a fade would set the opacity at once
    auto model = makeModel();
    model->setFrame(saved);
    auto panel = open(std::move(model), saved, wayland);

    // A tiling compositor makes the note a tile: not the user's size.
    panel->resize(396, 600);
    // No drag came before this size, so 396 by 600 is taken as the compositor's and the model
    // keeps the user's 260 by 220.
    settle();
    EXPECT_EQ(panel->model().frame(), saved);
    EXPECT_EQ(frameChanges, 0);

    // The user drags the right edge (by hand: offscreen has no resize).
    const QPoint onEdge(panel->width() - 2, 30);
    QWidget* edge = panel->childAt(onEdge);
    ASSERT_NE(edge, nullptr);
    QTest::mouseMove(edge, edge->mapFrom(panel.get(), onEdge));
    ASSERT_EQ(edge->cursor().shape(), Qt::SizeHorCursor);
    // Points are turned into the band widget's own coordinates, since the events go straight to it
    // and not through the window.
    const QPoint press = edge->mapFrom(panel.get(), onEdge);
    const QPointF to = press + QPointF(40, 0);
    QTest::mousePress(edge, Qt::LeftButton, {}, press);
    QMouseEvent drag(
        QEvent::MouseMove, to, edge->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edge, &drag);
    QTest::mouseRelease(edge, Qt::LeftButton, {}, to.toPoint());
    settle();
    // The tile's 396 plus the 40 dragged. In the saved frame x stays 200 and y plus height stays
    // at 300 + 220 = 520, so with a height of 600 y becomes -80.
    EXPECT_EQ(panel->width(), 436);
    // The saved place stays; only the size is the user's.
    EXPECT_EQ(panel->model().frame(), QRectF(200, 520 - 600, 436, 600));
    EXPECT_EQ(frameChanges, 1);

    // The pointer is back over the note: the compositor's sizes count no more.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(panel.get(), &enter);
    panel->resize(300, 900);
    settle();
    // The enter event ended the user's resize, so 300 by 900 is not saved and the dragged size
    // stays.
    EXPECT_EQ(panel->model().frame().size(), QSizeF(436, 600));

    // Collapsing is our own change of size.
    panel->toggleCollapse();
    settle();
    // Saved although no drag is going on, because the panel made this change itself.
    EXPECT_EQ(panel->model().frame().height(), 30);

    // No translucent windows there: the idle fade leaves the window opaque.
    panel->fade(true);
    EXPECT_EQ(panel->windowOpacity(), 1.0);
    // The same fade with the platform name left as it is must change the opacity. Compositing is
    // off in both windows, so the value is there at once and no animation has to be waited for.
    NotePanel::Services x11;
    x11.compositing = false;
    auto other = open(makeModel(), saved, x11);
    other->fade(true);
    // Qt keeps the window opacity in steps of 1/255, so it comes back slightly rounded.
    EXPECT_NEAR(other->windowOpacity(), NotePanelRules::idleFade(true).alpha, 0.01);
}

TEST_F(NotePanelTest, EditorKeysReachThePanel)
{
    auto model = makeModel(QStringLiteral("one"));
    model->setPages(
        { RichText(QStringLiteral("one")), RichText(QStringLiteral("two")) }, std::nullopt, 0);
    auto panel = open(std::move(model));
    ChecklistTextView* editor = panel->textView();
    ASSERT_NE(editor, nullptr);
    // The keys below are shortcuts of the panel, but they are pressed in the editor, which must
    // pass them on instead of taking them as typing.
    editor->setFocus();

    QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(duplicates, 1);
    QTest::keyClick(editor, Qt::Key_BracketRight, Qt::ControlModifier);
    settle(); // the turn's animation starts on the next turn of the loop
    // Order counts: the animation takes its start time in the settle before, so moving the clock
    // earlier would not finish it. The settle after lets the end of the turn reach the model.
    clock.advance(1.0);
    settle();
    EXPECT_EQ(panel->model().pageIndex(), 1);
    QTest::keyClick(editor, Qt::Key_BracketLeft, Qt::ControlModifier);
    settle();
    clock.advance(1.0);
    settle();
    EXPECT_EQ(panel->model().pageIndex(), 0);
}

TEST_F(NotePanelTest, TurningSheetCarriesTheTextWithoutABackground)
{
    auto model = makeModel(QStringLiteral("one"));
    model->setPages(
        { RichText(QStringLiteral("Words on the first page")), RichText(QStringLiteral("two")) },
        std::nullopt, 0);
    auto panel = open(std::move(model));
    // The sheet's picture is taken within this call, so the turn can be read from the model
    // without settling, before the animation moves on.
    panel->turnPage(PageDirection::Next);
    const auto& turn = panel->model().pageTurn();
    ASSERT_TRUE(turn.has_value());
    const QImage image = turn->image.convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    // Soft glyph edges with an alpha between 1 and 128 count as neither, so fonts and smoothing do
    // not upset the sums. A painted background would leave almost nothing clear, far below the
    // nine tenths asked for.
    int inked = 0, clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            inked += alpha > 128;
            clear += alpha == 0;
        }
    }
    // The glyphs are there; everything between them shows the paper beneath.
    EXPECT_GT(inked, 20);
    EXPECT_GT(clear, image.width() * image.height() * 9 / 10);
}

// Answers the password "hunter2" as right, on a later turn of the loop.
class FakeAuthenticator final : public Authenticator {
public:
    bool isAvailable() const override { return true; }
    void verify(QByteArray password, Verified done) override
    {
        // The answer comes after verify() has returned, so callers must cope with waiting.
        // Password and callback are copied into the timer, and with this as its context the timer
        // is dropped if the authenticator goes first.
        QTimer::singleShot(0, this, [done, password] { done(password == "hunter2"); });
    }
};

TEST_F(NotePanelTest, KeyboardGoesToTheEditorAfterUnlockAndNewPage)
{
    // Declared before the panel so that it outlives it: the services hold only a pointer to it.
    FakeAuthenticator authenticator;
    NotePanel::Services services;
    services.authenticator = &authenticator;
    auto model = makeModel(QStringLiteral("secret"));
    model->setLocked(true);
    NotePanel panel(std::move(model), QRectF(200, 300, 260, 220), clock, services);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.activateWindow();
    settle();
    // The editor exists while the note is locked and is merely hidden, so the same pointer serves
    // the whole test.
    ChecklistTextView* editor = panel.textView();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->isVisible());

    panel.unlock();
    // unlock() returns while the dialog still waits for an answer, so the dialog can be found and
    // filled in here.
    auto* dialog = panel.findChild<PasswordDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->passwordField()->setText(QStringLiteral("hunter2"));
    QTest::mouseClick(dialog->unlockButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.model().isUnlocked(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }, 3000));
    // focusWidget() tells which child holds the panel's focus. It does not need the window to be
    // active, which a window manager might refuse.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.focusWidget() == editor; }, 3000));

    // A click on the "+" of the page bar, with the keyboard nowhere yet:
    // the new page takes the typing.
    editor->clearFocus();
    ASSERT_EQ(panel.focusWidget(), nullptr);
    panel.view().setPointerInside(true);
    settle();
    auto* bar = panel.findChild<PageBarWidget*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->nextButton()->isVisible(); }, 3000));
    // On the last page the next button adds a page rather than turning to one, so the single page
    // becomes two.
    QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(panel.model().pages().size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.focusWidget() == editor; }, 3000));
}

TEST_F(NoteViewTest, LongTitlesEndInAnEllipsis)
{
    model->setCustomTitle(QStringLiteral(
        "A very long title that goes on and on over many lines of the note without end "
        "and still goes on after the third line has been filled with words"));
    settle();
    // The title is cut to three lines and only the last shown line may carry the ellipsis; the
    // first must end as it was wrapped.
    const QStringList lines = view->bodyTitle()->shownLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.back().endsWith(u'\u2026')) << lines.back().toStdString();
    EXPECT_FALSE(lines.front().endsWith(u'\u2026'));

    // The lines are worked out afresh, so neither the old count nor the ellipsis may linger.
    model->setCustomTitle(QStringLiteral("Short"));
    settle();
    EXPECT_EQ(view->bodyTitle()->shownLines(), QStringList { QStringLiteral("Short") });
}

} // namespace

// A key typed in the middle of a long note repaints the line it edited and
// the caret, in the editor and in whatever lies under or over it, and
// nothing further down while the text below stays where it was.
TEST_F(NotePanelTest, TypingRepaintsOnlyTheEditedLine)
{
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines.append(QStringLiteral("%1 the quick brown fox").arg(i));
    // Far more text than fits, so there are lines below the edited one whose repainting would show
    // up. Lines count from 0, so the fifth begins with "4", and its end is the length of the first
    // five joined by four line breaks.
    auto panel = open(makeModel(lines.join(u'\n')));
    ChecklistTextView* editor = panel->textView();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // The caret at the end of the fifth line.
    editor->setSelection({ int(lines.mid(0, 5).join(u'\n').size()), 0 });
    // Adds up every painted area in the window's coordinates. It watches the paint events of the
    // child widgets, so the widgets under and over the editor count as well.
    class PaintRecorder final : public QObject {
    public:
        explicit PaintRecorder(QWidget& window) : m_window(window) { }
        QRegion painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                auto* widget = static_cast<QWidget*>(watched);
                const QRegion region = static_cast<QPaintEvent*>(event)->region();
                // Each widget reports its region from its own corner; shifting it to the window's
                // makes the areas of different widgets add up to one region.
                painted += region.translated(widget->mapTo(&m_window, QPoint()));
            }
            // False lets the event go on to the widget, which still has to paint.
            return false;
        }

    private:
        QWidget& m_window;
    } recorder(*panel);
    for (QWidget* widget : panel->findChildren<QWidget*>())
        widget->installEventFilter(&recorder);
    // Paints until none has come for `quietMs`. Before the key it waits
    // longer: on a loaded machine the window's first paints come late.
    const auto settlePaints = [&](int quietMs) {
        QRegion seen;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // Only growth of the region restarts the wait. A caret blinking in a place already
            // painted adds nothing, so it cannot keep the loop going for ever.
            if (recorder.painted != seen) {
                seen = recorder.painted;
                quiet.start();
            }
        }
    };
    settlePaints(500);
    // Forgets the paints of opening and focusing, so that what follows belongs to the key alone.
    recorder.painted = QRegion();

    QTest::keyClick(editor, Qt::Key_X);
    settlePaints(100);
    ASSERT_TRUE(panel->model().content().text().contains(u"4 the quick brown foxx\n"_qs));
    const QRect caret(editor->viewport()->mapTo(panel.get(), editor->cursorRect().topLeft()),
        editor->cursorRect().size());
    // One rectangle around everything painted: a single stray repaint far below the line would
    // stretch it and break the height limit.
    const QRect bounds = recorder.painted.boundingRect();
    EXPECT_FALSE(recorder.painted.isEmpty());
    EXPECT_TRUE(bounds.intersects(caret));
    // The edited line, with a few pixels of the caret's and line's edges.
    EXPECT_LE(bounds.height(), 2 * caret.height()) << bounds.top() << ".." << bounds.bottom();
}

// While the page bar shows, no text lies under it: the text ends above the
// bar, and the caret's line stays in sight there, also when the bar comes
// with the pointer and while typing on the last line.
TEST(NoteViewPageBar, CaretLineStaysAboveTheBar)
{
    QStringList welcome;
    for (int i = 0; i < 6; ++i)
        welcome.append(
            QStringLiteral("\u25CB Drag me anywhere \u2014 I float over fullscreen apps"));
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    // The two cases reach the bar by different ways: a note of two pages shows it without the
    // pointer, a note of one page only while the pointer is inside.
    struct Case {
        const char* name;
        QString text;
        QSize size;
        int pages;
        QString title;
        bool pointerInside;
    };
    const Case cases[] = {
        { "two pages, like the welcome note", welcome.join(u'\n'), { 300, 260 }, 2,
            QStringLiteral("Welcome"), false },
        { "one page, pointer over it", lines.join(u'\n'), { 360, 200 }, 1, QString(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        auto model = makeModel(c.text);
        model->setCustomTitle(c.title);
        // The model starts with one page, so the loop adds one fewer than the case asks for.
        for (int page = 1; page < c.pages; ++page)
            model->addPage(QStringLiteral("more"));
        NoteView view(*model, QSizeF(16, 15), clock);
        view.resize(c.size);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        settle();
        ChecklistTextView& text = *view.textView()->textView();
        text.setFocus();
        // The caret on the last line before the bar shows, then typing there.
        text.setSelection({ int(c.text.size()), 0 });
        // The bar comes after the caret is already on the last line, so the view has to shorten
        // the text and scroll to keep the caret in sight.
        view.setPointerInside(c.pointerInside);
        settle();
        QTest::keyClicks(&text, QStringLiteral(" typed"));
        settle();

        ASSERT_NE(view.pageCurl(), nullptr);
        const PageBarWidget* bar = view.pageCurl()->pageBar();
        ASSERT_TRUE(shown(bar));
        const QRect barRect(bar->mapTo(&view, QPoint(0, 0)), bar->size());
        // Everything is measured in the view's coordinates, because the bar and the text lie in
        // different parents.
        const QRect textArea(text.viewport()->mapTo(&view, QPoint(0, 0)), text.viewport()->size());
        const QRect caret = text.cursorRect().translated(textArea.topLeft());
        // The caret's line across the full text width: the caret alone could stand clear of the
        // bar while the words beside it lie underneath.
        const QRect caretLine(textArea.left(), caret.top(), textArea.width(), caret.height());
        EXPECT_FALSE(textArea.intersects(barRect));
        EXPECT_FALSE(caretLine.intersects(barRect));
        EXPECT_TRUE(textArea.contains(caret));

        // Without the bar the text has the room again.
        view.setPointerInside(false);
        settle();
        // The inset goes only with the bar. One page loses both when the pointer leaves; two pages
        // keep the bar and so the inset.
        EXPECT_EQ(text.bottomInset() == 0, c.pages == 1);
    }
}
