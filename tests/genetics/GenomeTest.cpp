/*
 * Checks what a genome expresses, in what order, and how it sums itself up as text. At each locus
 * only the dominant allele counts, and loci are visited in ascending order within a pair, pair
 * after pair. GetPhenoType runs the chosen genes in that order on one phenotype, so a value that
 * is set, like the brain, comes from the last gene, while a value that is added to, like the
 * metabolism, collects every gene's share. RecordingGene makes both visible through its log, brain
 * and cost.
 */
#include "GenomeTestSupport.h"

#include "genetics/Genome.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace GenomeTesting;

namespace
{

// The gene keeps only a pointer to the log, so the log must outlive every expression of the gene.
std::shared_ptr<Gene> Recording(int id, double dominance, std::vector<int>& log)
{
    return std::make_shared<RecordingGene>(id, dominance, &log);
}

TEST(GenomeTest, EmptyGeneListExpressesIntoStartValuesAndDefaultBrain)
{
    Genome const genome(std::vector<std::shared_ptr<Gene>>{});
    ASSERT_EQ(genome.chromosomes_.size(), 1u);
    EXPECT_EQ(genome.GetGeneCount(), 0u);

    auto swimmer = MakeSwimmer();
    Phenotype const phenotype = genome.GetPhenoType(*swimmer);
    // No gene sets a colour, so it stays invalid, while the metabolism keeps its start value.
    EXPECT_FALSE(phenotype.colour.isValid());
    EXPECT_EQ(phenotype.baseMetabolism, 0.00002);
    EXPECT_TRUE(phenotype.senses.empty());
    EXPECT_TRUE(phenotype.effectors.empty());
    ASSERT_TRUE(phenotype.brain);
    EXPECT_EQ(phenotype.brain->width_, 7u);
    ASSERT_EQ(phenotype.brain->layers_.size(), 1u);
    auto const& layer = phenotype.brain->layers_[0];
    ASSERT_EQ(layer.size(), 7u);
    for (std::size_t row = 0; row < 7; ++row)
    {
        for (std::size_t column = 0; column < 7; ++column)
        {
            // Ones on the diagonal and zeros elsewhere make the default brain hand each of its 7
            // inputs on unchanged.
            EXPECT_EQ(layer[row][column], row == column ? 1.0 : 0.0);
        }
    }
}

// Each locus of the first pair holds one dominance case; the second pair checks that pairs come after one another.
TEST(GenomeTest, OnlyTheDominantAlleleOfEachLocusIsVisitedCountedAndExpressed)
{
    std::vector<int> log;
    std::vector<ChromosomePair> pairs;
    pairs.push_back(MakePair(0, 1000,
                             {
                                 {50, {Recording(1, 3.0, log), Recording(2, 3.0, log)}}, // tie: B
                                 {10, {Recording(3, 4.0, log), Recording(4, 3.0, log)}}, // A greater
                                 {20, {Recording(5, 3.0, log), Recording(6, 4.0, log)}}, // B greater
                                 {30, {Recording(7, -9.0, log), nullptr}},               // A alone
                                 {40, {nullptr, Recording(8, -9.0, log)}},               // B alone
                             }));
    pairs.push_back(MakePair(0, 1000, {{5, Homozygous(Recording(9, 1.0, log))}}));
    Genome const genome(std::move(pairs), 0, 0);

    // The loci are given out of order but visited as 10, 20, 30, 40, 50, which gives ids 3, 6, 7,
    // 8, 2; the second pair adds 9. Ids 7 and 8 are expressed despite a dominance of -9, because
    // the other allele is missing.
    std::vector<int> const expected{3, 6, 7, 8, 2, 9};
    EXPECT_EQ(genome.GetGeneCount(), 6u);

    std::vector<int> visited;
    genome.ForEach([&visited](Gene const& gene) { visited.push_back(static_cast<RecordingGene const&>(gene).id_); });
    EXPECT_EQ(visited, expected);

    auto swimmer = MakeSwimmer();
    // Only expression writes to the log, so the visit by ForEach above has left it empty and it
    // holds this call alone.
    genome.GetPhenoType(*swimmer);
    EXPECT_EQ(log, expected);
}

TEST(GenomeTest, LastExpressedBrainGeneProvidesTheBrainAndEveryBrainGenePays)
{
    // Three separate objects let the checks compare pointers and so tell whose brain was kept.
    auto const first = std::make_shared<NeuralNetwork>(1u, 3u, NeuralNetwork::InitialWeights::PassThrough);
    auto const second = std::make_shared<NeuralNetwork>(2u, 3u, NeuralNetwork::InitialWeights::PassThrough);
    auto const third = std::make_shared<NeuralNetwork>(3u, 3u, NeuralNetwork::InitialWeights::PassThrough);
    auto brainGene = [](std::shared_ptr<NeuralNetwork> const& brain, double cost)
    { return Homozygous(std::make_shared<RecordingGene>(0, 1.0, nullptr, brain, cost)); };
    auto swimmer = MakeSwimmer();

    // A higher locus of the same pair wins.
    std::vector<ChromosomePair> onePair;
    // Locus 90 is listed first but expressed last, so its brain replaces the one from locus 10.
    // Both costs stay, and the total is 0.000023.
    onePair.push_back(MakePair(0, 100, {{90, brainGene(second, 2e-6)}, {10, brainGene(first, 1e-6)}}));
    Phenotype const samePair = Genome(std::move(onePair), 0, 0).GetPhenoType(*swimmer);
    EXPECT_EQ(samePair.brain, second);
    EXPECT_DOUBLE_EQ(samePair.baseMetabolism, 0.00002 + 1e-6 + 2e-6);

    // A later pair wins over a higher locus of an earlier one.
    std::vector<ChromosomePair> twoPairs;
    twoPairs.push_back(MakePair(0, 100, {{90, brainGene(second, 2e-6)}}));
    // Locus 10 is lower than 90, but its pair comes later, and the order of pairs goes before the
    // order of loci.
    twoPairs.push_back(MakePair(0, 100, {{10, brainGene(third, 4e-6)}}));
    Phenotype const laterPair = Genome(std::move(twoPairs), 0, 0).GetPhenoType(*swimmer);
    EXPECT_EQ(laterPair.brain, third);
    EXPECT_DOUBLE_EQ(laterPair.baseMetabolism, 0.00002 + 2e-6 + 4e-6);
}

TEST(GenomeTest, TextFormCountsPairsOccupiedLociAndBothMutationCounters)
{
    std::vector<int> log;
    std::vector<ChromosomePair> pairs;
    pairs.push_back(MakePair(0, 100, {{1, {Recording(1, 1.0, log), Recording(2, 2.0, log)}}}));
    pairs.push_back(
        MakePair(0, 100, {{1, Homozygous(Recording(3, 1.0, log))}, {2, {nullptr, Recording(4, 1.0, log)}}}));

    EXPECT_EQ(fmt::format("{}", Genome(std::vector<std::shared_ptr<Gene>>{})), "1 chromosomes, 0 genes, 0 mutations");
    // A locus counts once whether it holds one allele or two, so the pairs give 1 + 2 = 3 genes.
    // The mutations are the sum of both counters, 3 + 2 = 5.
    EXPECT_EQ(fmt::format("{}", Genome(std::move(pairs), 3, 2)), "2 chromosomes, 3 genes, 5 mutations");
    EXPECT_EQ(fmt::format("{}", Genome({}, 0, 1)), "0 chromosomes, 0 genes, 1 mutations");

    std::vector<std::shared_ptr<Gene>> twelve;
    for (int id = 0; id < 12; ++id)
    {
        twelve.push_back(Recording(id, 1.0, log));
    }
    // Twelve genes are reported only if each one from the list got a locus of its own.
    EXPECT_EQ(fmt::format("{}", Genome(std::move(twelve))), "1 chromosomes, 12 genes, 0 mutations");
}

} // namespace
