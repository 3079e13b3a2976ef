/*
 * Checks which genes the factory makes when asked by type name, by tag or at random, and how a
 * complete random genome is put together. Most tests tally the gene names in a genome with
 * NameCounts and compare the tally with the request. The last test goes further and rebuilds a
 * random genome from a custom one, which works only if both take the same numbers from the shared
 * engine in the same order. Changing the order of draws in the factory therefore breaks it even
 * when the gene counts stay right.
 */
#include "TraitSenseGeneSupport.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/Random.h"
#include "genetics/ChromosomePair.h"
#include "genetics/GeneFactory.h"
#include "genetics/Genome.h"
#include "genetics/genes/GeneBrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>

namespace
{
using Tag = GeneFactory::Tag;

// How many genes of each type name the genome holds.
std::map<std::string, unsigned> NameCounts(Genome const& genome)
{
    std::map<std::string, unsigned> counts;
    // A name appears in the tally only once a gene carries it, so a type requested zero times is
    // missing from the map, not present with a zero.
    genome.ForEach([&](Gene const& gene) { ++counts[gene.GetName()]; });
    return counts;
}
} // namespace

TEST(GeneFactory, CustomGenomeByNameMakesTheCountedTypes)
{
    Random::entropy_.seed(41);
    // An unknown name is tolerated while its count is zero; the same name with a count of one
    // throws std::out_of_range, as checked below. The map type is spelled out because the function
    // is overloaded on names and tags.
    auto const genome = GeneFactory::Get().GenerateCustomGenome(
        std::map<std::string, unsigned>{{"GeneBrain", 2}, {"GenePigment", 3}, {"NoSuchGene", 0}}, 7);
    ASSERT_EQ(genome->chromosomes_.size(), 1u);
    EXPECT_EQ(genome->geneMutationCount_, 0u);
    EXPECT_EQ(genome->chromosomeMutationCount_, 0u);
    EXPECT_EQ(NameCounts(*genome), (std::map<std::string, unsigned>{{"GeneBrain", 2}, {"GenePigment", 3}}));

    EXPECT_THROW(GeneFactory::Get().GenerateCustomGenome(std::map<std::string, unsigned>{{"NoSuchGene", 1}}, 7),
                 std::out_of_range);
}

TEST(GeneFactory, CustomGenomeByTagMakesGenesOfTheTagsTypes)
{
    Random::entropy_.seed(43);
    // The zero entry for Pigment must leave no gene behind, so only the two brains are counted.
    auto const genome =
        GeneFactory::Get().GenerateCustomGenome(std::map<Tag, unsigned>{{Tag::Brain, 2}, {Tag::Pigment, 0}}, 7);
    EXPECT_EQ(NameCounts(*genome), (std::map<std::string, unsigned>{{"GeneBrain", 2}}));
}

TEST(GeneFactory, EachTagDrawsFromItsOwnTypes)
{
    struct Case
    {
        Tag tag;
        std::set<std::string> names;
    };
    std::vector<Case> const cases = {
        {Tag::Brain, {"GeneBrain"}},
        {Tag::Effector,
         {"GeneEffectorTail", "GeneEffectorSpringTail", "GeneEffectorFilterMouth", "GeneEffectorProboscisMouth"}},
        {Tag::Mouth, {"GeneEffectorFilterMouth", "GeneEffectorProboscisMouth"}},
        {Tag::Propulsion, {"GeneEffectorTail", "GeneEffectorSpringTail"}},
        {Tag::Pigment, {"GenePigment"}},
        {Tag::Weapon, {"GeneEffectorSpike"}},
    };
    Random::entropy_.seed(45);
    for (auto const& [tag, names] : cases)
    {
        std::set<std::string> made;
        // The largest set here has four types. If they are equally likely, the chance that 60
        // draws miss one is about 4 * 0.75^60, roughly one in ten million. Set equality also fails
        // when a tag yields a type from outside its list, such as a spike under Effector.
        for (int i = 0; i < 60; ++i)
        {
            made.insert(GeneFactory::Get().GenerateRandomGene(tag, 7)->GetName());
        }
        EXPECT_EQ(made, names) << "tag " << static_cast<int>(tag);
    }

    auto const spikes = GeneFactory::Get().GenerateCustomGenome(std::map<Tag, unsigned>{{Tag::Weapon, 2}}, 7);
    EXPECT_EQ(NameCounts(*spikes), (std::map<std::string, unsigned>{{"GeneEffectorSpike", 2}}));
}

TEST(GeneFactory, EmptyCountsMakeOnePairWithoutGenes)
{
    // Both overloads have to be called with a typed empty map, since a bare {} would fit either
    // one. A genome without genes still has its single chromosome pair.
    for (auto const& genome : {GeneFactory::Get().GenerateCustomGenome(std::map<Tag, unsigned>{}, 7),
                               GeneFactory::Get().GenerateCustomGenome(std::map<std::string, unsigned>{}, 7)})
    {
        ASSERT_EQ(genome->chromosomes_.size(), 1u);
        EXPECT_TRUE(genome->chromosomes_.front().GetAlleles().empty());
    }
}

