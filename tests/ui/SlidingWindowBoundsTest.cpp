#include "ui/SlidingWindowBounds.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <utility>

namespace
{
// Long monotonic runs keep every point a candidate, so the queues grow and wrap many times over.
TEST(SlidingWindowBounds, MatchesTheHeldPointsThroughLongMonotonicRunsAndResizes)
{
    SlidingWindowBounds bounds(100);
    std::deque<std::pair<double, double>> held;
    std::size_t window = 100;
    for (int step = 0; step < 3000; ++step)
    {
        if (step == 1000 || step == 2000)
        {
            window = step == 1000 ? 37 : 250;
            bounds.Resize(window);
            while (held.size() > window)
            {
                held.pop_front();
            }
        }
        // Rising x and falling y, turning every 400 points, and a NaN now and then.
        const double run = (step / 400) % 2 == 0 ? step % 400 : 400 - step % 400;
        const double x = step % 97 == 0 ? std::numeric_limits<double>::quiet_NaN() : run;
        bounds.Push(x, -run);
        held.emplace_back(x, -run);
        if (held.size() > window)
        {
            held.pop_front();
        }
        GraphBounds expected;
        for (const auto& [heldX, heldY] : held)
        {
            expected.Widen(heldX, heldY);
        }
        const GraphBounds actual = bounds.Current();
        ASSERT_TRUE(bounds.IsValid()) << step;
        ASSERT_EQ(bounds.Size(), held.size()) << step;
        ASSERT_EQ(actual.xMin, expected.xMin) << step;
        ASSERT_EQ(actual.xMax, expected.xMax) << step;
        ASSERT_EQ(actual.yMin, expected.yMin) << step;
        ASSERT_EQ(actual.yMax, expected.yMax) << step;
    }
    bounds.Clear();
    EXPECT_TRUE(bounds.Current().IsEmpty());
    EXPECT_EQ(bounds.Size(), 0u);
}
} // namespace
