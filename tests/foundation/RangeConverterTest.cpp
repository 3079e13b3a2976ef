/*
 * Checks the linear mapping from one range to another and the JSON form of ranges and converters.
 * Convert follows the line beyond the ends of the source, while ConvertAndClamp limits the result
 * to the target, whichever of its ends is larger. The JSON tests fix the exact text, read it back,
 * and then show that the readers answer an empty optional for input that differs in shape or
 * number kind.
 */
#include "foundation/RangeConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using nlohmann::json;
using Zoan::Range;
using Zoan::RangeConverter;

// One row of the table: converted is the point on the line, clamped the same point limited to the
// target range.
struct ConversionCase
{
    Range<double> from;
    Range<double> to;
    double value;
    double converted;
    double clamped;
};

TEST(RangeConverter, ConvertsAlongTheLineAndClampsIntoTheTarget)
{
    // With source 0 to 1 and target 1 to 0, the value -1 gives 1 + (-1) * (0 - 1) = 2, clamped to
    // 1. With source 1 to 0, the value 0.25 lies three quarters of the way along, so a target of 0
    // to 10 gives 7.5.
    const ConversionCase cases[] = {
        {{0, 1000}, {0, 0.3}, 500, 0.15, 0.15},
        {{0, 1000}, {0, 0.3}, 2000, 0.6, 0.3},
        {{0, 1000}, {0, 0.3}, -50, -0.015, 0.0},
        {{0, 1}, {1, 0}, 0.25, 0.75, 0.75},
        {{0, 1}, {1, 0}, -1, 2, 1},
        {{0, 1}, {1, 0}, 5, -4, 0},
        {{1, 0}, {0, 10}, 0.25, 7.5, 7.5},
        {{-2, 2}, {4, 4}, 1.5, 4, 4},
    };
    for (const auto& c : cases)
    {
        const RangeConverter converter(c.from, c.to);
        EXPECT_DOUBLE_EQ(converter.Convert(c.value), c.converted) << c.value;
        EXPECT_DOUBLE_EQ(converter.ConvertAndClamp(c.value), c.clamped) << c.value;
    }
}

TEST(RangeConverter, ZeroWidthSourceFollowsIeeeArithmetic)
{
    const RangeConverter converter({1, 1}, {0, 10});
    // The infinite result still clamps to an end of the target: 2 ends at 0, while 0, on the other
    // side of the source point, ends at 10. The source point itself yields NaN, which clamping
    // passes on.
    EXPECT_EQ(converter.Convert(2), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(converter.ConvertAndClamp(2), 0);
    EXPECT_EQ(converter.ConvertAndClamp(0), 10);
    EXPECT_TRUE(std::isnan(converter.Convert(1)));
    EXPECT_TRUE(std::isnan(converter.ConvertAndClamp(1)));
    EXPECT_TRUE(std::isnan(RangeConverter({0, 1}, {0, 1}).ConvertAndClamp(std::nan(""))));
}

TEST(Range, SerialisesUnsignedAndDoubleEndPointsAsTheirOwnNumberKinds)
{
    const json unsignedRange = Range<unsigned>::Serialise({3, 12});
    EXPECT_EQ(unsignedRange.dump(), R"({"First":3,"Last":12})");
    // The number kind matters because the double reader refuses integers, so a whole double has to
    // be written as 3.0.
    EXPECT_TRUE(unsignedRange.at("First").is_number_unsigned());

    const json doubleRange = Range<double>::Serialise({3, 12});
    EXPECT_EQ(doubleRange.dump(), R"({"First":3.0,"Last":12.0})");
    EXPECT_TRUE(doubleRange.at("Last").is_number_float());
}

TEST(RangeConverter, SerialisesBothRangesAndReadsThemBack)
{
    const RangeConverter converter({1000, -0.5}, {0.25, 3});
    const json written = RangeConverter::Serialise(converter);
    EXPECT_EQ(written.dump(), R"({"From":{"First":1000.0,"Last":-0.5},"To":{"First":0.25,"Last":3.0}})");

    const auto read = RangeConverter::Deserialise(written);
    ASSERT_TRUE(read.has_value());
    // These values are exact in binary, so plain equality is enough.
    EXPECT_EQ(read->GetFrom().First, 1000);
    EXPECT_EQ(read->GetFrom().Last, -0.5);
    EXPECT_EQ(read->GetTo().First, 0.25);
    EXPECT_EQ(read->GetTo().Last, 3);

    const auto range = Range<double>::Deserialise(Range<double>::Serialise({-1.5, 2}));
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->First, -1.5);
    EXPECT_EQ(range->Last, 2);
}

TEST(RangeConverter, ReadersAnswerEmptyForInvalidObjects)
{
    // In order: a number in place of a range, an unknown key, an integer bound, a missing bound, a
    // missing range, and an array in place of the object.
    const char* invalid[] = {
        R"({"From": 1.0, "To": {"First": 0.0, "Last": 1.0}})",
        R"({"From": {"First": 0.0, "Last": 1.0}, "To": {"First": 0.0, "Last": 1.0}, "By": {}})",
        R"({"From": {"First": 0, "Last": 1.0}, "To": {"First": 0.0, "Last": 1.0}})",
        R"({"From": {"First": 0.0, "Last": 1.0}, "To": {"First": 0.0}})",
        R"({"From": {"First": 0.0, "Last": 1.0}})",
        R"([])",
    };
    for (const char* text : invalid)
    {
        EXPECT_FALSE(RangeConverter::Deserialise(json::parse(text)).has_value()) << text;
    }
    EXPECT_FALSE(Range<double>::Deserialise(json::parse(R"({"First": 0, "Last": 1.0})")).has_value());
    EXPECT_FALSE(Range<double>::Deserialise(json::parse(R"({"First": 0.0, "Last": "1"})")).has_value());
}
} // namespace
