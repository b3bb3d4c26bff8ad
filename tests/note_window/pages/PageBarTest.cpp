/*
 * Checks as a table what PageBar::make derives from a zero-based page index, a page count and two
 * flags, one for the pointer being inside and one for a running turn. A row holds the inputs and
 * the look expected from them, and the loop compares the result field by field under a trace that
 * names the row.
 */
#include "note_window/pages/PageBar.h"

#include <gtest/gtest.h>

namespace {

TEST(PageBarTest, ShowsWhatTheNoteHas)
{
    struct Case {
        const char* name;
        int index;
        int count;
        bool inside;
        bool turning;
        // Hiding the bar doesn't blank its other fields: the row with a running turn expects
        // visible false, yet delete and previous still shown.
        bool visible;
        bool deletes;
        bool previous;
        bool previousEnabled;
        QString counter;
        PageBar::NextIcon next;
    };
    using Icon = PageBar::NextIcon;
    const Case cases[] = {
        { "one page, pointer away", 0, 1, false, false, false, false, false, false, "1 / 1",
            Icon::Plus },
        { "one page, pointer over", 0, 1, true, false, true, false, false, false, "1 / 1",
            Icon::Plus },
        { "first of three", 0, 3, false, false, true, false, true, false, "1 / 3",
            Icon::ChevronRight },
        { "middle of three, pointer over", 1, 3, true, false, true, true, true, true, "2 / 3",
            Icon::ChevronRight },
        { "last of three", 2, 3, true, false, true, true, true, true, "3 / 3", Icon::Plus },
        { "hidden during a turn", 1, 3, true, true, false, true, true, true, "2 / 3",
            Icon::ChevronRight },
        { "large numbers", 1233, 5000, false, false, true, false, true, true, "1234 / 5000",
            Icon::ChevronRight },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageBar bar = PageBar::make(c.index, c.count, c.inside, c.turning);
        EXPECT_EQ(bar.visible, c.visible);
        EXPECT_EQ(bar.showsDelete, c.deletes);
        EXPECT_EQ(bar.showsPrevious, c.previous);
        EXPECT_EQ(bar.previousEnabled, c.previousEnabled);
        // The 0.35 goes with a disabled previous button even where that button isn't shown, as
        // with one page.
        EXPECT_EQ(bar.previousOpacity, c.previousEnabled ? 1.0 : 0.35);
        EXPECT_EQ(bar.counter, c.counter);
        EXPECT_EQ(bar.nextIcon, c.next);
        EXPECT_EQ(bar.nextToolTip, c.next == Icon::Plus ? u"New page" : u"Next page");
        // The pointer alone decides this, so it is 0.7 during a turn too.
        EXPECT_EQ(bar.rowOpacity, c.inside ? 0.7 : 0.5);
    }
}

} // namespace
