#include "note_window/OnceCallback.h"

#include <gtest/gtest.h>

namespace {

TEST(OnceCallbackTest, RunsOnceWhateverPathCallsIt)
{
    int closes = 0;
    OnceCallback onClose([&] { ++closes; });
    EXPECT_FALSE(onClose.hasRun());
    // The peel-away closes the panel, then the delete sheet it had open ends
    // and closes it again.
    EXPECT_TRUE(onClose());
    EXPECT_FALSE(onClose());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(onClose.hasRun());
}

TEST(OnceCallbackTest, ReentrantCallDoesNotRunAgain)
{
    int runs = 0;
    OnceCallback once;
    once = OnceCallback([&] {
        ++runs;
        EXPECT_FALSE(once());
    });
    EXPECT_TRUE(once());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(OnceCallback()());
}

} // namespace
