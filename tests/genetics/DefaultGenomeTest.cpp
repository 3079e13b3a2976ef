/*
 * Checks the genome that GeneFactory builds by default, which one coin toss makes either from a
 * fixed preset list or through the generators, by gene name. The helpers search for a seed that
 * forces one branch, and the tests reseed the shared random stream with it before calling the
 * factory. Two tests inspect the resulting genes; the other two replay the expected draws and
 * compare whole genomes as JSON. Those replays depend on a strict order: reseed, spend the coin,
 * build the expected genome, reseed again, then call the factory.
 */
#include "TraitSenseGeneSupport.h"

#include "genetics/GeneFactory.h"
#include "genetics/genes/GeneBrain.h"
#include "genetics/genes/GeneEffectorBase.h"
#include "genetics/genes/GeneEffectorFilterMouth.h"
#include "genetics/genes/GeneEffectorTail.h"
#include "genetics/genes/GenePigment.h"
#include "genetics/genes/GeneSenseMagneticField.h"
#include "genetics/genes/GeneSenseRandom.h"
#include "genetics/genes/GeneSenseTraitsInArea.h"
#include "genetics/genes/GeneSenseTraitsRaycast.h"
#include "genetics/genes/GeneSenseTraitsSelf.h"
#include "genetics/genes/GeneSenseTraitsTouching.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace TraitSenseTesting;

namespace
{
// Eight names once and two names twice make the twelve genes asserted below. The same map is
// handed to GenerateCustomGenome in the generator test, so a change here alters both what is
// expected and what is requested.
std::map<std::string, unsigned> const DESIGN = {
    {"GeneBrain", 1},
    {"GeneEffectorFilterMouth", 1},
    {"GeneEffectorTail", 1},
    {"GenePigment", 2},
    {"GeneSenseMagneticField", 1},
    {"GeneSenseRandom", 1},
    {"GeneSenseTraitsInArea", 2},
    {"GeneSenseTraitsRaycast", 1},
    {"GeneSenseTraitsSelf", 1},
    {"GeneSenseTraitsTouching", 1},
};

std::map<std::string, unsigned> NameCounts(Genome const& genome)
{
    // A name missing from the map starts at 0, so its first gene counts 1. Absent genes get no
    // entry at all, which lets the result be compared with DESIGN as a whole: an unexpected kind
    // of gene fails just as a missing one does.
    std::map<std::string, unsigned> counts;
    genome.ForEach([&](Gene const& gene) { ++counts[gene.GetName()]; });
    return counts;
}

// A seed whose first coin chooses the given branch of the default design.
unsigned SeedChoosing(bool fromGenerators)
{
    // Seeds are tried from 1 upward on a local engine, so the search leaves the shared stream
    // untouched. There is no upper bound; the loop ends only at a match. The seed found is of use
    // only while Reseed brings the shared stream to the same state as this engine and the factory
    // tosses its coin before any other draw.
    for (unsigned seed = 1;; ++seed)
    {
        std::mt19937 engine(seed);
        if (Coin(engine) == fromGenerators)
        {
            return seed;
        }
    }
}

std::vector<Trait> TraitsOf(GeneSenseTraitsBase const& gene)
{
    // The traits keep the order of the gene's normalisers, so comparing with a literal list checks
    // order as well as content.
    std::vector<Trait> traits;
    for (Normaliser const& normaliser : gene.GetNormalisers())
    {
        traits.push_back(normaliser.trait);
    }
    return traits;
}

void ExpectTransform(Transform const& actual, Transform const& expected)
{
    // Exact comparison suits values that are stored as given; a transform that had gone through
    // arithmetic would need a tolerance.
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.rotation, expected.rotation);
}
} // namespace

TEST(DefaultGenome, BothBranchesHoldTheSameTwelveGenes)
{
    for (bool const fromGenerators : {true, false})
    {
        Reseed(SeedChoosing(fromGenerators));
        auto const genome = GeneFactory::Get().GenerateDefaultGenome(7);
        EXPECT_EQ(genome->chromosomes_.size(), 1u);
        EXPECT_EQ(genome->GetGeneCount(), 12u);
        EXPECT_EQ(NameCounts(*genome), DESIGN);
        // A newly generated genome must not count as mutated, and one check on the sum covers both
        // counters.
        EXPECT_EQ(genome->geneMutationCount_ + genome->chromosomeMutationCount_, 0u);
    }
}

