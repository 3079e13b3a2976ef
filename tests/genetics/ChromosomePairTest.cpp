/*
 * Checks how a pair of chromosomes is built, expressed, mutated, recombined and written to JSON.
 * Genes are shared pointers, so comparing addresses shows which parent and which chromosome an
 * allele came from. Where a result depends on chance, the test repeats the draws on a copy of
 * Random::entropy_, which works only while the copy draws in the same order as the tested code.
 * Where only pairing matters, the cases lie outside the band of random thresholds, so every
 * attempt must end the same way.
 */
#include "GeneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The draws of one recombination of two pairs that always pair (equal ranges, the same loci on
// every chromosome), repeated on a copy of the engine.
struct CrossoverDraws
{
    // Number of crossovers; with 0 there are no points and no final coin.
    unsigned long long count = 0;
    // Crossover loci in ascending order.
    std::vector<unsigned> points;
    // Whether the two chromosomes are already exchanged before the first point.
    bool swap = false;
};

// Takes the engine by value, so the caller's engine stays where it was. The draws follow the order
// of ChromosomePair::Recombine; a draw added, dropped or moved there has to be matched here.
CrossoverDraws MirrorRecombine(std::mt19937 engine, unsigned low, unsigned high)
{
    // These two coins choose a chromosome from each parent. Their results are not needed here, but
    // leaving them out would shift all later draws.
    Coin(engine);
    Coin(engine);
    // The least share of overlap between the ranges is drawn first, then the greatest share of
    // unpaired loci.
    UniformDouble(engine, 0.95, 0.99);
    UniformDouble(engine, 0.01, 0.05);
    CrossoverDraws draws;
    // One crossover is expected on average, and more than a third of recombinations have none. In
    // that case the engine moves no further.
    draws.count = std::poisson_distribution<unsigned long long>(1.0)(engine);
    if (draws.count > 0)
    {
        std::uniform_int_distribution<unsigned> point(low, high);
        for (unsigned long long i = 0; i < draws.count; ++i)
        {
            draws.points.push_back(point(engine));
        }
        std::sort(draws.points.begin(), draws.points.end());
        draws.swap = Coin(engine);
    }
    return draws;
}

// Seeds the random source so that the next recombination over [low, high] draws what wanted accepts.
template <typename Wanted> CrossoverDraws SeedFor(unsigned low, unsigned high, Wanted wanted)
{
    // The search has no upper limit, so wanted must accept something that can really occur.
    for (unsigned seed = 1;; ++seed)
    {
        Random::entropy_.seed(seed);
        // The draws are made on a copy, so on return the shared engine still stands right at the
        // accepted seed.
        CrossoverDraws const draws = MirrorRecombine(Random::entropy_, low, high);
        if (wanted(draws))
        {
            return draws;
        }
    }
}

// Without alleles the locus check has nothing to refuse, which leaves the ranges alone to decide
// on pairing.
ChromosomePair Empty(Zoan::Range<unsigned> a, Zoan::Range<unsigned> b)
{
    return ChromosomePair(a, b, {});
}
} // namespace

