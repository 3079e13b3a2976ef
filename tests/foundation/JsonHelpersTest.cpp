/*
 * Checks the type matching, shape validation and parsing of JSON values, mostly with tables of
 * inputs and expected answers. Validation is strict about number types, since it follows the type
 * the parser gave each value, while parsing converts numbers and tolerates uneven rows.
 */
#include "foundation/JsonHelpers.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
using Type = JsonHelpers::Type;
using nlohmann::json;

TEST(JsonHelpers, MatchTypeWidensOnlyTowardsIntegers)
{
    // Each entry is found type, wanted type, answer. A float is accepted where an integer is
    // wanted, but an integer is refused where a float is wanted, so swapping the two arguments
    // changes the result.
    const std::tuple<Type, Type, bool> cases[] = {
        {Type::number_float, Type::number_float, true},
        {Type::number_float, Type::number_integer, true},
        {Type::number_float, Type::number_unsigned, true},
        {Type::number_integer, Type::number_unsigned, true},
        {Type::number_integer, Type::number_float, false},
        {Type::number_unsigned, Type::number_integer, false},
        {Type::number_unsigned, Type::number_float, false},
        {Type::string, Type::object, false},
        {Type::array, Type::array, true},
        {Type::number_float, Type::string, false},
    };
    for (const auto& [found, wanted, expected] : cases)
    {
        EXPECT_EQ(JsonHelpers::MatchType(found, wanted), expected)
            << "found " << static_cast<int>(found) << " wanted " << static_cast<int>(wanted);
    }
}

TEST(JsonHelpers, ValidateJsonObjectWantsExactlyTheListedKeys)
{
    // Key order does not matter, but an extra, missing or differently cased key fails. The value 1
    // fails too, because the parser reads it as an unsigned integer and a float is wanted.
    const std::pair<const char*, bool> cases[] = {
        {R"({"x": 1.0, "y": 2.0, "Rotation": 0.5})", true},
        {R"({"Rotation": 0.5, "y": 2.0, "x": 1.0})", true},
        {R"({"x": 1.0, "y": 2.0, "Rotation": 0.5, "z": 1.0})", false},
        {R"({"x": 1.0, "y": 2.0})", false},
        {R"({"x": 1.0, "y": 2.0, "rotation": 0.5})", false},
        {R"({"x": 1, "y": 2.0, "Rotation": 0.5})", false},
        {R"({"x": "1.0", "y": 2.0, "Rotation": 0.5})", false},
        {R"([1.0, 2.0, 0.5])", false},
    };
    for (const auto& [text, expected] : cases)
    {
        const bool valid = JsonHelpers::ValidateJsonObject(
            json::parse(text),
            {{"x", Type::number_float}, {"y", Type::number_float}, {"Rotation", Type::number_float}});
        EXPECT_EQ(valid, expected) << text;
    }
}

TEST(JsonHelpers, ValidateJsonObjectAcceptsWiderNumbersAndObjects)
{
    // Only the listed keys are checked: Converter passes as an object, whatever From and To hold.
    const json normaliser = json::parse(R"({"Trait": 1, "Converter": {"From": {}, "To": {}}})");
    EXPECT_TRUE(
        JsonHelpers::ValidateJsonObject(normaliser, {{"Trait", Type::number_unsigned}, {"Converter", Type::object}}));
    EXPECT_TRUE(JsonHelpers::ValidateJsonObject(json::object(), {}));
    // A default json value is null, not an empty object, so it fails even with no keys wanted.
    EXPECT_FALSE(JsonHelpers::ValidateJsonObject(json(), {}));
    EXPECT_FALSE(JsonHelpers::ValidateJsonObject(json::array(), {}));
}

TEST(JsonHelpers, ValidateJsonArrayChecksDepthTypesAndSiblingLengths)
{
    // Each entry is text, dimensions, answer. Zero dimensions fail, and an empty array passes at
    // any depth from one up. Lengths must agree across the whole shape: two blocks of two rows
    // still fail when the rows are 2 long in one and 1 long in the other.
    const std::tuple<const char*, unsigned, bool> cases[] = {
        {"[]", 0, false},
        {"[[1.0]]", 0, false},
        {"[]", 1, true},
        {"[]", 2, true},
        {"[]", 3, true},
        {"[1]", 1, false},
        {"[1.0, 2.5]", 1, true},
        {"[1.0, 2.5]", 2, false},
        {"[[1.0, 2.0], [3.0, 4.0], [5.0, 6.0]]", 2, true},
        {"[[], []]", 2, true},
        {"[[1.0, 2.0], [3.0]]", 2, false},
        {"[[1.0, 2.0], 3.0]", 2, false},
        {"[[1.0, 2.0], [3.0, 4]]", 2, false},
        {"[[[1.0, 0.0], [0.0, 1.0]], [[0.5, 0.5], [0.5, 0.5]]]", 3, true},
        {"[[[1.0, 0.0], [0.0, 1.0]], [[0.5, 0.5]]]", 3, false},
        {"[[[1.0, 0.0], [0.0, 1.0]], [[0.5], [0.5]]]", 3, false},
        {"[[1.0, 0.0], [0.0, 1.0]]", 3, false},
        {"[[1.0], [[2.0]]]", 3, false},
        {"[[], [[1.0]]]", 3, false},
        {R"({"a": [1.0]})", 1, false},
    };
    for (const auto& [text, dimensions, expected] : cases)
    {
        EXPECT_EQ(JsonHelpers::ValidateJsonArray(json::parse(text), Type::number_float, dimensions), expected)
            << text << " in " << dimensions << " dimensions";
    }
}

TEST(JsonHelpers, IsUnsignedNumberRefusesNegativeAndFractionalNumbers)
{
    // What counts is the value, not the parsed type: 4.0 passes although it is a float, and 1e30
    // is whole but too large for an unsigned integer.
    const std::pair<const char*, bool> cases[] = {
        {"3", true},     {"0", true},     {"-1", false},    {"4.0", true},   {"4.5", false}, {"-0.5", false},
        {"-2.0", false}, {"1e30", false}, {"\"3\"", false}, {"null", false}, {"[3]", false},
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(JsonHelpers::IsUnsignedNumber(json::parse(text)), expected) << text;
    }
}

TEST(JsonHelpers, ParseJsonArrayReadsRowsInOrder)
{
    EXPECT_TRUE((JsonHelpers::ParseJsonArray<double, 2>(json::array()).empty()));
    EXPECT_EQ((JsonHelpers::ParseJsonArray<double, 2>(json::parse("[[], []]"))),
              (std::vector<std::vector<double>>{{}, {}}));
    // Rows of different lengths and the integer 4 are read here, though validation as an array of
    // floats refuses both.
    EXPECT_EQ((JsonHelpers::ParseJsonArray<double, 2>(json::parse("[[1.5, -2.0], [3.0], [4]]"))),
              (std::vector<std::vector<double>>{{1.5, -2.0}, {3.0}, {4.0}}));
    EXPECT_THROW((JsonHelpers::ParseJsonArray<double, 2>(json::parse(R"([["a"]])"))), nlohmann::json::type_error);
}
} // namespace
