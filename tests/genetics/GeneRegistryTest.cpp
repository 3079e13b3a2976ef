/*
 * Pins down the order in which the gene registry holds its types, both by name and within each
 * tag. NextPick forecasts the index that the factory is about to draw, and the gene that then
 * comes back must have the name at that index. The order matters because a seed selects a type by
 * position: moving a registration changes which genes the same seed produces. The final test
 * builds each type by name and checks that it is sized for the brain width it was given.
 */
#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Random.h"
#include "genetics/ChromosomePair.h"
#include "genetics/GeneFactory.h"
#include "genetics/Genome.h"
#include "genetics/genes/GeneBrain.h"
#include "genetics/genes/GeneEffectorBase.h"
#include "genetics/genes/GeneSenseBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using Tag = GeneFactory::Tag;

// The registry's names in the byte order its by-name map keeps them.
std::vector<std::string> const NAMES = {
    "GeneBrain",
    "GeneEffectorFilterMouth",
    "GeneEffectorProboscisMouth",
    "GeneEffectorSpike",
    "GeneEffectorSpringTail",
    "GeneEffectorTail",
    "GenePigment",
    "GeneSenseLunarCycle",
    "GeneSenseMagneticField",
    "GeneSenseRandom",
    "GeneSenseSine",
    "GeneSenseTraitsInArea",
    "GeneSenseTraitsRaycast",
    "GeneSenseTraitsSelf",
    "GeneSenseTraitsTouching",
};

// Which type a uniform pick over count candidates chooses, for the engine as it stands.
std::size_t NextPick(std::size_t count)
{
    // Working on a copy leaves the shared engine where it was, so the factory then draws the same
    // index. The count must be at least one, since count - 1 would wrap around for zero.
    std::mt19937 mirror = Random::entropy_;
    return std::uniform_int_distribution<unsigned long long>(0, count - 1)(mirror);
}
} // namespace

TEST(GeneRegistry, FifteenDistinctNamesInByteOrderAndARandomGeneIndexesThem)
{
    ASSERT_EQ(NAMES.size(), 15u);
    EXPECT_TRUE(std::ranges::is_sorted(NAMES));
    // In a sorted list equal names would stand next to each other, so finding no equal neighbours
    // proves that they are all distinct.
    EXPECT_EQ(std::ranges::adjacent_find(NAMES), NAMES.end());

    Random::entropy_.seed(61);
    std::set<std::size_t> picked;
    for (int i = 0; i < 300; ++i)
    {
        // The forecast is made anew before each call, because building the chosen gene can take
        // further numbers and so move the engine by varying amounts.
        std::size_t const index = NextPick(NAMES.size());
        picked.insert(index);
        ASSERT_EQ(GeneFactory::Get().GenerateRandomGene(7)->GetName(), NAMES[index]);
    }
    // Each position was chosen at least once, so all fifteen names have been compared with the
    // registry, not just the ones that come up early.
    EXPECT_EQ(picked.size(), NAMES.size());
}

TEST(GeneRegistry, EachTagListsItsTypesInRegistrationOrder)
{
    // The order inside each vector is part of the check. Under Effector, index 0 must give
    // GeneEffectorTail, whereas sorting by name would put GeneEffectorFilterMouth there. The wider
    // tags run through the narrower ones in turn: Sense is TraitSense followed by
    // EnvironmentSense, and Effector is Propulsion followed by Mouth.
    std::map<Tag, std::vector<std::string>> const tags = {
        {Tag::Brain, {"GeneBrain"}},
        {Tag::Sense,
         {"GeneSenseTraitsTouching", "GeneSenseTraitsInArea", "GeneSenseTraitsRaycast", "GeneSenseTraitsSelf",
          "GeneSenseMagneticField", "GeneSenseRandom", "GeneSenseSine", "GeneSenseLunarCycle"}},
        {Tag::TraitSense,
         {"GeneSenseTraitsTouching", "GeneSenseTraitsInArea", "GeneSenseTraitsRaycast", "GeneSenseTraitsSelf"}},
        {Tag::EnvironmentSense, {"GeneSenseMagneticField", "GeneSenseRandom", "GeneSenseSine", "GeneSenseLunarCycle"}},
        {Tag::Effector,
         {"GeneEffectorTail", "GeneEffectorSpringTail", "GeneEffectorFilterMouth", "GeneEffectorProboscisMouth"}},
        {Tag::SelfSense, {"GeneSenseTraitsSelf"}},
        {Tag::Mouth, {"GeneEffectorFilterMouth", "GeneEffectorProboscisMouth"}},
        {Tag::Propulsion, {"GeneEffectorTail", "GeneEffectorSpringTail"}},
        {Tag::Pigment, {"GenePigment"}},
        {Tag::Weapon, {"GeneEffectorSpike"}},
    };
    Random::entropy_.seed(67);
    for (auto const& [tag, names] : tags)
    {
        SCOPED_TRACE(static_cast<int>(tag));
        std::set<std::size_t> picked;
        for (int i = 0; i < 60; ++i)
        {
            // The range is the size of this tag's list, so a missing or an extra registration
            // shifts the forecast and shows up as a wrong name.
            std::size_t const index = NextPick(names.size());
            picked.insert(index);
            ASSERT_EQ(GeneFactory::Get().GenerateRandomGene(tag, 7)->GetName(), names[index]);
        }
        EXPECT_EQ(picked.size(), names.size());
    }
}

TEST(GeneRegistry, EveryTypeGeneratedByItsDocumentNameTakesTheBrainWidth)
{
    Random::entropy_.seed(71);
    for (std::string const& name : NAMES)
    {
        SCOPED_TRACE(name);
        auto const genome = GeneFactory::Get().GenerateCustomGenome(std::map<std::string, unsigned>{{name, 1}}, 7);
        // The document's allele name is the name the registry generates by.
        nlohmann::json const document = ChromosomePair::Serialise(genome->chromosomes_.at(0));
        // The size is asserted before element 0 is read. Using at() for the key makes a missing
        // "Alleles" throw, which operator[] on a constant document does not promise.
        ASSERT_EQ(document.at("Alleles").size(), 1u);
        EXPECT_EQ(document["Alleles"][0]["NameA"], name);

        genome->ForEach(
            [&](Gene const& gene)
            {
                EXPECT_EQ(gene.GetName(), name);
                // The width is found on a different side for each kind: a sense feeds the brain,
                // so its outputs must number 7, while an effector reads from the brain, so its
                // inputs must. A brain carries the width itself.
                if (auto const* sense = dynamic_cast<GeneSenseBase const*>(&gene))
                {
                    EXPECT_EQ(sense->GetOutputConnections()->GetOutputCount(), 7u);
                }
                else if (auto const* effector = dynamic_cast<GeneEffectorBase const*>(&gene))
                {
                    EXPECT_EQ(effector->GetInputConnections()->GetInputCount(), 7u);
                }
                else if (auto const* brain = dynamic_cast<GeneBrain const*>(&gene))
                {
                    EXPECT_EQ(brain->GetBrain()->width_, 7u);
                }
                else
                {
                    // A type that is none of the three must be the pigment, so a new kind of gene
                    // without a branch of its own fails here.
                    EXPECT_EQ(name, "GenePigment");
                }
            });
    }
}
