#include "foundation/RangeConverter.h"

#include <algorithm>

namespace Zoan
{

double RangeConverter::Convert(const double& value) const
{
    // Kept in exactly this order: the rounding of every step is part of the result.
    const double a = value - from_.First;
    const double b = from_.First - from_.Last;
    const double c = a / b;
    const double d = to_.First - to_.Last;
    return c * d + to_.First;
}

double RangeConverter::ConvertAndClamp(const double& value) const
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

nlohmann::json RangeConverter::Serialise(const RangeConverter& converter)
{
    return {{KEY_FROM, Range<double>::Serialise(converter.from_)}, {KEY_TO, Range<double>::Serialise(converter.to_)}};
}

std::optional<RangeConverter> RangeConverter::Deserialise(const nlohmann::json& value)
{
    using Type = JsonHelpers::Type;
    if (!JsonHelpers::ValidateJsonObject(value, {{KEY_FROM, Type::object}, {KEY_TO, Type::object}}))
    {
        return std::nullopt;
    }
    const std::optional<Range<double>> from = Range<double>::Deserialise(value.at(KEY_FROM));
    const std::optional<Range<double>> to = Range<double>::Deserialise(value.at(KEY_TO));
    if (!from || !to)
    {
        return std::nullopt;
    }
    return RangeConverter(*from, *to);
}

} // namespace Zoan
