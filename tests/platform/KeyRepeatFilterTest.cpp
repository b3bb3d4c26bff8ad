#include "platform/KeyRepeatFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Event {
    bool press;
    quint32 key;
    quint32 time;
};

std::vector<bool> run(const std::vector<Event>& events)
{
    KeyRepeatFilter filter;
    std::vector<bool> fired;
    for (const Event& e : events) {
        if (e.press)
            fired.push_back(filter.press(e.key, e.time));
        else
            filter.release(e.key, e.time);
    }
    return fired;
}

TEST(KeyRepeatFilterTest, OnePhysicalPressGivesOneAction)
{
    // Held key, detectable auto-repeat: presses without releases.
    EXPECT_EQ(run({ { true, 57, 10 }, { true, 57, 40 }, { true, 57, 70 }, { false, 57, 90 } }),
        (std::vector<bool> { true, false, false }));
    // Held key, classic auto-repeat: release/press pairs with one time.
    EXPECT_EQ(run({ { true, 57, 10 }, { false, 57, 40 }, { true, 57, 40 }, { false, 57, 70 },
                  { true, 57, 70 }, { false, 57, 95 } }),
        (std::vector<bool> { true, false, false }));
    // Two real presses.
    EXPECT_EQ(run({ { true, 57, 10 }, { false, 57, 40 }, { true, 57, 300 }, { false, 57, 350 } }),
        (std::vector<bool> { true, true }));
    // Another key pressed while the first is held.
    EXPECT_EQ(run({ { true, 57, 10 }, { true, 43, 20 }, { false, 43, 30 }, { false, 57, 40 } }),
        (std::vector<bool> { true, true }));
}

} // namespace