TEST(DefaultGenome, PresetBranchFixesTheSensesAndIgnoresTheWidth)
{
    Reseed(SeedChoosing(false));
    // The width passed is 3, yet the brain, the sense outputs and the effector inputs are all
    // expected to be 7 wide.
    auto const genome = GeneFactory::Get().GenerateDefaultGenome(3);
    std::vector<double> areaRotations;
    genome->ForEach(
        [&](Gene const& gene)
        {
            SCOPED_TRACE(gene.GetName());
            if (auto const* brain = dynamic_cast<GeneBrain const*>(&gene))
            {
                EXPECT_EQ(brain->GetBrain()->layers_.size(), 3u);
                EXPECT_EQ(brain->GetBrain()->width_, 7u);
                return;
            }
            // Kept apart from the chain below so that a sense gene gets these shared checks and
            // then still reaches the branch for its own type.
            if (auto const* sense = dynamic_cast<GeneSenseBase const*>(&gene))
            {
                EXPECT_TRUE(sense->GetNetwork()->layers_.empty());
                EXPECT_EQ(sense->GetOutputConnections()->GetOutputCount(), 7u);
            }
            if (auto const* area = dynamic_cast<GeneSenseTraitsInArea const*>(&gene))
            {
                EXPECT_EQ(TraitsOf(*area), (std::vector{Trait::Distance, Trait::Green}));
                EXPECT_EQ(area->GetRadius(), 20.0);
                EXPECT_EQ(area->GetTransform().x, 0.0);
                EXPECT_EQ(area->GetTransform().y, 24.0);
                areaRotations.push_back(area->GetTransform().rotation);
            }
            else if (auto const* ray = dynamic_cast<GeneSenseTraitsRaycast const*>(&gene))
            {
                EXPECT_EQ(TraitsOf(*ray), (std::vector{Trait::Distance, Trait::Size}));
                ExpectTransform(ray->GetTransform(), {0.0, 0.0, 0.0});
                EXPECT_EQ(ray->GetDistance(), 30.0);
                EXPECT_EQ(ray->GetRotation(), 0.0);
            }
            else if (auto const* touching = dynamic_cast<GeneSenseTraitsTouching const*>(&gene))
            {
                EXPECT_EQ(TraitsOf(*touching), (std::vector{Trait::Energy}));
                ExpectTransform(touching->GetTransform(), {0.0, 7.5, 0.0});
            }
            else if (auto const* self = dynamic_cast<GeneSenseTraitsSelf const*>(&gene))
            {
                EXPECT_EQ(TraitsOf(*self), (std::vector{Trait::Age, Trait::Energy}));
            }
            else if (auto const* random = dynamic_cast<GeneSenseRandom const*>(&gene))
            {
                EXPECT_EQ(random->GetNetwork()->width_, 1u);
            }
            else if (auto const* field = dynamic_cast<GeneSenseMagneticField const*>(&gene))
            {
                // The target is random, so only its range is checked here; the list-order test
                // pins the exact values.
                EXPECT_GE(field->GetTarget().x, -1000.0);
                EXPECT_LE(field->GetTarget().x, 1000.0);
                EXPECT_GE(field->GetTarget().y, -1000.0);
                EXPECT_LE(field->GetTarget().y, 1000.0);
            }
            else if (auto const* effector = dynamic_cast<GeneEffectorBase const*>(&gene))
            {
                EXPECT_TRUE(effector->GetNetwork()->layers_.empty());
                EXPECT_EQ(effector->GetInputConnections()->GetInputCount(), 7u);
            }
        });
    // Sorting makes the check independent of which area sense comes first. Comparing whole vectors
    // also proves that there are exactly two, turned by equal angles to opposite sides.
    std::sort(areaRotations.begin(), areaRotations.end());
    EXPECT_EQ(areaRotations, (std::vector{-0.6, 0.6}));
}

