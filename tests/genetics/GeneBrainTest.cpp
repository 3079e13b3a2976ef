/*
 * Checks how a brain gene is generated, expressed, copied, mutated and written out as JSON.
 * Randomness comes from the shared engine Random::entropy_, so a test predicts a draw by copying
 * the engine first, or picks a seed whose next draws are already known. The mutation tests seed
 * through SeedForMutation, call Copy(1) straight afterwards and compare the copy's layers with
 * hand-built ones. Nothing else may draw between the seeding and the copy, or the forecast no
 * longer holds.
 */
#include "GeneTestSupport.h"

#include "foundation/NeuralNetwork.h"
#include "genetics/Genome.h"
#include "genetics/genes/GeneBrain.h"
#include "world/Swimmer.h"
#include "world/support/Makers.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>

// A gene is duplicated through Copy, which takes the number of mutations to apply and returns a
// shared pointer, so the language's own copies and moves have to stay unavailable.
static_assert(!std::is_copy_constructible_v<GeneBrain> && !std::is_move_constructible_v<GeneBrain>);
static_assert(!std::is_copy_assignable_v<GeneBrain> && !std::is_move_assignable_v<GeneBrain>);

namespace
{
// The values are positions in the weight list {100, 1, 1} that SeedForMutation draws from, so they
// must keep that order. The enum is unscoped so that an enumerator passes directly as a
// std::size_t kind.
enum BrainMutation : std::size_t
{
    Weights = 0,
    InsertLayer = 1,
    RemoveLayer = 2,
};

struct BrainMutationDraws
{
    std::size_t kind;
    unsigned long long index;
};

// Seeds the random source so that the next brain mutation is of the given kind, and answers the
// layer index it will draw for a brain of layerCount layers.
BrainMutationDraws SeedForMutation(std::size_t kind, std::size_t layerCount,
                                   std::optional<unsigned long long> wantedIndex = std::nullopt)
{
    // The loop has no upper bound: a kind above 2, or a wanted index above layerCount, would never
    // match and would never return. With weights of 100, 1 and 1, an insertion or a removal turns
    // up about once in 102 seeds.
    for (unsigned seed = 1;; ++seed)
    {
        Random::entropy_.seed(seed);
        // Only the copy is advanced, so on return the real engine still stands at the start of the
        // matching seed.
        std::mt19937 mirror = Random::entropy_;
        std::discrete_distribution<std::size_t> kinds{100.0, 1.0, 1.0};
        // Braces evaluate their initialisers from left to right, which fixes the order as kind
        // first, then index. The index range includes layerCount itself: a brain of three layers
        // can draw 0, 1, 2 or 3.
        BrainMutationDraws const draws{kinds(mirror),
                                       std::uniform_int_distribution<unsigned long long>(0, layerCount)(mirror)};
        if (draws.kind == kind && (!wantedIndex || draws.index == *wantedIndex))
        {
            return draws;
        }
    }
}

std::shared_ptr<NeuralNetwork> Network(NeuralNetwork::Layers layers, unsigned width)
{
    return std::make_shared<NeuralNetwork>(std::move(layers), width);
}

NeuralNetwork::Layers const& LayersOf(std::shared_ptr<Gene> const& gene)
{
    // The cast checks nothing at run time, so the gene must really be a GeneBrain. The reference
    // points into the gene's network and is good only while something keeps that network alive.
    return std::static_pointer_cast<GeneBrain>(gene)->GetBrain()->layers_;
}

// The three layers differ from one another, so a result shows which layer went and in what order
// the rest stand. Their weights are exact in binary, which lets whole layers be compared with ==.
NeuralNetwork::Layer const layerA = {{0.5, -0.25}, {0.75, 0.125}};
NeuralNetwork::Layer const layerB = {{-1.0, 2.0}, {3.0, -4.0}};
NeuralNetwork::Layer const layerC = {{0.0, 1.5}, {-1.5, 0.0}};
NeuralNetwork::Layer const identity = NeuralNetwork::CreatePassThroughLayer(2);
} // namespace

TEST(GeneBrain, GenerateMakesOneToFiveLayersOfTheBrainWidth)
{
    Random::entropy_.seed(17);
    std::set<std::size_t> layerCounts;
    for (int i = 0; i < 200; ++i)
    {
        auto const gene = GeneBrain::Generate(7);
        auto const& brain = *gene->GetBrain();
        layerCounts.insert(brain.layers_.size());
        EXPECT_EQ(brain.width_, 7u);
        EXPECT_TRUE(brain.Validate());
        EXPECT_GE(gene->GetDominance(), 0.0);
        EXPECT_LE(gene->GetDominance(), 100.0);
        EXPECT_EQ(gene->GetName(), "GeneBrain");
    }
    // Comparing the whole set checks both ends at once: no brain had zero or six layers, and each
    // count from one to five did occur.
    EXPECT_EQ(layerCounts, (std::set<std::size_t>{1, 2, 3, 4, 5}));
}

TEST(GeneBrain, FreshGeneDrawsItsDominanceBeforeItsWeights)
{
    Random::entropy_.seed(23);
    // The copy has to be taken before the gene is built, so that both start from the same engine
    // state. Had a weight been drawn first, the dominance would come from a later number and the
    // exact comparison would fail.
    std::mt19937 mirror = Random::entropy_;
    GeneBrain const gene(3, 7);
    EXPECT_EQ(gene.GetDominance(), UniformDouble(mirror, 0.0, 100.0));
    EXPECT_EQ(gene.GetBrain()->layers_.size(), 3u);
    EXPECT_EQ(gene.GetBrain()->width_, 7u);
}

