/*
 * Checks where the grid and the stack put notes, first as plain rectangle arithmetic and then
 * through the shell with fake windows. Frames are y-up: y is the lower edge, so a note at the top
 * of the screen has the largest y. The shell tests open windows at known places, switch the
 * layout, and compare both the window frames and the free frames kept in the settings.
 */
#include "app/LayoutFrames.h"
#include "app/NoteLayouts.h"

#include "ShellFakes.h"
#include "notes/LinkedApp.h"

#include <gtest/gtest.h>

namespace {

// Each column takes 276 points, a 260 wide note and a gap of 16, so (1440 - 32) / 276 gives 5. The
// first row lies at 875 - 24 - 240 = 611. The sixth note starts the second row, 240 + 16 lower, at
// 355.
TEST(LayoutFramesTest, GridOfSevenOnA1440By875VisibleFrame)
{
    const QRectF v(0, 0, 1440, 875);
    EXPECT_EQ(LayoutFrames::gridColumns(v), 5);
    const QList<QRectF> frames = LayoutFrames::grid(v, QList<bool>(7, false));
    ASSERT_EQ(frames.size(), 7);
    EXPECT_EQ(frames[0], QRectF(24, 611, 260, 240));
    EXPECT_EQ(frames[1], QRectF(300, 611, 260, 240));
    EXPECT_EQ(frames[5], QRectF(24, 355, 260, 240));
}

TEST(LayoutFramesTest, GridEdges)
{
    struct Case {
        const char* name;
        QRectF visible;
        int notes;
        int columns;
        double rowHeight;
    };
    // Row height is 240 where there is room and shrinks no further than 120.
    const Case cases[] = {
        // (200 - 32) / 276 < 1: still one column.
        { "too narrow for one column", { 0, 0, 200, 900 }, 3, 1, 240 },
        // 30 rows of 30 would not fit: rows keep 120 and run below.
        { "more rows than fit", { 0, 0, 400, 900 }, 30, 1, 120 },
        { "one note", { 0, 0, 1440, 900 }, 1, 5, 240 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayoutFrames::gridColumns(c.visible), c.columns);
        const QList<QRectF> frames = LayoutFrames::grid(c.visible, QList<bool>(c.notes, false));
        EXPECT_DOUBLE_EQ(frames.first().height(), c.rowHeight);
        EXPECT_DOUBLE_EQ(frames.first().x(), 24);
        // The last row: nothing clamped, it may lie below the frame.
        const int lastRow = (c.notes - 1) / c.columns;
        // With 30 notes in one column the last row is 29, so its y is 900 - 24 - 29 * 136 - 120 =
        // -3188, far below the screen.
        EXPECT_DOUBLE_EQ(frames.last().y(), 900 - 24 - lastRow * (c.rowHeight + 16) - c.rowHeight);
    }
}

TEST(LayoutFramesTest, CollapsedNoteSitsAtTheTopOfItsCell)
{
    const QList<QRectF> frames
        = LayoutFrames::grid(QRectF(0, 0, 1440, 875), { false, true, false });
    // A collapsed note keeps the column width but is only 30 high.
    EXPECT_EQ(frames[1].size(), QSizeF(260, 30));
    // QRectF::bottom() is y plus height, which is the upper edge here. Both notes end at 851, so
    // the collapsed one has its y at 821 rather than 611.
    EXPECT_DOUBLE_EQ(frames[1].bottom(), frames[0].bottom()); // top edge, y-up
}

// Each note sits 28 points left of and below the one before it. The thirteenth starts over at the
// first place, which keeps a long stack from walking off the screen.
TEST(LayoutFramesTest, StackRepeatsAfterTwelve)
{
    const QRectF v(0, 0, 1440, 900);
    const QList<QRectF> frames = LayoutFrames::stack(v, QList<QSizeF>(13, QSizeF(260, 220)));
    EXPECT_EQ(frames[0], QRectF(1440 - 260 - 32, 900 - 220 - 32, 260, 220));
    EXPECT_EQ(frames[1], frames[0].translated(-28, -28));
    EXPECT_EQ(frames[12], frames[0]);
}

// Each test gets a new shell holding no notes but those it opens.
class NoteLayoutsTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override { app = makeDelegate(); }
    FakeNoteWindow* open(const QRectF& frame)
    {
        auto model = std::make_unique<NoteModel>(QUuid::createUuid(), NoteModel::emptyPage(), 0,
            QString(), frame, false, std::nullopt, true);
        app->notes().openPanel(std::move(model), false);
        // Relies on openPanel() adding the new window at the end of the panel list.
        return fake(app->notes().panels().last());
    }
    std::unique_ptr<AppDelegate> app;
};

