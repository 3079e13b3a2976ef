#pragma once

#include "foundation/CircularBuffer.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zoan
{

namespace StatisticsDetail
{
inline constexpr double MIN_START = std::numeric_limits<double>::max();
inline constexpr double MAX_START = -std::numeric_limits<double>::max();

// The population deviation of n values from their sum and sum of squares; 0 for fewer than two values.
inline double PopulationStandardDeviation(double sum, double sumSquares, std::uint64_t n)
{
    if (n < 2)
    {
        return 0.0;
    }
    const double count = static_cast<double>(n);
    const double variance = (sumSquares - sum * sum / count) / count;
    // Rounding can leave identical values a tiny negative variance; a NaN from NaN values still passes through.
    return std::sqrt(variance < 0.0 ? 0.0 : variance);
}

// Folds value into the extremes; a NaN never becomes either.
inline void FoldMinMax(double value, double& min, double& max)
{
    if (value < min)
    {
        min = value;
    }
    if (value > max)
    {
        max = value;
    }
}
} // namespace StatisticsDetail

// Count, sum, extremes and deviation of every value added since the last reset.
class RollingStatistics
{
public:
    // Counts value into the sums and the extremes.
    void AddValue(const double& value)
    {
        ++count_;
        sum_ += value;
        sumSquares_ += value * value;
        StatisticsDetail::FoldMinMax(value, min_, max_);
    }

    // The population standard deviation; 0 for fewer than two values.
    double StandardDeviation() const
    {
        return StatisticsDetail::PopulationStandardDeviation(sum_, sumSquares_, count_);
    }

    // Forgets every value.
    void Reset() { *this = RollingStatistics(); }

    // The number of values added.
    std::uint64_t Count() const { return count_; }
    // Their sum.
    double Sum() const { return sum_; }
    // Their mean; NaN when there are none.
    double Mean() const { return sum_ / static_cast<double>(count_); }
    // The smallest value, or the largest finite double when there are none.
    double Min() const { return min_; }
    // The largest value, or minus the largest finite double when there are none.
    double Max() const { return max_; }

private:
    std::uint64_t count_ = 0;
    double sum_ = 0.0;
    double sumSquares_ = 0.0;
    double min_ = StatisticsDetail::MIN_START;
    double max_ = StatisticsDetail::MAX_START;
};

// The same statistics over the last N values. The sums run incrementally, so rounding error accumulates over the
// object's life; the extremes are rescanned only when read after a value that held one has left the window.
class WindowedRollingStatistics
{
public:
    // An empty window of size values.
    explicit WindowedRollingStatistics(std::uint64_t size) : values_(size) {}

    // Adds value, dropping the oldest once the window is full. A window of 0 holds nothing but its sums and
    // extremes still take in every value.
    void AddValue(double value)
    {
        sum_ += value;
        sumSquares_ += value * value;
        StatisticsDetail::FoldMinMax(value, min_, max_);
        if (values_.Size() == values_.Capacity())
        {
            const double old = values_.Capacity() == 0 ? 0.0 : values_.At(0);
            sum_ -= old;
            sumSquares_ -= old * old;
            if (value != old && (old == min_ || old == max_))
            {
                minMaxStale_ = true;
            }
        }
        values_.PushBack(value);
    }

    // The population standard deviation of the values held; 0 for fewer than two.
    double StandardDeviation() const
    {
        return StatisticsDetail::PopulationStandardDeviation(sum_, sumSquares_, values_.Size());
    }

    // The smallest value held, or the largest finite double when there is none.
    double Min()
    {
        if (minMaxStale_)
        {
            UpdateMinMax();
        }
        return min_;
    }

    // The largest value held, or minus the largest finite double when there is none.
    double Max()
    {
        if (minMaxStale_)
        {
            UpdateMinMax();
        }
        return max_;
    }

    // Recomputes the extremes from the values held.
    void UpdateMinMax()
    {
        min_ = StatisticsDetail::MIN_START;
        max_ = StatisticsDetail::MAX_START;
        minMaxStale_ = false;
        values_.ForEach([this](double value) { StatisticsDetail::FoldMinMax(value, min_, max_); });
    }

    // Forgets every value; the window size stays.
    void Reset()
    {
        values_.Clear();
        sum_ = 0.0;
        sumSquares_ = 0.0;
        min_ = StatisticsDetail::MIN_START;
        max_ = StatisticsDetail::MAX_START;
        minMaxStale_ = false;
    }

    // The number of values held.
    std::uint64_t Count() const { return values_.Size(); }
    // Their sum.
    double Sum() const { return sum_; }
    // Their mean; NaN when the window is empty.
    double Mean() const { return sum_ / static_cast<double>(values_.Size()); }

private:
    CircularBuffer<double> values_;
    double sum_ = 0.0;
    double sumSquares_ = 0.0;
    double min_ = StatisticsDetail::MIN_START;
    double max_ = StatisticsDetail::MAX_START;
    bool minMaxStale_ = false;
};

// The rate of events over the last N intervals between them, the first timed from construction.
class WindowedFrequencyStatistics
{
public:
    // Starts timing now, keeping size intervals.
    explicit WindowedFrequencyStatistics(std::uint64_t size) : previous_(Clock::now()), intervals_(size) {}

    // Records one event: the seconds since the previous one (or construction).
    void AddValue()
    {
        const Clock::time_point now = Clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - previous_);
        intervals_.AddValue(static_cast<double>(elapsed.count()) / 1e9);
        previous_ = now;
    }

    // Events per second, the reciprocal of the mean interval; NaN before the first event.
    double MeanHz() const { return 1.0 / (intervals_.Sum() / static_cast<double>(intervals_.Count())); }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point previous_;
    WindowedRollingStatistics intervals_;
};

} // namespace Zoan
