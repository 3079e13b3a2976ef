/*
 * Turns a converter into nested JSON and back, leaving each pair of end points to Range<double>.
 */
#include "foundation/RangeConverter.h"

namespace Zoan
{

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
    // Range<double> checks the keys and number types inside each nested object itself, so either
    // result may be empty and must be tested before it is dereferenced.
    const std::optional<Range<double>> from = Range<double>::Deserialise(value.at(KEY_FROM));
    const std::optional<Range<double>> to = Range<double>::Deserialise(value.at(KEY_TO));
    if (!from || !to)
    {
        return std::nullopt;
    }
    return RangeConverter(*from, *to);
}

} // namespace Zoan