TEST(GeneBrain, ExpressionHandsOverTheNetworkAndChargesForItsSize)
{
    auto const swimmer = worldtest::MakeSwimmer();
    Phenotype phenotype;
    GeneBrain const first(3, 7);
    first.ExpressGene(*swimmer, phenotype);
    // Comparing shared pointers compares addresses: the phenotype must hold the gene's own
    // network, not an equal one.
    EXPECT_EQ(phenotype.brain, first.GetBrain());
    // The 28 fits width times layers plus one, 7 * (3 + 1). The second gene below fits as well,
    // with 2 * (1 + 1) = 4. The 0.00002 is there once however many genes are expressed.
    EXPECT_DOUBLE_EQ(phenotype.baseMetabolism, 0.00002 + 28 * 1.5e-7);

    // A later brain gene replaces the brain; both are paid for.
    GeneBrain const second(Network({layerA}, 2), 1.0);
    second.ExpressGene(*swimmer, phenotype);
    EXPECT_EQ(phenotype.brain, second.GetBrain());
    EXPECT_DOUBLE_EQ(phenotype.baseMetabolism, 0.00002 + 28 * 1.5e-7 + 4 * 1.5e-7);
}

TEST(GeneBrain, CopySharesTheNetworkUntilTheCopyMutates)
{
    auto const original = std::make_shared<GeneBrain>(Network({layerA, layerB}, 2), 40.0);
    auto const copy = original->Copy(0);
    EXPECT_EQ(std::static_pointer_cast<GeneBrain>(copy)->GetBrain(), original->GetBrain());
    EXPECT_EQ(copy->GetDominance(), 40.0);

    // The index is of no interest here, so any seed that leads to a weight mutation will do.
    SeedForMutation(Weights, 2);
    auto const mutated = original->Copy(1);
    // The mutation must give the copy a network of its own. Changing the shared one in place would
    // alter the original too, which the check of the original's layers would catch.
    EXPECT_NE(std::static_pointer_cast<GeneBrain>(mutated)->GetBrain(), original->GetBrain());
    EXPECT_NE(LayersOf(mutated), (NeuralNetwork::Layers{layerA, layerB}));
    EXPECT_EQ(original->GetBrain()->layers_, (NeuralNetwork::Layers{layerA, layerB}));
    EXPECT_EQ(original->GetDominance(), 40.0);
    EXPECT_NE(mutated->GetDominance(), 40.0);
}

TEST(GeneBrain, InsertionAddsAnIdentityLayerAtTheDrawnIndex)
{
    struct Case
    {
        unsigned long long index;
        NeuralNetwork::Layers expected;
    };
    std::vector<Case> const cases = {
        {0, {identity, layerA}}, {1, {layerA, identity}}, // the layer count itself appends
    };
    for (auto const& [index, expected] : cases)
    {
        auto const gene = std::make_shared<GeneBrain>(Network({layerA}, 2), 10.0);
        // With one layer the index can be 0 or 1. Index 0 puts the identity before layerA and
        // index 1 puts it after.
        SeedForMutation(InsertLayer, 1, index);
        EXPECT_EQ(LayersOf(gene->Copy(1)), expected) << "index " << index;
    }
}

TEST(GeneBrain, RemovalDrawsUpToTheLayerCountAndKeepsTheLastLayer)
{
    struct Case
    {
        unsigned long long index;
        NeuralNetwork::Layers expected;
    };
    std::vector<Case> const cases = {
        {0, {layerB, layerC}},
        {1, {layerA, layerC}},
        {2, {layerA, layerB}},
        {3, {layerA, layerB}}, // past the end removes the last layer as well
    };
    for (auto const& [index, expected] : cases)
    {
        auto const gene = std::make_shared<GeneBrain>(Network({layerA, layerB, layerC}, 2), 10.0);
        // Three layers give four equally likely indices, and both 2 and 3 take layerC, so the last
        // layer goes twice as often as either of the others.
        SeedForMutation(RemoveLayer, 3, index);
        EXPECT_EQ(LayersOf(gene->Copy(1)), expected) << "index " << index;
    }

    // A one-layer brain keeps its layer; the mutation still counts and the dominance drifts.
    auto const single = std::make_shared<GeneBrain>(Network({layerA}, 2), 10.0);
    SeedForMutation(RemoveLayer, 1);
    auto const copy = single->Copy(1);
    EXPECT_EQ(LayersOf(copy), (NeuralNetwork::Layers{layerA}));
    EXPECT_NE(copy->GetDominance(), 10.0);
}

TEST(GeneBrain, SerialisesTheNetworkAsBareArraysBeforeTheDominance)
{
    GeneBrain const gene(Network({{{0.5}}}, 1), 12.5);
    // The brackets nest as layers, rows and weights, here one of each. The JSON library keeps
    // object keys sorted by byte, and a capital B comes before a small d.
    EXPECT_EQ(gene.Serialise().dump(), R"({"Brain":[[[0.5]]],"dominance":12.5})");
}
