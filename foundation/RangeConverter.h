#pragma once

#include "foundation/JsonHelpers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <concepts>
#include <optional>
#include <string>

namespace Zoan
{

// A pair of end points in no particular order: First may be the larger.
template <typename T> struct Range
{
    static inline const std::string KEY_FIRST = "First";
    static inline const std::string KEY_LAST = "Last";

    T First;
    T Last;

    // The object {"First", "Last"}, floating-point numbers for doubles and unsigned integers for unsigned values.
    static nlohmann::json Serialise(Range range) { return {{KEY_FIRST, range.First}, {KEY_LAST, range.Last}}; }

    // The range of doubles Serialise wrote, or empty when value is not exactly such an object.
    static std::optional<Range> Deserialise(const nlohmann::json& value) requires std::same_as<T, double>
    {
        using Type = JsonHelpers::Type;
        if (!JsonHelpers::ValidateJsonObject(value, {{KEY_FIRST, Type::number_float}, {KEY_LAST, Type::number_float}}))
        {
            return std::nullopt;
        }
        return Range{value.at(KEY_FIRST).get<double>(), value.at(KEY_LAST).get<double>()};
    }
};

// The straight line through (from.First, to.First) and (from.Last, to.Last), unclamped or clamped to the target.
class RangeConverter
{
public:
    static inline const std::string KEY_FROM = "From";
    static inline const std::string KEY_TO = "To";

    // Maps from onto to; neither order nor width is checked.
    RangeConverter(Range<double> from, Range<double> to) : from_(from), to_(to) {}

    // The source range.
    Range<double> GetFrom() const { return from_; }
    // The target range.
    Range<double> GetTo() const { return to_; }

    // The value mapped along the line, extrapolated outside the source. A source of zero width divides by zero.
    // Defined here so that the senses' per-tick conversions inline.
    double Convert(const double& value) const
    {
        // Kept in exactly this order: the rounding of every step is part of the result.
        const double a = value - from_.First;
        const double b = from_.First - from_.Last;
        const double c = a / b;
        const double d = to_.First - to_.Last;
        return c * d + to_.First;
    }
    // Convert, then clamped into the target whichever of its end points is larger. NaN passes through.
    double ConvertAndClamp(const double& value) const
    {
        const double converted = Convert(value);
        const double low = std::min(to_.First, to_.Last);
        const double high = std::max(to_.First, to_.Last);
        if (low > converted)
        {
            return low;
        }
        if (high < converted)
        {
            return high;
        }
        return converted;
    }

    // The object {"From", "To"} of the two ranges.
    static nlohmann::json Serialise(const RangeConverter& converter);
    // The converter Serialise wrote, or empty when value or either range in it is not valid.
    static std::optional<RangeConverter> Deserialise(const nlohmann::json& value);

private:
    Range<double> from_;
    Range<double> to_;
};

} // namespace Zoan