TEST(ChromosomePair, ConstructorPlacesEachGeneHomozygousInOneRandomRange)
{
    Random::entropy_.seed(21);
    std::mt19937 mirror = Random::entropy_;
    std::vector<std::shared_ptr<Gene>> genes = {MakeGene(1.0), MakeGene(2.0), MakeGene(3.0), MakeGene(4.0)};
    // The constructor takes the vector over, so the pointers are kept here for the comparison.
    auto const kept = genes;
    ChromosomePair const pair(std::move(genes));

    std::uniform_int_distribution<unsigned> any;
    // Last is drawn before First; exchanging these two lines would swap the expected bounds.
    unsigned const last = any(mirror);
    unsigned const first = any(mirror);
    EXPECT_EQ(pair.GetARange().First, first);
    EXPECT_EQ(pair.GetARange().Last, last);
    EXPECT_EQ(pair.GetBRange().First, first);
    EXPECT_EQ(pair.GetBRange().Last, last);

    // First may be greater than Last, so the bounds are sorted before loci are drawn between them.
    std::uniform_int_distribution<unsigned> locus(std::min(first, last), std::max(first, last));
    ASSERT_EQ(pair.GetAlleles().size(), kept.size());
    // Loci are drawn in the order of the gene list, one per gene, and both sides of the locus
    // share the same gene object.
    for (auto const& gene : kept)
    {
        auto const entry = pair.GetAlleles().find(locus(mirror));
        ASSERT_NE(entry, pair.GetAlleles().end());
        EXPECT_EQ(entry->second.first, gene);
        EXPECT_EQ(entry->second.second, gene);
    }
    EXPECT_TRUE(pair.IsValid());
}

TEST(ChromosomePair, ForEachVisitsTheExpressedGeneOfEveryOccupiedLocusInOrder)
{
    // The first argument is the dominance. a3 and b3 are equally dominant, so the tie at locus 40
    // can be told only by address.
    auto const a3 = MakeGene(3.0, 1);
    auto const b3 = MakeGene(3.0, 2);
    auto const a5 = MakeGene(5.0, 3);
    auto const b1 = MakeGene(1.0, 4);
    ChromosomePair::AlleleMap alleles;
    alleles[40] = {a3, b3};      // tie: B
    alleles[10] = {a5, b1};      // A is more dominant
    alleles[30] = {a3, nullptr}; // A alone
    alleles[20] = {nullptr, nullptr};
    ChromosomePair const pair({0, 100}, {0, 100}, std::move(alleles));

    std::vector<Gene const*> visited;
    pair.ForEach([&](Gene const& gene) { visited.push_back(&gene); });
    // The visits follow ascending loci, not insertion: 10 gives a5, 30 gives a3 and 40 gives b3.
    // Locus 20 holds no gene and is passed over.
    EXPECT_EQ(visited, (std::vector<Gene const*>{a5.get(), a3.get(), b3.get()}));
}

TEST(ChromosomePair, MutateGeneReplacesOneAlleleByAMutatedCopy)
{
    ChromosomePair empty = Empty({0, 10}, {0, 10});
    // There is no position to draw from, so the call has to return without a change.
    empty.MutateGene();
    EXPECT_TRUE(empty.GetAlleles().empty());

    auto const gene = MakeGene(50.0);
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        Random::entropy_.seed(seed);
        // The position is drawn first, then the coin that picks A (true) or B.
        std::mt19937 mirror = Random::entropy_;
        // The draw is a position in the map, 0 to 2. The loci 5, 6 and 7 are consecutive, so
        // adding 5 turns the position into the locus.
        unsigned const chosenLocus = 5 + std::uniform_int_distribution<unsigned long long>(0, 2)(mirror);
        bool const chosenA = Coin(mirror);
        ChromosomePair pair = Homozygous({0, 100}, {{5, gene}, {6, gene}, {7, gene}});
        pair.MutateGene();
        int replaced = 0;
        for (auto const& [locus, alleles] : pair.GetAlleles())
        {
            for (bool const onA : {true, false})
            {
                auto const& allele = onA ? alleles.first : alleles.second;
                // All six alleles start as the same object, so a different address marks the one
                // that was replaced.
                if (allele != gene)
                {
                    ++replaced;
                    EXPECT_EQ(locus, chosenLocus);
                    EXPECT_EQ(onA, chosenA);
                    EXPECT_EQ(allele->GetName(), "TestGene");
                    // A value of 1 marks a gene mutated once; the source gene keeps 0.
                    EXPECT_EQ(std::static_pointer_cast<TestGene>(allele)->value_, 1);
                }
            }
        }
        EXPECT_EQ(replaced, 1);
    }
    // The gene is shared by every pair in the loop, so mutating it in place would have changed all
    // of them.
    EXPECT_EQ(gene->GetDominance(), 50.0);
    EXPECT_EQ(std::static_pointer_cast<TestGene>(gene)->value_, 0);
}

