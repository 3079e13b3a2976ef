/*
 * Checks how one gene is chosen from a pair of alleles and how copying a gene mutates it. Several
 * expectations come from a mirror: the test seeds Random::entropy_, copies the engine before the
 * gene code uses it, and repeats the expected draws on that copy. One extra or missing draw shifts
 * all that follow, so these tests fix the number and order of draws as well as the results.
 * TestGene records each mutation's index and uniform value for the comparison.
 */
#include "GeneTestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

// Mutations are bound to the object that registered them: a member-wise copy or move would
// leave the new gene mutating the old one.
static_assert(!std::is_copy_constructible_v<TestGene> && !std::is_move_constructible_v<TestGene>);
static_assert(!std::is_copy_assignable_v<TestGene> && !std::is_move_assignable_v<TestGene>);

TEST(Gene, MostDominantAlleleIsExpressed)
{
    auto const three = MakeGene(3.0);
    auto const threeToo = MakeGene(3.0);
    auto const four = MakeGene(4.0);
    struct Case
    {
        std::shared_ptr<Gene> a;
        std::shared_ptr<Gene> b;
        bool expectA;
    };
    // A missing allele loses to a present one, and two missing alleles answer the B slot, which
    // holds null. Swapping the genes of dominance 3 and 4 shows that the value decides and not the
    // slot.
    std::vector<Case> const cases = {
        {three, threeToo, false}, // a tie expresses B
        {four, three, true},      {three, four, false},      {three, nullptr, true},
        {nullptr, three, false},  {nullptr, nullptr, false},
    };
    for (auto const& [a, b, expectA] : cases)
    {
        std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>> alleles{a, b};
        auto const& fromConst = Gene::GetMostDominant(std::as_const(alleles));
        auto& fromMutable = Gene::GetMostDominant(alleles);
        // Both overloads answer the pair's own member, so callers may replace the allele in place.
        EXPECT_EQ(&fromConst, expectA ? &alleles.first : &alleles.second);
        EXPECT_EQ(&fromMutable, &fromConst);
    }
}

TEST(Gene, GetRandomPicksEitherSlotOfThePair)
{
    Random::entropy_.seed(7);
    // The coin alone decides, so the empty B slot must be chosen as readily as the filled one.
    std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>> alleles{MakeGene(1.0), nullptr};
    std::mt19937 mirror = Random::entropy_;
    for (int i = 0; i < 50; ++i)
    {
        auto& chosen = Gene::GetRandom(alleles);
        EXPECT_EQ(&chosen, Coin(mirror) ? &alleles.first : &alleles.second);
    }
}

TEST(Gene, CopyWithoutMutationsEqualsTheOriginal)
{
    auto const original = std::make_shared<TestGene>(42.5, std::vector<double>{1.0, 2.0}, 9);
    auto const copy = original->Copy(0);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->Serialise(), original->Serialise());
    EXPECT_TRUE(std::static_pointer_cast<TestGene>(copy)->picks_.empty());
}

TEST(Gene, CopyMutatesTheCopyOnlyInTheOrderIndexMutationDominance)
{
    // A normal distribution may keep a second value from an earlier call. The mirror's
    // distribution starts with none, so a leftover would make the first drift differ.
    DrainKeptGaussian();
    Random::entropy_.seed(11);
    std::mt19937 mirror = Random::entropy_;

    auto const original = std::make_shared<TestGene>(10.0, std::vector<double>{1.0, 1.0, 1.0});
    auto const copy = std::static_pointer_cast<TestGene>(original->Copy(2));

    EXPECT_EQ(original->GetDominance(), 10.0);
    EXPECT_EQ(original->value_, 0);
    EXPECT_TRUE(original->picks_.empty());

    std::discrete_distribution<std::size_t> index{1.0, 1.0, 1.0};
    std::normal_distribution<double> normal(0.0, 1.0);
    double dominance = 10.0;
    std::vector<std::size_t> picks;
    std::vector<double> draws;
    for (int i = 0; i < 2; ++i)
    {
        // The distribution objects stay outside the loop because normal may serve the second drift
        // from a value it kept while making the first.
        picks.push_back(index(mirror));
        draws.push_back(UniformDouble(mirror, 0.0, 1.0));
        dominance += normal(mirror) * 5.0;
    }
    EXPECT_EQ(copy->picks_, picks);
    EXPECT_EQ(copy->draws_, draws);
    EXPECT_EQ(copy->GetDominance(), dominance);
    EXPECT_EQ(copy->value_, 2);
}

TEST(Gene, MutationsArePickedByWeight)
{
    auto const gene = std::make_shared<TestGene>(0.0, std::vector<double>{100.0, 1.0, 1.0});
    auto const probabilities = gene->Probabilities();
    ASSERT_EQ(probabilities.size(), 3u);
    EXPECT_DOUBLE_EQ(probabilities[0], 100.0 / 102.0);
    EXPECT_DOUBLE_EQ(probabilities[1], 1.0 / 102.0);

    Random::entropy_.seed(3);
    auto const copy = std::static_pointer_cast<TestGene>(gene->Copy(10200));
    auto const firstPicks = std::count(copy->picks_.begin(), copy->picks_.end(), 0u);
    // Index 0 is expected 10200 * 100 / 102 = 10000 times. The standard deviation is about 14, so
    // the margin of 60 is a little over four of them.
    EXPECT_NEAR(static_cast<double>(firstPicks), 10000.0, 60.0);
}

TEST(Gene, SingleMutationRunsWithoutDrawingAnIndex)
{
    DrainKeptGaussian();
    Random::entropy_.seed(5);
    std::mt19937 mirror = Random::entropy_;

    // Only the first uniform value is compared, since a dominance drift uses the engine before the
    // second one.
    auto const copy = std::static_pointer_cast<TestGene>(MakeGene(1.0)->Copy(3));
    EXPECT_EQ(copy->picks_, (std::vector<std::size_t>{0, 0, 0}));
    // No index draw: the mutation's own value comes straight from the engine.
    EXPECT_EQ(copy->draws_.front(), UniformDouble(mirror, 0.0, 1.0));
}

TEST(Gene, MutatingAGeneWithoutMutationsThrows)
{
    auto const gene = std::make_shared<TestGene>(1.0, std::vector<double>{});
    // Copy(0) never reaches the pick, so the empty list matters only once a mutation is requested.
    EXPECT_THROW(gene->Copy(1), std::out_of_range);
    EXPECT_NO_THROW(gene->Copy(0));
}
