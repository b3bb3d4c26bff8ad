/*
 * Checks which title a note shows: the custom one, else the lock text, else the automatic one.
 */
#include "app/NoteSummary.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteSummaryTest, TitleChoosesCustomThenLockThenAutomatic)
{
    struct Case {
        QString custom;
        bool locked;
        QString expected;
    };
    // Spaces and tabs are trimmed before the test for emptiness, so a blank custom title falls
    // through to the next choice.
    const Case cases[] = {
        { u"  Groceries\t"_qs, false, u"Groceries"_qs },
        { u"  Groceries\t"_qs, true, u"Groceries"_qs }, // a custom title shows even when locked
        { u"   "_qs, true, u"Locked Note"_qs }, { u""_qs, false, u"first line"_qs },
        { u" \t "_qs, false, u"first line"_qs },
        { u"\nTitle\n"_qs, false, u"\nTitle\n"_qs }, // line breaks are not trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(summaryTitle(c.custom, c.locked, u"first line"_qs), c.expected);
}

} // namespace
