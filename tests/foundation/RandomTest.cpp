/*
 * Checks the Random functions draw by draw against the one engine they share, Random::entropy_.
 * The exact tests seed that engine, copy it and repeat the expected draws on the copy, so equal
 * values confirm the formula and equal end states confirm how much engine output was taken. The
 * Gaussian tests have a second piece of shared state to control, the kept half of a pair, which
 * reseeding the engine does not clear. Both kinds of state carry over from one test to the next.
 */
#include "foundation/Random.h"

#include "support/RandomDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

TEST(RandomTest, EngineGivesThePublishedCheckValuesForTheDefaultSeed)
{
    Random::entropy_.seed(std::mt19937::default_seed);
    EXPECT_EQ(Random::entropy_(), 3499211612u);
    // One output is already taken, so skipping 9998 makes the next one the 10000th, for which the
    // C++ standard fixes the value.
    Random::entropy_.discard(9998);
    EXPECT_EQ(Random::entropy_(), 4123659995u);
}

TEST(RandomTest, ReseedingRepeatsTheSameOutputs)
{
    Random::entropy_.seed(1234u);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 700; ++i) // past one twist of the state
    {
        first.push_back(Random::entropy_());
    }
    // Seeding must reset the whole state, not only the position, because by now the engine has
    // replaced all 624 of its words.
    Random::entropy_.seed(1234u);
    for (std::uint32_t value : first)
    {
        EXPECT_EQ(Random::entropy_(), value);
    }
}

TEST(RandomTest, NumberDoubleMatchesTheStandardDistributionWithTheUpperBoundIncluded)
{
    Random::entropy_.seed(42u);
    std::mt19937 reference = Random::entropy_;
    for (auto [min, max] : {std::pair{0.0, 1.0}, std::pair{-5.0, 2.5}, std::pair{1e6, 1e6 + 3.0}})
    {
        // uniform_real_distribution leaves out its upper bound, so moving that bound to the next
        // double above max lets max itself be drawn.
        std::uniform_real_distribution<double> distribution(min,
                                                            std::nextafter(max, std::numeric_limits<double>::max()));
        for (int i = 0; i < 50; ++i)
        {
            EXPECT_EQ(Random::Number(min, max), distribution(reference));
        }
    }
    // Equal values alone would not show an extra output taken after the last draw; equal engines
    // do.
    EXPECT_EQ(Random::entropy_, reference);
}

TEST(RandomTest, NumberDoubleWithReversedBoundsFollowsTheSameFormula)
{
    Random::entropy_.seed(7u);
    std::mt19937 reference = Random::entropy_;
    for (int i = 0; i < 100; ++i)
    {
        double const upper = std::nextafter(1.0, std::numeric_limits<double>::max());
        // The standard distribution requires ordered bounds, so the formula is written out here. A
        // canonical value of 0 gives 3.0, 0.5 gives about 2.0, and values near 1 approach 1.0 from
        // above.
        double const expected = Canonical(reference) * (upper - 3.0) + 3.0;
        double const value = Random::Number(3.0, 1.0);
        EXPECT_EQ(value, expected);
        EXPECT_LE(value, 3.0);
        EXPECT_GE(value, 1.0);
    }
}

TEST(RandomTest, NumberWithEqualBounds)
{
    EXPECT_EQ(Random::Number<unsigned int>(3, 3), 3u);
    EXPECT_EQ(Random::Number<unsigned long long>(9, 9), 9u);
    double const value = Random::Number(2.0, 2.0);
    // The span is one step between neighbouring doubles, so rounding can land on either end and
    // both are accepted.
    EXPECT_TRUE(value == 2.0 || value == std::nextafter(2.0, 3.0)) << value;
}

