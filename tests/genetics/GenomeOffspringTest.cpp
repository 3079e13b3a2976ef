/*
 * Checks how two genomes make a child and how Mutate changes a genome and its counters.
 * CreateOffspring gives null when the pair counts differ, when a recombination fails or when no
 * pair is left; otherwise the child starts from the averaged counters of its parents and is
 * mutated as the parameters ask. A standard deviation of zero turns the random counts into fixed
 * ones, which lets a test ask for exactly one mutation. Where the kind of mutation is still
 * random, tests repeat trials and compare shares, or go on until the wanted kind turns up.
 */
#include "GenomeTestSupport.h"

#include "genetics/genes/GenePigment.h"
#include "world/UniverseParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace GenomeTesting;

namespace
{

// Each mean is followed by its own standard deviation, genes before chromosomes; the other
// parameters keep their defaults.
UniverseParameters Mutations(double meanGenes, double genesStdDev, double meanChromosomes, double chromosomesStdDev)
{
    UniverseParameters parameters;
    parameters.meanGeneMutationCount = meanGenes;
    parameters.geneMutationStdDev = genesStdDev;
    parameters.meanChromosomeMutationCount = meanChromosomes;
    parameters.chromosomeMutationStdDev = chromosomesStdDev;
    return parameters;
}

UniverseParameters const NO_MUTATIONS = Mutations(0.0, 0.0, 0.0, 0.0);
UniverseParameters const ONE_CHROMOSOME_MUTATION = Mutations(0.0, 0.0, 1.0, 0.0);

// A pair that recombines with itself at every draw: equal ranges, homozygous loci.
ChromosomePair CompatiblePair(unsigned first, unsigned last, int genes)
{
    std::map<unsigned, Alleles> alleles;
    for (int i = 0; i < genes; ++i)
    {
        // Loci start just above the lower end, whichever end that is: the range 500 to 10 with
        // three genes gives loci 11, 12 and 13. The caller must keep the gene count below the
        // width of the range, or loci fall outside it.
        unsigned const locus = std::min(first, last) + 1 + static_cast<unsigned>(i);
        alleles.emplace(locus, Homozygous(std::make_shared<RecordingGene>(i, 1.0)));
    }
    return MakePair(first, last, std::move(alleles));
}

// The list's elements are copied, so naming one pair twice gives two pairs that hold the same gene
// objects.
std::vector<ChromosomePair> Pairs(std::initializer_list<ChromosomePair> pairs)
{
    return pairs;
}

TEST(GenomeOffspringTest, DifferentPairCountsGiveNoChildWithoutDrawing)
{
    Genome const two(Pairs({CompatiblePair(0, 100, 1), CompatiblePair(0, 100, 1)}), 0, 0);
    Genome const three(Pairs({CompatiblePair(0, 100, 1), CompatiblePair(0, 100, 1), CompatiblePair(0, 100, 1)}), 0, 0);
    // Comparing whole engine states shows that nothing was drawn, which a comparison of results
    // could not.
    auto const before = Random::entropy_;

    EXPECT_EQ(Genome::CreateOffspring(two, three, UniverseParameters{}), nullptr);
    EXPECT_EQ(Genome::CreateOffspring(three, two, UniverseParameters{}), nullptr);
    EXPECT_EQ(Random::entropy_, before);
}

TEST(GenomeOffspringTest, AnyFailedRecombinationGivesNoChild)
{
    // Disjoint ranges never pair, whatever is drawn.
    ChromosomePair const near = CompatiblePair(0, 1000, 2);
    ChromosomePair const far = CompatiblePair(2000000, 3000000, 2);
    Genome const parent(Pairs({near, near}), 0, 0);
    // The failing pair stands once at the front and once at the back, so a good pair before or
    // after it must not rescue the child.
    Genome const failsFirst(Pairs({far, near}), 0, 0);
    Genome const failsLast(Pairs({near, far}), 0, 0);

    for (int trial = 0; trial < 20; ++trial)
    {
        EXPECT_EQ(Genome::CreateOffspring(parent, failsFirst, NO_MUTATIONS), nullptr);
        EXPECT_EQ(Genome::CreateOffspring(parent, failsLast, NO_MUTATIONS), nullptr);
        // The parent crossed with itself is the control: it shows that the nulls above come from
        // the far pair.
        EXPECT_NE(Genome::CreateOffspring(parent, parent, NO_MUTATIONS), nullptr);
    }
    // The pair counts match here, at zero, but a child without pairs is no child.
    EXPECT_EQ(Genome::CreateOffspring(Genome({}, 0, 0), Genome({}, 0, 0), NO_MUTATIONS), nullptr);
}

TEST(GenomeOffspringTest, WithoutMutationsTheChildKeepsTheAveragedCountersAndTheParentsPairs)
{
    ChromosomePair const pair = CompatiblePair(500, 10, 3);
    Genome const mother(Pairs({pair}), 3, 1);
    Genome const father(Pairs({pair}), 4, 2);

    auto const child = Genome::CreateOffspring(mother, father, NO_MUTATIONS);
    ASSERT_NE(child, nullptr);
    // Averages round down: (3 + 4) / 2 gives 3 and (1 + 2) / 2 gives 1.
    EXPECT_EQ(child->geneMutationCount_, 3u);
    EXPECT_EQ(child->chromosomeMutationCount_, 1u);
    ASSERT_EQ(child->chromosomes_.size(), 1u);
    EXPECT_EQ(ChromosomePair::Serialise(child->chromosomes_[0]), ChromosomePair::Serialise(pair));

    // Counters near the top of their range average without wrapping.
    std::uint64_t const top = std::numeric_limits<std::uint64_t>::max();
    // Adding top and top - 1 directly would overflow 64 bits. The true average lies half a step
    // above top - 1 and rounds down to it.
    auto const old =
        Genome::CreateOffspring(Genome(Pairs({pair}), top, top - 1), Genome(Pairs({pair}), top, top), NO_MUTATIONS);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->geneMutationCount_, top);
    EXPECT_EQ(old->chromosomeMutationCount_, top - 1);
}

