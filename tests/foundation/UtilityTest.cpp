/*
 * Checks small generic helpers for building series, joining lists, walking two sequences together,
 * naming types and zeroing a span. Much of the attention goes to the edges: empty input, sequences
 * of unequal length, and callables that hold no function. Such a callable throws only when it is
 * really called, which shows whether a helper calls it at all.
 */
#include "foundation/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// Sits in the unnamed namespace so that the type name test can see how such a scope is written.
struct GlobalThing
{
};
} // namespace

// Declared outside any namespace, so its name carries no prefix.
struct GeneLike
{
};

namespace Outer
{
template <typename T> struct Holder
{
};
} // namespace Outer

TEST(UtilityTest, CreateSeriesCountsUpFromTheFirstValue)
{
    EXPECT_TRUE(Zoan::CreateSeries<unsigned long long>(0, 0).empty());
    EXPECT_EQ(Zoan::CreateSeries<unsigned long long>(5, 3), (std::vector<unsigned long long>{5, 6, 7}));
    EXPECT_EQ(Zoan::CreateSeries<unsigned long long>(0, 4), (std::vector<unsigned long long>{0, 1, 2, 3}));
}

TEST(UtilityTest, CreateSeriesCallsTheStepOnceAfterEveryValue)
{
    int calls = 0;
    // Each step receives the value just stored: 1 leads to 3, 9 and 27. The fourth call yields 81,
    // which is not stored.
    std::vector<int> const series = Zoan::CreateSeries<int>(1, 4,
                                                            [&calls](int const& value)
                                                            {
                                                                ++calls;
                                                                return value * 3;
                                                            });
    EXPECT_EQ(series, (std::vector<int>{1, 3, 9, 27}));
    EXPECT_EQ(calls, 4);
}

TEST(UtilityTest, CreateSeriesWithoutAStepFailsOnlyWhenItHasValuesToMake)
{
    EXPECT_TRUE(Zoan::CreateSeries<int>(0, 0, std::function<int(int const&)>{}).empty());
    // Even a single value is followed by a step, so one value is enough to reach the empty
    // function.
    EXPECT_THROW(Zoan::CreateSeries<int>(0, 1, std::function<int(int const&)>{}), std::bad_function_call);
}

TEST(UtilityTest, CombineKeepsTheOrderOfBothLists)
{
    EXPECT_EQ(Zoan::Combine<std::string>({}, {"a", "b"}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Zoan::Combine<std::string>({"a", "b"}, {}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Zoan::Combine<std::string>({"a"}, {"b", "c"}), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(UtilityTest, IterateBothStopsAtTheShorterSequence)
{
    std::vector<int> const three{1, 2, 3};
    std::vector<int> five{10, 20, 30, 40, 50};
    Zoan::IterateBoth(three, five,
                      [](auto& a, auto& b)
                      {
                          // The first vector is const and the second is not, and the callback must
                          // see each element with the constness of its own sequence. Otherwise the
                          // addition below could not write through b.
                          static_assert(std::is_const_v<std::remove_reference_t<decltype(a)>>);
                          static_assert(!std::is_const_v<std::remove_reference_t<decltype(b)>>);
                          b += a;
                      });
    EXPECT_EQ(five, (std::vector<int>{11, 22, 33, 40, 50}));

    int calls = 0;
    // A temporary is accepted as a sequence, and being empty it ends the walk before the first
    // call.
    Zoan::IterateBoth(std::vector<int>{}, five, [&calls](int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(UtilityTest, IterateBothWithAnEmptyFunctionFailsOnlyWhenThereIsAPair)
{
    std::function<void(int const&, int&)> const empty;
    std::vector<int> const none;
    std::vector<int> some{1};
    EXPECT_NO_THROW(Zoan::IterateBoth(none, some, empty));
    EXPECT_THROW(Zoan::IterateBoth(some, some, empty), std::bad_function_call);
}

TEST(UtilityTest, TypeNameIsTheNameAsTheCompilerWritesIt)
{
    // Compiles only if the name is available as a constant expression.
    static_assert(Zoan::TypeName<GeneLike>() == "GeneLike");
    EXPECT_EQ(Zoan::TypeName<GeneLike>(), "GeneLike");
    EXPECT_EQ(Zoan::TypeName<Outer::Holder<double>>(), "Outer::Holder<double>");
    // The braces are how GCC spells an unnamed namespace; other compilers write it differently.
    EXPECT_EQ(Zoan::TypeName<GlobalThing>(), "{anonymous}::GlobalThing");
}

TEST(UtilityTest, SetToZeroClearsEveryValueAndNothingBeyond)
{
    for (std::size_t count = 0; count <= 9; ++count)
    {
        // Two extra values follow the cleared part, so a write past the end shows up as another
        // zero, and values[count] exists even for a count of 0.
        std::vector<double> values(count + 2, 5.0);
        Zoan::SetToZero(std::span(values).first(count));
        EXPECT_EQ(std::count(values.begin(), values.end(), 0.0), static_cast<std::ptrdiff_t>(count)) << count;
        EXPECT_EQ(values[count], 5.0) << count;
    }
}
