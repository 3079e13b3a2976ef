#pragma once

#include "foundation/RangeConverter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// The extremes of a set of points on both axes. A pair is empty while its minimum exceeds its maximum; the
// empty state is minimum = the largest finite double and maximum = its negative. Points with a non-finite
// coordinate never widen the bounds, so a NaN can neither become an extreme nor make a pair look empty.
struct GraphBounds
{
    static constexpr double EMPTY_MIN = std::numeric_limits<double>::max();
    static constexpr double EMPTY_MAX = -std::numeric_limits<double>::max();

    double xMin = EMPTY_MIN;
    double xMax = EMPTY_MAX;
    double yMin = EMPTY_MIN;
    double yMax = EMPTY_MAX;

    // True while no point has widened the bounds.
    bool IsEmpty() const { return !(xMin <= xMax); }

    // An empty pair takes the point on both ends; otherwise each end takes a strictly further value, so among
    // equal extremes the first one seen stays. Ignores points with a non-finite coordinate.
    void Widen(double x, double y)
    {
        if (std::isfinite(x) && std::isfinite(y))
        {
            WidenAxis(xMin, xMax, x, x);
            WidenAxis(yMin, yMax, y, y);
        }
    }

    // As widening by every point that other was widened by, in the same order; an empty other changes nothing.
    void Widen(const GraphBounds& other)
    {
        if (!other.IsEmpty())
        {
            WidenAxis(xMin, xMax, other.xMin, other.xMax);
            WidenAxis(yMin, yMax, other.yMin, other.yMax);
        }
    }

    // The x range an axis shows: each end its override when one is given, else its bound, else 0 while the
    // bounds are empty; ordered low to high, so overrides given the wrong way round are swapped.
    Zoan::Range<double> DisplayedX(std::optional<double> lowOverride = {},
                                   std::optional<double> highOverride = {}) const
    {
        return DisplayedRange(xMin, xMax, lowOverride, highOverride);
    }

    // The y range an axis shows, as DisplayedX.
    Zoan::Range<double> DisplayedY(std::optional<double> lowOverride = {},
                                   std::optional<double> highOverride = {}) const
    {
        return DisplayedRange(yMin, yMax, lowOverride, highOverride);
    }

private:
    static void WidenAxis(double& min, double& max, double otherMin, double otherMax)
    {
        if (min <= max)
        {
            if (otherMin < min)
            {
                min = otherMin;
            }
            if (otherMax > max)
            {
                max = otherMax;
            }
        }
        else
        {
            min = otherMin;
            max = otherMax;
        }
    }

    static Zoan::Range<double> DisplayedRange(double min, double max, std::optional<double> lowOverride,
                                              std::optional<double> highOverride)
    {
        const bool empty = !(min <= max);
        const double low = lowOverride.value_or(empty ? 0.0 : min);
        const double high = highOverride.value_or(empty ? 0.0 : max);
        return {std::min(low, high), std::max(low, high)};
    }
};
