#include "app/LaunchSlice.h"

#include <gtest/gtest.h>

namespace {

TEST(LaunchSliceTest, ATurnOpensAtLeastOneNoteAndStopsAtItsBudgetOrItsCount)
{
    struct Case {
        qsizetype opened;
        qint64 elapsedMs;
        bool continues;
    };
    const LaunchSlice slice { .maxNotes = 50, .budgetMs = 8 };
    const Case cases[] = {
        { 0, 0, true }, { 0, 500, true }, // a slow start still opens one
        { 1, 500, false }, // one window that waited on the server ends the turn
        { 1, 7, true }, { 20, 7, true }, { 20, 8, false }, // the budget is spent
        { 49, 0, true }, { 50, 0, false }, // the count is reached however fast
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.opened << " opened in " << c.elapsedMs << " ms");
        EXPECT_EQ(slice.continues(c.opened, c.elapsedMs), c.continues);
    }
}

} // namespace
