#pragma once

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// A position and a heading. A rotation r points along (sin r, cos r): 0 along +y, pi/2 along +x.
struct Transform
{
    static inline const std::string KEY_X = "x";
    static inline const std::string KEY_Y = "y";
    static inline const std::string KEY_Rotation = "Rotation";

    double x;
    double y;
    double rotation;

    // The object {"Rotation", "x", "y"} of floating-point numbers.
    static nlohmann::json Serialise(const Transform& transform);
    // The transform Serialise wrote, or empty when value is not exactly such an object.
    static std::optional<Transform> Deserialise(const nlohmann::json& value);
};

// Writes "(x=..., y=..., rotation=...)", each number under the given format for doubles.
template <> struct fmt::formatter<Transform> : fmt::formatter<double>
{
    template <typename FormatContext>
    auto format(const Transform& transform, FormatContext& context) const -> decltype(context.out())
    {
        context.advance_to(fmt::format_to(context.out(), "(x="));
        context.advance_to(fmt::formatter<double>::format(transform.x, context));
        context.advance_to(fmt::format_to(context.out(), ", y="));
        context.advance_to(fmt::formatter<double>::format(transform.y, context));
        context.advance_to(fmt::format_to(context.out(), ", rotation="));
        context.advance_to(fmt::formatter<double>::format(transform.rotation, context));
        return fmt::format_to(context.out(), ")");
    }
};