TEST(DefaultGenome, PresetBranchMakesItsGenesInListOrder)
{
    // The preset as its design lists it: each gene's sign draws just before it, the field's target x then y.
    auto const preset = []()
    {
        auto const normalised = [](std::vector<Trait> const& traits)
        {
            // Normalisers are made in the order of the traits because each one may draw its sign
            // from the shared stream.
            std::vector<Normaliser> normalisers;
            for (Trait const trait : traits)
            {
                normalisers.push_back(SenseTraitsBase::DefaultNormalisation(trait));
            }
            return normalisers;
        };
        std::vector<std::shared_ptr<Gene>> genes;
        genes.push_back(std::make_shared<GenePigment>());
        genes.push_back(std::make_shared<GenePigment>());
        genes.push_back(std::make_shared<GeneBrain>(3, 7));
        genes.push_back(std::make_shared<GeneSenseRandom>(1, 7));
        // The normalisers get a statement of their own so that their draws are finished before the
        // gene's constructor runs. Building all the lists up front would shift the draws and break
        // the comparison.
        auto left = normalised({Trait::Distance, Trait::Green});
        genes.push_back(
            std::make_shared<GeneSenseTraitsInArea>(std::move(left), 0, 7, Transform{0.0, 24.0, 0.6}, 20.0));
        auto right = normalised({Trait::Distance, Trait::Green});
        genes.push_back(
            std::make_shared<GeneSenseTraitsInArea>(std::move(right), 0, 7, Transform{0.0, 24.0, -0.6}, 20.0));
        auto ray = normalised({Trait::Distance, Trait::Size});
        genes.push_back(
            std::make_shared<GeneSenseTraitsRaycast>(std::move(ray), 0, 7, Transform{0.0, 0.0, 0.0}, 30.0, 0.0));
        auto touch = normalised({Trait::Energy});
        genes.push_back(std::make_shared<GeneSenseTraitsTouching>(std::move(touch), 0, 7, Transform{0.0, 7.5, 0.0}));
        auto self = normalised({Trait::Age, Trait::Energy});
        genes.push_back(std::make_shared<GeneSenseTraitsSelf>(std::move(self), 0, 7));
        genes.push_back(std::make_shared<GeneEffectorTail>(0, 7));
        // Separate statements fix x before y, whereas two draws written as arguments of one
        // function call could run in either order. Both also come before the gene is constructed.
        double const x = Random::Number(-1000.0, 1000.0);
        double const y = Random::Number(-1000.0, 1000.0);
        genes.push_back(std::make_shared<GeneSenseMagneticField>(0, 7, Point{x, y}));
        genes.push_back(std::make_shared<GeneEffectorFilterMouth>(0, 7));
        return std::make_shared<Genome>(std::move(genes));
    };

    unsigned const seed = SeedChoosing(false);
    Reseed(seed);
    // Uses up the draw that the factory spends on its coin, so that the preset starts from the
    // same point in the stream.
    Random::Boolean();
    nlohmann::json const expected = Genome::Serialise(preset());

    // Back to the start of the stream, since the factory now tosses the coin itself. Equal JSON
    // then means the same genes, in the same order, with the same drawn values.
    Reseed(seed);
    EXPECT_EQ(Genome::Serialise(GeneFactory::Get().GenerateDefaultGenome(7)), expected);
}

TEST(DefaultGenome, GeneratorBranchMakesTheDesignByName)
{
    unsigned const seed = SeedChoosing(true);
    Reseed(seed);
    Random::Boolean();
    // The branch has to use up random draws just as a custom genome made from DESIGN does;
    // matching gene counts alone would not be enough.
    nlohmann::json const expected = Genome::Serialise(GeneFactory::Get().GenerateCustomGenome(DESIGN, 7));

    Reseed(seed);
    EXPECT_EQ(Genome::Serialise(GeneFactory::Get().GenerateDefaultGenome(7)), expected);
}