TEST(GenomeOffspringTest, TheSameSeedGivesTheSameOffspring)
{
    std::vector<std::shared_ptr<Gene>> genes;
    for (int i = 0; i < 6; ++i)
    {
        // These genes are made before any reseeding, but all three runs start from the same
        // mother, so their values do not affect the comparison.
        genes.push_back(GenePigment::Generate());
    }
    auto const mother = std::make_shared<Genome>(std::move(genes));
    UniverseParameters const busy = Mutations(6.0, 3.0, 3.0, 1.0);

    auto offspring = [&]()
    {
        std::vector<nlohmann::json> documents;
        auto parent = mother;
        // A lineage can end early when no child results. The null child is still serialised, as an
        // empty object, so the point where a line ends is compared too.
        for (int generation = 0; generation < 10 && parent; ++generation)
        {
            parent = Genome::CreateOffspring(*parent, *parent, busy);
            documents.push_back(Genome::Serialise(parent));
        }
        return documents;
    };

    Reseed(2024);
    auto const first = offspring();
    Reseed(2024);
    auto const second = offspring();
    // A different seed must change the outcome; otherwise the equality below would also hold for
    // offspring that ignored the draws.
    Reseed(7);
    auto const other = offspring();

    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

// Gaussian draws with no spread equal their mean, so each count is the truncation of the mean.
TEST(GenomeOffspringTest, MutationCountsAreTheDrawsTruncatedAndClampedToTheUnsignedRange)
{
    struct Case
    {
        double mean;
        std::uint64_t added;
    };
    // 4.9 is cut to 4 rather than raised to 5, negative draws count as 0, and 1e30 stops at the
    // largest 32-bit value. Added to the starting 10, that last case gives 4294967305, so the
    // counter itself must be wider than 32 bits.
    Case const cases[] = {
        {0.0, 0}, {0.7, 0}, {4.9, 4}, {2.5, 2}, {-3.0, 0}, {1e30, 4294967295u}, {-1e30, 0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.mean);
        // Without pairs no gene mutation has anywhere to go, yet each one drawn is counted.
        Genome genome({}, 10, 20);
        genome.Mutate(Mutations(c.mean, 0.0, 0.0, 0.0));
        EXPECT_EQ(genome.geneMutationCount_, 10 + c.added);
        EXPECT_EQ(genome.chromosomeMutationCount_, 20u);
    }

    Genome genome({}, 10, 20);
    genome.Mutate(Mutations(0.0, 0.0, 2.5, 0.0));
    EXPECT_EQ(genome.chromosomeMutationCount_, 22u);
    // A negative draw adds nothing and must not lower the counter, which stays at the 22 reached
    // above.
    genome.Mutate(Mutations(0.0, 0.0, -1.0, 0.0));
    EXPECT_EQ(genome.chromosomeMutationCount_, 22u);
}

// The gene count is drawn first and the chromosome count second, both before any mutation draws.
TEST(GenomeOffspringTest, TheGeneCountIsDrawnBeforeTheChromosomeCount)
{
    for (unsigned seed : {3u, 17u, 101u})
    {
        SCOPED_TRACE(seed);
        Reseed(seed);
        // These two calls repeat what Mutate should draw. The means and spreads differ, so taking
        // them in the other order would give other counts.
        double const geneDraw = Random::Gaussian(1000.0, 100.0);
        double const chromosomeDraw = Random::Gaussian(5.0, 1.0);

        Reseed(seed);
        Genome genome({}, 0, 0);
        genome.Mutate(Mutations(1000.0, 100.0, 5.0, 1.0));
        EXPECT_EQ(genome.geneMutationCount_, static_cast<std::uint64_t>(geneDraw));
        EXPECT_EQ(genome.chromosomeMutationCount_, static_cast<std::uint64_t>(std::max(chromosomeDraw, 0.0)));
    }
}

TEST(GenomeOffspringTest, EachGeneMutationReplacesOneAlleleByAMutatedCopy)
{
    // One object serves as both alleles, so mutating it in place would change both and raise its
    // own count, which must stay 0.
    auto const gene = std::make_shared<RecordingGene>(1, 1.0);
    Genome genome(Pairs({MakePair(0, 100, {{7, Homozygous(gene)}})}), 0, 0);

    genome.Mutate(Mutations(4.0, 0.0, 0.0, 0.0));

    EXPECT_EQ(genome.geneMutationCount_, 4u);
    EXPECT_EQ(gene->mutations_, 0u);
    auto const& alleles = genome.chromosomes_[0].GetAlleles().at(7);
    auto const mutations = [](std::shared_ptr<Gene> const& allele)
    { return static_cast<RecordingGene const&>(*allele).mutations_; };
    // A copy carries its predecessor's count forward, so the two lines together hold all four
    // mutations however they were shared out, for example 3 and 1.
    EXPECT_EQ(mutations(alleles.first) + mutations(alleles.second), 4u);
}

TEST(GenomeOffspringTest, ChromosomeMutationKindsFollowTheirWeights)
{
    Genome const parent(Pairs({CompatiblePair(0, 1000, 2)}), 0, 0);
    int const trials = 6000;
    int none = 0;
    int doubled = 0;
    for (int trial = 0; trial < trials; ++trial)
    {
        auto const child = Genome::CreateOffspring(parent, parent, ONE_CHROMOSOME_MUTATION);
        if (!child)
        {
            ++none; // the only pair deleted
            continue;
        }
        EXPECT_EQ(child->chromosomeMutationCount_, 1u);
        // With a single pair, duplicating the whole genome also ends at two pairs, so it is
        // counted here.
        doubled += child->chromosomes_.size() == 2 ? 1 : 0;
    }
    // The weights add up to 0.982, so the expected shares are about 0.041 and 0.043. Over 6000
    // trials the standard deviation is about 0.0026, which leaves the margin of 0.012 more than
    // four of them; fewer trials would need a wider one.
    EXPECT_NEAR(none / double(trials), 0.04 / 0.982, 0.012);
    EXPECT_NEAR(doubled / double(trials), 0.042 / 0.982, 0.012);
}

TEST(GenomeOffspringTest, PairDeletionFavoursTheFrontPair)
{
    Genome const parent(Pairs({MakePair(0, 1000), MakePair(3000000000u, 4000000000u)}), 0, 0);
    int deletions = 0;
    int firstDeleted = 0;
    for (int trial = 0; trial < 20000; ++trial)
    {
        Genome genome = parent;
        genome.Mutate(ONE_CHROMOSOME_MUTATION);
        if (genome.chromosomes_.size() == 1)
        {
            ++deletions;
            // The ranges lie far apart, so the First of the remaining pair tells which one went:
            // 3000000000 means that the front pair was deleted.
            firstDeleted += genome.chromosomes_[0].GetARange().First == 3000000000u ? 1 : 0;
        }
    }
    // At 500 deletions the share has a standard deviation of about 0.019, so 0.06 is about three
    // of them, while an even choice between the pairs would give 0.5 and fail clearly.
    ASSERT_GT(deletions, 500);
    EXPECT_NEAR(firstDeleted / double(deletions), 0.75, 0.06);
}

TEST(GenomeOffspringTest, GenomeDuplicationAppendsACopyOfEveryPairInOrder)
{
    // The pairs hold one, two and three genes in different ranges, so a copy in the wrong place
    // cannot pass for the right one.
    Genome const parent(
        Pairs({CompatiblePair(0, 1000, 1), CompatiblePair(5000, 6000, 2), CompatiblePair(9000, 8000, 3)}), 0, 0);
    for (int trial = 0; trial < 50000; ++trial)
    {
        // Each trial starts from a fresh copy, so six pairs can only come from this one mutation
        // and not from several trials adding up.
        Genome genome = parent;
        genome.Mutate(ONE_CHROMOSOME_MUTATION);
        if (genome.chromosomes_.size() != 6)
        {
            continue;
        }
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(ChromosomePair::Serialise(genome.chromosomes_[i]),
                      ChromosomePair::Serialise(parent.chromosomes_[i]));
            EXPECT_EQ(ChromosomePair::Serialise(genome.chromosomes_[i + 3]),
                      ChromosomePair::Serialise(parent.chromosomes_[i]));
            EXPECT_EQ(genome.chromosomes_[i + 3].GetAlleles(), parent.chromosomes_[i].GetAlleles()); // the same gene objects
        }
        // Six pairs against three is a mismatch, so the duplicated genome has no child with its
        // own parent.
        EXPECT_EQ(Genome::CreateOffspring(genome, parent, NO_MUTATIONS), nullptr);
        return;
    }
    FAIL() << "no genome duplication drawn";
}

} // namespace