TEST(RandomTest, IntegerNumbersStayWithinBothIncludedBounds)
{
    bool sawMin = false;
    bool sawMax = false;
    for (int i = 0; i < 1000; ++i)
    {
        int const value = Random::Number(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        sawMin |= value == -2;
        sawMax |= value == 2;
    }
    // No seed is needed: with five possible values, the chance that 1000 draws miss one of the
    // bounds is negligible.
    EXPECT_TRUE(sawMin && sawMax);

    std::vector<unsigned int> const values = Random::Numbers<unsigned int>(200, 10, 12);
    ASSERT_EQ(values.size(), 200u);
    for (unsigned int value : values)
    {
        EXPECT_GE(value, 10u);
        EXPECT_LE(value, 12u);
    }
}

TEST(RandomTest, EmptyListsConsumeNoEngineOutput)
{
    std::mt19937 const before = Random::entropy_;
    EXPECT_TRUE(Random::Numbers<unsigned int>(0, 0, 10).empty());
    EXPECT_TRUE(Random::DualPeakGaussians<double>(0, -0.75, 0.25, 0.75, 0.25).empty());
    // An empty request must leave the engine untouched, or later seeded sequences would shift.
    EXPECT_EQ(Random::entropy_, before);
}

TEST(RandomTest, BooleanIsTrueWhenTheCanonicalValueIsBelowOneHalf)
{
    Random::entropy_.seed(99u);
    std::mt19937 reference = Random::entropy_;
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(Random::Boolean(), Canonical(reference) < 0.5);
    }
}

TEST(RandomTest, GaussianScalesOneSharedStreamByTheAbsoluteDeviation)
{
    // A value kept from an earlier test would answer the first call without engine output and put
    // the reference out of step.
    DrainKeptGaussian();
    Random::entropy_.seed(2024u);
    std::mt19937 reference = Random::entropy_;
    // One object serves all cases because it also keeps the second half of each pair; a fresh one
    // per case would draw anew each time.
    std::normal_distribution<double> distribution;
    // Deviations of 0 fall on both halves of a pair, and negative ones count by their size.
    struct Case
    {
        double mean;
        double deviation;
    };
    for (Case c : {Case{1.0, 2.0}, Case{-3.0, 0.0}, Case{0.5, -0.25}, Case{7.0, 0.0}, Case{0.0, 0.0}, Case{10.0, 3.0},
                   Case{-1.0, -1.0}, Case{2.0, 0.5}})
    {
        // normal_distribution needs a positive deviation, so a case of 0 draws with 1.0 merely to
        // move the reference on. Gaussian returns the exact mean there but still has to use up its
        // half of the pair.
        double const deviation = c.deviation == 0.0 ? 1.0 : std::abs(c.deviation);
        distribution.param(std::normal_distribution<double>::param_type(c.mean, deviation));
        double const expected = distribution(reference);
        double const value = Random::Gaussian(c.mean, c.deviation);
        if (c.deviation == 0.0)
        {
            EXPECT_EQ(value, c.mean);
        }
        else
        {
            EXPECT_EQ(value, expected);
        }
    }
    EXPECT_EQ(Random::entropy_, reference);
}

TEST(RandomTest, SecondGaussianOfAPairConsumesNoEngineOutput)
{
    DrainKeptGaussian();
    std::mt19937 const before = Random::entropy_;
    Random::Gaussian(0.0, 1.0);
    std::mt19937 const afterFirst = Random::entropy_;
    EXPECT_NE(afterFirst, before);
    // The kept half is scaled when it is handed out, so it serves a call with another mean and
    // deviation.
    Random::Gaussian(100.0, 5.0);
    EXPECT_EQ(Random::entropy_, afterFirst);
}

TEST(RandomTest, DualPeakGaussiansPicksAPeakByCoinAndLeavesTheSharedGaussianAlone)
{
    DrainKeptGaussian();
    Random::Gaussian(0.0, 1.0); // now holds a kept value
    std::mt19937 const beforeDraws = Random::entropy_;
    std::vector<double> const values = Random::DualPeakGaussians<double>(400, -100.0, 1.0, 100.0, 1.0);
    ASSERT_EQ(values.size(), 400u);
    int low = 0;
    for (double value : values)
    {
        // The peaks have deviation 1, so a distance of 10 from -100 or 100 is never reached in
        // practice, and the sign alone tells the peak.
        ASSERT_LT(std::abs(std::abs(value) - 100.0), 10.0) << value;
        low += value < 0.0;
    }
    // 400 fair coins give 200 on average with a deviation of 10, so these limits lie ten
    // deviations away and hold without a seed.
    EXPECT_GT(low, 100);
    EXPECT_LT(low, 300);

    std::mt19937 const afterDraws = Random::entropy_;
    EXPECT_NE(afterDraws, beforeDraws);
    Random::Gaussian(0.0, 1.0); // still the kept value: no engine output taken
    EXPECT_EQ(Random::entropy_, afterDraws);
}