TEST(ChromosomePair, MutateGeneOnAMissingAlleleChangesNothing)
{
    auto const gene = MakeGene(1.0);
    for (unsigned seed = 1; seed <= 10; ++seed)
    {
        Random::entropy_.seed(seed);
        ChromosomePair::AlleleMap alleles;
        alleles[3] = {gene, nullptr};
        ChromosomePair pair({0, 10}, {0, 10}, std::move(alleles));
        pair.MutateGene();
        auto const& [a, b] = pair.GetAlleles().at(3);
        // When the coin picks B, there is nothing to copy and the side stays empty.
        EXPECT_FALSE(b);
        // Either side may be picked, so A is the original gene or a copy mutated once.
        EXPECT_TRUE(a == gene || std::static_pointer_cast<TestGene>(a)->value_ == 1);
    }
}

TEST(ChromosomePair, RecombiningAFreshPairWithItselfAlwaysPairs)
{
    Random::entropy_.seed(99);
    std::vector<std::shared_ptr<Gene>> genes;
    for (int i = 0; i < 8; ++i)
    {
        genes.push_back(MakeGene(i));
    }
    ChromosomePair const parent(std::move(genes));
    for (int i = 0; i < 100; ++i)
    {
        // Both sides have the same range and the same loci, so the overlap is complete and no
        // locus is unpaired, whatever thresholds are drawn.
        auto const child = ChromosomePair::Recombine(parent, parent);
        ASSERT_TRUE(child.has_value());
        ASSERT_EQ(child->GetAlleles().size(), parent.GetAlleles().size());
        for (auto const& [locus, alleles] : child->GetAlleles())
        {
            // No allele is copied: the child shares the parent's gene objects.
            EXPECT_EQ(alleles.first, parent.GetAlleles().at(locus).first);
            // The parent holds the same gene on both sides, so crossovers cannot change the result
            // and its first allele serves for both comparisons.
            EXPECT_EQ(alleles.second, parent.GetAlleles().at(locus).first);
        }
    }
}

TEST(ChromosomePair, RecombinationNeedsRangesThatOverlapAlmostCompletely)
{
    struct Case
    {
        Zoan::Range<unsigned> a;
        Zoan::Range<unsigned> b;
        bool pairs;
    };
    std::vector<Case> const cases = {
        {{0, 1000}, {1000, 0}, true},        // the same loci, bounds in either order
        {{0, 100}, {100, 200}, true},        // meeting in one locus counts as full overlap
        {{100, 0}, {200, 100}, true},        // the same, reversed bounds
        {{0, 1000}, {100, 1000}, false},     // 90 % overlap is below the least threshold, 0.95
        {{0, 1000}, {2, 1000}, true},        // 99.8 % overlap
        {{0, 100}, {99, 200}, false},        // two loci in common of 201
        {{0, 10}, {20, 4294967295u}, false}, // disjoint: the gap is a negative overlap
        {{4294967295u, 20}, {10, 0}, false}, // the same with the sides exchanged
        {{0, 4294967295u}, {0, 4294967295u}, true},
    };
    // The seed makes the run repeatable, while 200 attempts per case try many different
    // thresholds.
    Random::entropy_.seed(4);
    for (auto const& [a, b, pairs] : cases)
    {
        int paired = 0;
        for (int i = 0; i < 200; ++i)
        {
            // Two empty chosen chromosomes pair into an empty child whenever the ranges do.
            auto const child = ChromosomePair::Recombine(Empty(a, a), Empty(b, b));
            // The bool counts as 0 or 1, so paired is the number of successes.
            paired += child.has_value();
            if (child)
            {
                EXPECT_TRUE(child->GetAlleles().empty());
            }
        }
        // A mixed count would mean that a case falls between the thresholds. An overlap of 0.9 is
        // below 0.95 and must always fail; 0.998 is above 0.99 and must always pass.
        EXPECT_EQ(paired, pairs ? 200 : 0) << a.First << ".." << a.Last << " with " << b.First << ".." << b.Last;
    }
}