TEST(GeneFactory, RandomGeneByTagIsOfARegisteredTypeAndWidth)
{
    Random::entropy_.seed(47);
    auto const brain = GeneFactory::Get().GenerateRandomGene(Tag::Brain, 7);
    // This must be an ASSERT: the static cast on the next line does not check the type, so the
    // test has to stop here if the gene is not a brain.
    ASSERT_EQ(brain->GetName(), "GeneBrain");
    EXPECT_EQ(std::static_pointer_cast<GeneBrain>(brain)->GetBrain()->width_, 7u);
    // The pigment takes no width.
    for (unsigned width : {0u, 7u, 1000u})
    {
        EXPECT_EQ(GeneFactory::Get().GenerateRandomGene(Tag::Pigment, width)->GetName(), "GenePigment");
    }
}

TEST(GeneFactory, RandomGeneChoosesAmongAllTypesUniformly)
{
    Random::entropy_.seed(53);
    std::map<std::string, unsigned> counts;
    unsigned const draws = 3000;
    for (unsigned i = 0; i < draws; ++i)
    {
        ++counts[GeneFactory::Get().GenerateRandomGene(7)->GetName()];
    }
    // With fifteen types, 3000 draws give an expected count of 200 each.
    double const expected = static_cast<double>(draws) / static_cast<double>(counts.size());
    for (auto const& [name, count] : counts)
    {
        // Four standard deviations of a binomial count: wide enough for fifteen types at once.
        EXPECT_NEAR(count, expected, 4.0 * std::sqrt(expected * (1.0 - 1.0 / static_cast<double>(counts.size()))))
            << name;
        // The name a gene reports is the name it is registered under.
        auto const genome = GeneFactory::Get().GenerateCustomGenome(std::map<std::string, unsigned>{{name, 1}}, 7);
        EXPECT_EQ(NameCounts(*genome), (std::map<std::string, unsigned>{{name, 1}}));
    }
    EXPECT_EQ(counts.count("GeneBrain"), 1u);
    EXPECT_EQ(counts.count("GenePigment"), 1u);
}

TEST(GeneFactory, RandomGenomeDrawsTheSpikeChanceFirstThenTheRolesInTagOrder)
{
    // The roles by tag, as a custom genome makes them once the spike chance has been drawn.
    auto const roles = [](unsigned spike)
    {
        // The counts add up to 11, or 12 with a spike, which is what the gene count is checked
        // against below. Sense and Effector stay at zero because the narrower tags TraitSense,
        // EnvironmentSense, Mouth and Propulsion supply those genes. A std::map is walked in key
        // order, so the roles are made in the order of the Tag values.
        return std::map<Tag, unsigned>{
            {Tag::Brain, 1}, {Tag::Sense, 0},      {Tag::TraitSense, 4}, {Tag::EnvironmentSense, 1}, {Tag::Effector, 0},
            {Tag::Mouth, 1}, {Tag::Propulsion, 1}, {Tag::Pigment, 3},    {Tag::Weapon, spike}};
    };
    // The engine is taken by reference, so each call moves it on exactly as far as the factory's
    // own draw of the chance must.
    auto const canonical = [](std::mt19937& engine)
    { return std::generate_canonical<double, std::numeric_limits<double>::digits>(engine); };
    for (bool const spiked : {false, true})
    {
        SCOPED_TRACE(spiked);
        // The chance lands just below the hundredth, or just above it, so that the bound itself is pinned.
        auto const fits = [spiked](double chance) { return spiked ? chance < 0.01 : chance >= 0.01 && chance < 0.03; };
        unsigned seed = 1;
        // Each turn seeds the engine, draws one chance and tests it. When the loop ends, seed is
        // the value that produced the accepted chance, but the local engine has already moved past
        // it, hence the reseeding below.
        for (std::mt19937 engine(seed); !fits(canonical(engine)); engine.seed(++seed))
        {
        }
        Reseed(seed);
        // The result is thrown away. The call only uses up the numbers that the random genome
        // spends on its spike chance, so that the custom genome starts on the same number as the
        // random one's first role.
        canonical(Random::entropy_);
        auto const expected = GeneFactory::Get().GenerateCustomGenome(roles(spiked ? 1 : 0), 7);

        Reseed(seed);
        auto const genome = GeneFactory::Get().GenerateRandomGenome(7);
        // Equal documents mean that the genes agree in their drawn values as well as in type and
        // number.
        EXPECT_EQ(Genome::Serialise(genome), Genome::Serialise(expected));
        EXPECT_EQ(genome->GetGeneCount(), spiked ? 12u : 11u);
        EXPECT_EQ(NameCounts(*genome).count("GeneEffectorSpike"), spiked ? 1u : 0u);
        EXPECT_EQ(NameCounts(*genome).at("GenePigment"), 3u);
        EXPECT_EQ(NameCounts(*genome).at("GeneBrain"), 1u);
    }
}
