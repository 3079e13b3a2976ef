/*
 * Checks how a Transform is written to JSON, read back and formatted as text. The reader accepts
 * exactly the three keys with floating-point values and otherwise answers an empty optional. The
 * formatter applies one format specification to each of the three numbers in turn.
 */
#include "foundation/Transform.h"

#include <gtest/gtest.h>

namespace
{
using nlohmann::json;

TEST(Transform, SerialisesFloatingPointMembersInKeyOrder)
{
    const json zero = Transform::Serialise({0, 0, 0});
    // The JSON library sorts keys by character code, so the capital R puts Rotation ahead of x and
    // y.
    EXPECT_EQ(zero.dump(), R"({"Rotation":0.0,"x":0.0,"y":0.0})");
    EXPECT_TRUE(zero.at(Transform::KEY_X).is_number_float());
    EXPECT_EQ(Transform::Serialise({1.5, -2, 0.25}).dump(), R"({"Rotation":0.25,"x":1.5,"y":-2.0})");
}

TEST(Transform, ReadsBackWhatItWrote)
{
    const Transform original{-3.25, 1e-9, 6.5};
    const auto read = Transform::Deserialise(Transform::Serialise(original));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->x, original.x);
    EXPECT_EQ(read->y, original.y);
    EXPECT_EQ(read->rotation, original.rotation);
}

TEST(Transform, ReaderAnswersEmptyForInvalidObjects)
{
    // In order: an extra key, a missing key, a null, an integer where a floating-point number is
    // required, and a bare number.
    const char* invalid[] = {
        R"({"x": 1.0, "y": 2.0, "Rotation": 0.5, "z": 0.0})",
        R"({"x": 1.0, "y": 2.0})",
        R"({"x": 1.0, "y": null, "Rotation": 0.5})",
        R"({"x": 1, "y": 2.0, "Rotation": 0.5})",
        R"(1.0)",
    };
    for (const char* text : invalid)
    {
        EXPECT_FALSE(Transform::Deserialise(json::parse(text)).has_value()) << text;
    }
}

TEST(Transform, FormatsEachNumberUnderTheDoubleFormat)
{
    EXPECT_EQ(fmt::format("{:.2f}", Transform{1.5, -2, 0.25}), "(x=1.50, y=-2.00, rotation=0.25)");
    EXPECT_EQ(fmt::format("{:6.1f}", Transform{1, 2, 3}), "(x=   1.0, y=   2.0, rotation=   3.0)");
    EXPECT_EQ(fmt::format("{}", Transform{0.1, -2, 1e20}), "(x=0.1, y=-2, rotation=1e+20)");
    // Width 6 and precision 1 come from the arguments after the transform and serve all three
    // numbers.
    EXPECT_EQ(fmt::format("{:+{}.{}f}", Transform{1, -2, 3}, 6, 1), "(x=  +1.0, y=  -2.0, rotation=  +3.0)");
    // Fill and width pad each number, not the whole text, so the bar follows the closing bracket
    // directly.
    EXPECT_EQ(fmt::format("{:*<5}|", Transform{1, 2, 3}), "(x=1****, y=2****, rotation=3****)|");
}

TEST(Transform, RejectsFormatsTheDoubleFormatterRejects)
{
    const Transform transform{1, 2, 3};
    // fmt::runtime puts off the check of the format string to run time; a literal would be refused
    // during compilation.
    EXPECT_THROW(static_cast<void>(fmt::format(fmt::runtime("{:d}"), transform)), fmt::format_error);
    EXPECT_THROW(static_cast<void>(fmt::format(fmt::runtime("{:.f}"), transform)), fmt::format_error);
}
} // namespace