TEST(ChromosomePair, RecombinationNeedsAlmostEveryLocusOnBothSides)
{
    auto const gene = MakeGene(1.0);
    // Builds loci from skip up to skip + count - 1. With count 94 and skip 6 these are 6 to 99, so
    // b holds a subset of the loci of a.
    auto withLoci = [&](unsigned count, unsigned skip)
    {
        std::vector<std::pair<unsigned, std::shared_ptr<Gene>>> genes;
        for (unsigned locus = 0; locus < count + skip; ++locus)
        {
            if (locus >= skip)
            {
                genes.emplace_back(locus, gene);
            }
        }
        return Homozygous({0, 1000}, genes);
    };
    struct Case
    {
        unsigned missing;
        bool pairs;
    };
    // 100 loci in a, the first few missing in b: the share of unpaired loci against a threshold of 1 % to 5 %.
    std::vector<Case> const cases = {{0, true}, {1, true}, {6, false}, {20, false}};
    // One missing locus stays within even the strictest threshold, and six exceed the loosest one,
    // so each case has a fixed outcome.
    Random::entropy_.seed(8);
    for (auto const& [missing, pairs] : cases)
    {
        ChromosomePair const a = withLoci(100, 0);
        ChromosomePair const b = withLoci(100 - missing, missing);
        int paired = 0;
        for (int i = 0; i < 100; ++i)
        {
            paired += ChromosomePair::Recombine(a, b).has_value();
        }
        EXPECT_EQ(paired, pairs ? 100 : 0) << missing << " loci missing";
    }
}

TEST(ChromosomePair, RecombinationChoosesOneChromosomeOfEachParent)
{
    auto const aA = MakeGene(1.0);
    auto const aB = MakeGene(2.0);
    auto const bA = MakeGene(3.0);
    auto const bB = MakeGene(4.0);
    // Four different genes share locus 50, one per chromosome, so the child's two pointers reveal
    // which chromosome each parent gave.
    ChromosomePair const a({0, 100}, {0, 100}, {{50, {aA, aB}}});
    ChromosomePair const b({0, 100}, {0, 100}, {{50, {bA, bB}}});
    Random::entropy_.seed(12);
    for (int i = 0; i < 50; ++i)
    {
        // The copy is taken anew in each round because the number of draws in a recombination
        // varies with its crossovers.
        std::mt19937 mirror = Random::entropy_;
        bool const coinA = Coin(mirror);
        bool const coinB = Coin(mirror);
        auto const child = ChromosomePair::Recombine(a, b);
        ASSERT_TRUE(child.has_value());
        auto const& [first, second] = child->GetAlleles().at(50);
        auto const fromA = coinA ? aA : aB;
        auto const fromB = coinB ? bA : bB;
        // Crossovers may have exchanged the two.
        EXPECT_TRUE((first == fromA && second == fromB) || (first == fromB && second == fromA));
    }
}