TEST_F(NoteLayoutsTest, FreeGridStackFreePutsEveryNoteBack)
{
    // The three sizes differ, so going back to free must restore the size as well as the position.
    const QList<QRectF> places
        = { { 100, 100, 260, 220 }, { 400, 300, 300, 200 }, { 700, 50, 200, 150 } };
    QList<FakeNoteWindow*> windows;
    for (const QRectF& place : places)
        windows.append(open(place));
    app->setLayout(NoteLayout::Grid);
    // The second note takes the second column, at 24 + 276 = 300.
    EXPECT_EQ(windows[1]->frame(), QRectF(300, 900 - 24 - 240, 260, 240));
    EXPECT_EQ(app->settings().layout(), NoteLayout::Grid);
    // The count is taken after the grid, so the check below sees just what the stack does: it
    // brings the last note to the front once.
    const int frontBefore = windows[2]->orderedFront;
    app->setLayout(NoteLayout::Stack);
    // The stack keeps the sizes the grid gave.
    EXPECT_EQ(windows[0]->frame(), QRectF(1440 - 260 - 32, 900 - 240 - 32, 260, 240));
    EXPECT_EQ(windows[2]->orderedFront, frontBefore + 1);
    app->setLayout(NoteLayout::Free);
    for (qsizetype i = 0; i < places.size(); ++i)
        EXPECT_EQ(windows[i]->frame(), places[i]);
    EXPECT_EQ(app->layout(), NoteLayout::Free);
    // The remembered frames are saved and read back alike.
    EXPECT_EQ(app->settings().freeFrames().size(), 3);
    // Free frames are stored by note id, so they do not depend on the order of the windows.
    EXPECT_EQ(app->settings().freeFrames().value(windows[1]->model().id()), places[1]);
}

TEST_F(NoteLayoutsTest, ChoosingTheGridAgainArrangesANoteMadeSince)
{
    open({ 100, 100, 260, 220 });
    app->setLayout(NoteLayout::Grid);
    FakeNoteWindow* later = open({ 500, 500, 260, 220 });
    // A note opened while the grid is on keeps the frame it was given until a layout is chosen
    // again.
    EXPECT_EQ(later->frame(), QRectF(500, 500, 260, 220));
    app->setLayout(NoteLayout::Grid);
    EXPECT_EQ(later->frame(), QRectF(300, 900 - 24 - 240, 260, 240));
    // Back to free: the note made in the grid has no free frame and stays.
    app->setLayout(NoteLayout::Free);
    EXPECT_EQ(later->frame(), QRectF(300, 900 - 24 - 240, 260, 240));
}

TEST_F(NoteLayoutsTest, FreeOnFreeDoesNothingAndLayoutShowsHiddenNotes)
{
    FakeNoteWindow* w = open({ 100, 100, 260, 220 });
    app->setLayout(NoteLayout::Free);
    EXPECT_EQ(w->frame(), QRectF(100, 100, 260, 220));
    // Choosing free while already free must not record frames either.
    EXPECT_TRUE(app->settings().freeFrames().isEmpty());
    app->watching().hideAllNotes();
    // Choosing a layout also ends the hidden state, otherwise it would arrange notes nobody can
    // see.
    app->setLayout(NoteLayout::Grid);
    EXPECT_FALSE(app->notesHidden());
    EXPECT_TRUE(w->isShown());
}

// The note menu reaches the shell through what the note window was lent.
TEST_F(NoteLayoutsTest, TheNoteMenuArrangesTheNotesAndFollowsTheFrontApplication)
{
    FakeNoteWindow* w = open({ 100, 100, 260, 220 });
    ASSERT_NE(w->menu, nullptr);
    EXPECT_EQ(w->menu->currentLayout(), int(NoteLayout::Free));
    w->menu->setLayout(int(NoteLayout::Grid));
    EXPECT_EQ(app->layout(), NoteLayout::Grid);
    EXPECT_EQ(w->menu->currentLayout(), int(NoteLayout::Grid));
    EXPECT_EQ(w->frame(), QRectF(24, 900 - 24 - 240, 260, 240));

    // Bound to an application not in front: the note leaves the screen.
    w->model().setLinkedApp(LinkedApp { u"org.example.Editor"_qs, u"Editor"_qs });
    // Setting the linked application does not hide the note by itself; the visibility update does
    // that.
    ASSERT_TRUE(w->isShown());
    w->menu->updateLinkedAppVisibility();
    EXPECT_FALSE(w->isShown());
}

} // namespace
