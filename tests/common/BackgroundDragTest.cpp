#include "common/BackgroundDrag.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One event in the life of a press: where the pointer is and whether the
// button is held, and where the window is to go (nothing: it stays).
struct Step {
    enum Kind { Press, Move, Release } kind;
    QPoint pointer;
    bool buttonDown = true;
    std::optional<QPoint> expected = std::nullopt;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

constexpr int kDistance = 10;
// The window's top left corner at every press.
const QPoint window(300, 200);

class BackgroundDragTest : public ::testing::TestWithParam<Case> { };

TEST_P(BackgroundDragTest, WindowGoesWhereThePointerWentSinceThePress)
{
    BackgroundDrag drag(kDistance);
    int index = 0;
    for (const Step& step : GetParam().steps) {
        std::optional<QPoint> moved;
        switch (step.kind) {
        case Step::Press: drag.press(step.pointer, window); break;
        case Step::Move: moved = drag.pointerMoved(step.pointer, step.buttonDown); break;
        case Step::Release: moved = drag.released(step.pointer); break;
        }
        EXPECT_EQ(moved, step.expected) << "step " << index;
        ++index;
    }
    EXPECT_FALSE(drag.isPressed());
    EXPECT_FALSE(drag.isMoving());
}

using S = Step;
const QPoint p(50, 60);

INSTANTIATE_TEST_SUITE_P(Events, BackgroundDragTest,
    ::testing::Values(
        // A tap (press and release at once) moves nothing, nor does the
        // pointer moving on afterwards with no button held.
        Case { "tap",
            { { S::Press, p }, { S::Release, p }, { S::Move, p + QPoint(40, 40), false },
                { S::Move, p + QPoint(80, 0), true } } },
        // Under the drag distance it is a click, jitter and all.
        Case { "jitter",
            { { S::Press, p }, { S::Move, p + QPoint(4, 5) }, { S::Move, p + QPoint(-3, 2) },
                { S::Release, p + QPoint(5, 4) } } },
        // Past the distance the window follows each position in full, from
        // the press, in coarse steps, fine ones and back.
        Case { "coarse and fine",
            { { S::Press, p }, { S::Move, p + QPoint(30, 0), true, window + QPoint(30, 0) },
                { S::Move, p + QPoint(60, 0), true, window + QPoint(60, 0) },
                { S::Move, p + QPoint(65, 5), true, window + QPoint(65, 5) },
                { S::Move, p + QPoint(2, 1), true, window + QPoint(2, 1) },
                { S::Release, p + QPoint(70, -20), true, window + QPoint(70, -20) } } },
        // Every motion merged away: the release alone says where it went.
        Case { "release only",
            { { S::Press, p },
                { S::Release, p + QPoint(90, 30), true, window + QPoint(90, 30) } } },
        // The release went to another window: the next motion without the
        // button ends the move, and nothing moves until the next press.
        Case { "release lost",
            { { S::Press, p }, { S::Move, p + QPoint(20, 0), true, window + QPoint(20, 0) },
                { S::Move, p + QPoint(40, 0), false }, { S::Move, p + QPoint(60, 0), true },
                { S::Release, p + QPoint(80, 0) } } },
        // A press with the last one never released starts afresh.
        Case { "second press",
            { { S::Press, p }, { S::Move, p + QPoint(20, 0), true, window + QPoint(20, 0) },
                { S::Press, p + QPoint(100, 100) }, { S::Move, p + QPoint(105, 100) },
                { S::Move, p + QPoint(130, 100), true, window + QPoint(30, 0) },
                { S::Release, p + QPoint(130, 100), true, window + QPoint(30, 0) } } },
        // A release or motion with no press first is none of ours.
        Case { "no press", { { S::Move, p + QPoint(50, 0) }, { S::Release, p + QPoint(60, 0) } } }),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name = param.param.name;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

} // namespace