TEST(ChromosomePair, OneCrossoverExchangesTheAllelesFromItsPointOn)
{
    for (bool const swapAtStart : {false, true})
    {
        // The point must lie strictly inside the range so that its two neighbours are valid loci
        // as well. Nothing between this call and Recombine may take engine output, or the chosen
        // draws would no longer apply.
        CrossoverDraws const draws =
            SeedFor(0, 1000,
                    [&](CrossoverDraws const& d)
                    { return d.count == 1 && d.swap == swapAtStart && d.points[0] > 0 && d.points[0] < 1000; });
        unsigned const point = draws.points[0];
        std::vector<std::shared_ptr<Gene>> aGenes;
        std::vector<std::shared_ptr<Gene>> bGenes;
        ChromosomePair::AlleleMap aAlleles;
        ChromosomePair::AlleleMap bAlleles;
        std::vector<unsigned> const loci = {point - 1, point, point + 1};
        for (unsigned locus : loci)
        {
            // Each parent gets its own gene at each locus, held on both chromosomes. The coins
            // that choose a chromosome therefore make no difference, and an address identifies the
            // parent.
            aGenes.push_back(MakeGene(1.0));
            bGenes.push_back(MakeGene(2.0));
            aAlleles[locus] = {aGenes.back(), aGenes.back()};
            bAlleles[locus] = {bGenes.back(), bGenes.back()};
        }
        ChromosomePair const a({0, 1000}, {0, 1000}, std::move(aAlleles));
        // The bounds run opposite to those of a, which makes an exchange of the First bounds
        // visible: 0 to 1000 and 1000 to 0 become 1000 to 1000 and 0 to 0.
        ChromosomePair const b({1000, 0}, {1000, 0}, std::move(bAlleles));

        auto const child = ChromosomePair::Recombine(a, b);
        ASSERT_TRUE(child.has_value());
        // With the point at 500 and no swap at the start, locus 499 keeps its sides while 500 and
        // 501 are exchanged. With a swap at the start, only 499 is exchanged.
        for (std::size_t i = 0; i < loci.size(); ++i)
        {
            // The point takes effect at its own locus.
            bool const exchanged = (loci[i] >= point) != swapAtStart;
            auto const& [first, second] = child->GetAlleles().at(loci[i]);
            EXPECT_EQ(first, exchanged ? bGenes[i] : aGenes[i]) << "locus " << loci[i] << ", point " << point;
            EXPECT_EQ(second, exchanged ? aGenes[i] : bGenes[i]);
        }
        // An odd number of crossovers exchanges the First bounds; the Last bounds stay.
        EXPECT_EQ(child->GetARange().First, 1000u);
        EXPECT_EQ(child->GetARange().Last, 1000u);
        EXPECT_EQ(child->GetBRange().First, 0u);
        EXPECT_EQ(child->GetBRange().Last, 0u);
    }
}

TEST(ChromosomePair, SerialisesRangesAndOneRecordPerLocusWithSortedKeys)
{
    auto const gene = MakeGene(2.5, 1);
    ChromosomePair::AlleleMap alleles;
    // Locus 7 is inserted first, yet its record is written after that of locus 4, because the map
    // is ordered by locus.
    alleles[7] = {gene, gene};
    // A missing allele is written as an empty object with an empty name, so each record has the
    // same keys.
    alleles[4] = {nullptr, MakeGene(-1.0, 3)};
    // The range keeps its bounds in the given order, and the largest 32-bit unsigned value must
    // not turn negative in the text.
    ChromosomePair const pair({3, 12}, {4294967295u, 5}, std::move(alleles));
    EXPECT_EQ(ChromosomePair::Serialise(pair).dump(),
              R"({"ARange":{"First":3,"Last":12},)"
              R"("Alleles":[{"GeneA":{},"GeneB":{"Value":3,"dominance":-1.0},"Locus":4,"NameA":"","NameB":"TestGene"},)"
              R"({"GeneA":{"Value":1,"dominance":2.5},"GeneB":{"Value":1,"dominance":2.5},"Locus":7,)"
              R"("NameA":"TestGene","NameB":"TestGene"}],)"
              R"("BRange":{"First":4294967295,"Last":5}})");

    // Without alleles the list is written as an empty array, not as null.
    EXPECT_EQ(ChromosomePair::Serialise(ChromosomePair({0, 0}, {0, 0}, {})).dump(),
              R"({"ARange":{"First":0,"Last":0},"Alleles":[],"BRange":{"First":0,"Last":0}})");
}
