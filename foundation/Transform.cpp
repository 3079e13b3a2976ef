/*
 * Converts a transform to a flat JSON object and back, answering unsuitable input with an empty
 * optional.
 */
#include "foundation/Transform.h"

#include "foundation/JsonHelpers.h"

nlohmann::json Transform::Serialise(const Transform& transform)
{
    return {{KEY_X, transform.x}, {KEY_Y, transform.y}, {KEY_Rotation, transform.rotation}};
}

std::optional<Transform> Transform::Deserialise(const nlohmann::json& value)
{
    using Type = JsonHelpers::Type;
    // The type asked for is number_float, which nlohmann/json gives to a parsed 3.0 but not to 3.
    if (!JsonHelpers::ValidateJsonObject(
            value, {{KEY_X, Type::number_float}, {KEY_Y, Type::number_float}, {KEY_Rotation, Type::number_float}}))
    {
        return std::nullopt;
    }
    return Transform{value.at(KEY_X).get<double>(), value.at(KEY_Y).get<double>(),
                     value.at(KEY_Rotation).get<double>()};
}
