/*
 * Checks statistics kept over all values, over a window of the latest values, and for the rate of
 * events. Values enter one at a time through AddValue. The tests cover how count, sums and
 * extremes behave as values leave the window, after Reset, and for input such as NaN or a window
 * of zero.
 */
#include "foundation/Statistics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
constexpr double LARGEST = std::numeric_limits<double>::max();

template <typename Statistics> void AddAll(Statistics& statistics, std::initializer_list<double> values)
{
    for (double value : values)
    {
        statistics.AddValue(value);
    }
}

TEST(RollingStatistics, SummarisesEveryValueAdded)
{
    Zoan::RollingStatistics statistics;
    // The squared distances from the mean of 5 add up to 32, and 32 / 8 = 4 has the root 2. The
    // divisor is the full count, not the count less one.
    AddAll(statistics, {2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_EQ(statistics.Count(), 8u);
    EXPECT_EQ(statistics.Sum(), 40);
    EXPECT_EQ(statistics.Mean(), 5);
    EXPECT_EQ(statistics.StandardDeviation(), 2);
    EXPECT_EQ(statistics.Min(), 2);
    EXPECT_EQ(statistics.Max(), 9);

    statistics.Reset();
    EXPECT_EQ(statistics.Count(), 0u);
    EXPECT_TRUE(std::isnan(statistics.Mean()));
    // With no values, the minimum is the largest double and the maximum its negative, so the next
    // value replaces both.
    EXPECT_EQ(statistics.Min(), LARGEST);
    EXPECT_EQ(statistics.Max(), -LARGEST);

    statistics.AddValue(-3.5);
    EXPECT_EQ(statistics.StandardDeviation(), 0);
    EXPECT_EQ(statistics.Min(), -3.5);
    EXPECT_EQ(statistics.Max(), -3.5);
}

TEST(RollingStatistics, DeviationOfIdenticalValuesIsZeroNotNan)
{
    // 0.1 squared and summed rounds so that the variance comes out just below zero.
    Zoan::RollingStatistics rolling;
    Zoan::WindowedRollingStatistics windowed(3);
    for (int i = 0; i < 3; ++i)
    {
        rolling.AddValue(0.1);
        windowed.AddValue(0.1);
    }
    EXPECT_EQ(rolling.StandardDeviation(), 0);
    EXPECT_EQ(windowed.StandardDeviation(), 0);
}

TEST(RollingStatistics, NanSpoilsTheSumsButNeverTheExtremes)
{
    Zoan::RollingStatistics rolling;
    AddAll(rolling, {1, std::nan(""), 3});
    EXPECT_TRUE(std::isnan(rolling.Mean()));
    EXPECT_TRUE(std::isnan(rolling.StandardDeviation()));
    // NaN compares false with every number, so it cannot displace an extreme, although it stays in
    // the sum for good.
    EXPECT_EQ(rolling.Min(), 1);
    EXPECT_EQ(rolling.Max(), 3);
}

TEST(WindowedRollingStatistics, SummarisesOnlyTheValuesInTheWindow)
{
    Zoan::WindowedRollingStatistics window(3);
    // The fourth value pushes out the 5 and leaves 1, 3 and 4. The variance is 26 / 3 - (8 / 3)^2
    // = 14 / 9.
    AddAll(window, {5, 1, 3, 4});
    EXPECT_EQ(window.Count(), 3u);
    EXPECT_DOUBLE_EQ(window.Sum(), 8);
    EXPECT_DOUBLE_EQ(window.Mean(), 8.0 / 3.0);
    EXPECT_DOUBLE_EQ(window.StandardDeviation(), std::sqrt(14.0 / 9.0));
    EXPECT_EQ(window.Min(), 1);
    EXPECT_EQ(window.Max(), 4);

    window.Reset();
    EXPECT_EQ(window.Count(), 0u);
    EXPECT_EQ(window.Sum(), 0);
    EXPECT_EQ(window.Min(), LARGEST);
    EXPECT_EQ(window.Max(), -LARGEST);
    // Reset keeps the window size: after four values, the 2 has left and 6 is the smallest.
    AddAll(window, {2, 6, 7, 8});
    EXPECT_EQ(window.Count(), 3u);
    EXPECT_EQ(window.Min(), 6);
}

TEST(WindowedRollingStatistics, StaleExtremesStayMarkedUntilRead)
{
    Zoan::WindowedRollingStatistics window(3);
    // The 1 leaves when 4 arrives and the 5 when 6 arrives, with no read in between. Adding 6 must
    // not hide that the minimum still has to be found again among 3, 4 and 6.
    AddAll(window, {1, 5, 3, 4, 6});
    EXPECT_EQ(window.Min(), 3);
    EXPECT_EQ(window.Max(), 6);
}

TEST(WindowedRollingStatistics, WindowOfZeroHoldsNothingButSumsEverything)
{
    Zoan::WindowedRollingStatistics window(0);
    AddAll(window, {4, -2});
    EXPECT_EQ(window.Count(), 0u);
    // Nothing is held that could be subtracted later, so the sum runs on to 4 - 2 = 2 while the
    // count stays 0.
    EXPECT_EQ(window.Sum(), 2);
    EXPECT_EQ(window.StandardDeviation(), 0);
    EXPECT_EQ(window.Min(), -2);
    EXPECT_EQ(window.Max(), 4);
}

TEST(WindowedFrequencyStatistics, MeasuresTheRateOfEvents)
{
    const Zoan::WindowedFrequencyStatistics idle(30);
    // Without events there is no rate, and the answer is NaN rather than 0.
    EXPECT_TRUE(std::isnan(idle.MeanHz()));

    // Sleeping lasts at least as long as asked, so the rate can only come out lower than 50 Hz.
    Zoan::WindowedFrequencyStatistics meter(30);
    for (int i = 0; i < 3; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        meter.AddValue();
    }
    // A busy machine can stretch a sleep by any amount, so the lower limit is only that the rate
    // is positive.
    EXPECT_GT(meter.MeanHz(), 0);
    EXPECT_LE(meter.MeanHz(), 50);
}
} // namespace
