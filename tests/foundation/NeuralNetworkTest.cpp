/*
 * Checks a network of square tanh layers: its forward pass, packed weights, structural edits,
 * random mutation and JSON form. The forward pass is compared with RowByRow, a plain version that
 * follows the definition, and the comparison is of bits because the packed pass must round in the
 * same way. The With... methods return new networks and leave the original as it was. Mutation
 * tests replay the expected draws on a copy of the shared engine.
 */
#include "foundation/NeuralNetwork.h"

#include "foundation/Random.h"
#include "support/RandomDraws.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace
{

using Layers = NeuralNetwork::Layers;

// Width 3: row k of layer 1 holds the weights of node k.
NeuralNetwork ThreeWide()
{
    // Nine different weights, so a row or column that ends up in the wrong place is noticed.
    return NeuralNetwork(Layers{{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 9.0}}}, 3);
}

// The pass as the rows spell it out: each node the tanh of its sum, started at 0.0 and added input by input.
std::vector<double> RowByRow(NeuralNetwork const& network, std::vector<double> values)
{
    // Each layer's outputs replace the values before the next layer reads them, so the result has
    // one value per node of the last layer.
    for (NeuralNetwork::Layer const& layer : network.layers_)
    {
        std::vector<double> next;
        for (NeuralNetwork::Row const& row : layer)
        {
            double sum = 0.0;
            for (std::size_t i = 0; i < row.size(); ++i)
            {
                // A row longer than the values throws here; values beyond the row's end are
                // ignored.
                sum += row[i] * values.at(i);
            }
            next.push_back(std::tanh(sum));
        }
        values = next;
    }
    return values;
}

// Makes comparisons exact: vectors of doubles would compare equal with 0.0 against -0.0.
std::vector<std::uint64_t> Bits(std::vector<double> const& values)
{
    std::vector<std::uint64_t> bits;
    for (double const value : values)
    {
        bits.push_back(std::bit_cast<std::uint64_t>(value));
    }
    return bits;
}

// Evenly spaced values from -1.5 up, with both signs once there are six or more.
std::vector<double> SomeValues(std::size_t count)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i)
    {
        values.push_back(-1.5 + 0.37 * static_cast<double>(i));
    }
    return values;
}

} // namespace

TEST(NeuralNetworkTest, NetworkWithoutLayersLeavesValuesAlone)
{
    NeuralNetwork const network(0, 7, NeuralNetwork::InitialWeights::PassThrough);
    EXPECT_TRUE(network.layers_.empty());
    // The width is kept separately, since there are no layers to read it from.
    EXPECT_EQ(network.width_, 7u);
    std::vector<double> values{0.5, -2.0, 3.0};
    network.ForwardPropogate(values);
    EXPECT_EQ(values, (std::vector<double>{0.5, -2.0, 3.0}));
    EXPECT_EQ(network.GetConnectionCount(), 0u);
    // The text reports 0 inputs, not the width of 7.
    EXPECT_EQ(fmt::format("{}", network), "0 inputs, 0 layers");
}

TEST(NeuralNetworkTest, PassThroughLayersApplyTanhOncePerLayer)
{
    NeuralNetwork const network(2, 3, NeuralNetwork::InitialWeights::PassThrough);
    EXPECT_TRUE(network.Validate());
    std::vector<double> values{0.5, -1.0, 2.0};
    network.ForwardPropogate(values);
    ASSERT_EQ(values.size(), 3u);
    // Pass-through weights copy each value to its own node, but tanh still applies in both layers,
    // so the network is not an identity.
    EXPECT_DOUBLE_EQ(values[0], std::tanh(std::tanh(0.5)));
    EXPECT_DOUBLE_EQ(values[1], std::tanh(std::tanh(-1.0)));
    EXPECT_DOUBLE_EQ(values[2], std::tanh(std::tanh(2.0)));
    EXPECT_EQ(fmt::format("{}", network), "3 inputs, 2 layers");
    // Every node is linked to every value of the layer before: 2 * 7 * 7 = 98, zero weights
    // included.
    EXPECT_EQ(NeuralNetwork(2, 7, NeuralNetwork::InitialWeights::PassThrough).GetConnectionCount(), 98u);
}

TEST(NeuralNetworkTest, ForwardPassWeighsThePreviousValuesOfEachNode)
{
    // Two layers, so the second reads the first one's outputs; node 1 of the first layer has an empty row.
    NeuralNetwork const network(Layers{{{0.5, -1.0}, {}}, {{1.0, 1.0}, {0.0, 2.0}}}, 2);
    std::vector<double> values{1.0, 2.0};
    network.ForwardPropogate(values);
    // Node 0 gives tanh(0.5 - 2) = tanh(-1.5), and node 1, with nothing to sum, gives tanh(0) = 0.
    double const first = std::tanh(0.5 * 1.0 + -1.0 * 2.0);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[0], std::tanh(first + 0.0));
    // This node weighs only the second value, which is 0, so a pass that read the original input 2
    // would give tanh(4) instead.
    EXPECT_DOUBLE_EQ(values[1], 0.0);
}

TEST(NeuralNetworkTest, RowLongerThanTheValuesIsARangeError)
{
    NeuralNetwork const network = ThreeWide();
    std::vector<double> values{1.0, 2.0};
    // Rows of three weights need at least three values.
    EXPECT_THROW(network.ForwardPropogate(values), std::out_of_range);
    EXPECT_EQ(values, (std::vector<double>{1.0, 2.0})) << "the values are left as they were";
}

// Widths on both sides of the runs of four nodes the pass sums at a time, and extra values, which the first layer
// does not read.
TEST(NeuralNetworkTest, ForwardPassMatchesTheRowsBitForBit)
{
    Random::entropy_.seed(5);
    for (unsigned const width : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 13u})
    {
        for (unsigned const layers : {1u, 2u, 3u})
        {
            NeuralNetwork const network(layers, width, NeuralNetwork::InitialWeights::Random);
            // Two values more than the first layer reads; they are gone from the result, which is
            // as long as the width.
            std::vector<double> const inputs = SomeValues(width + 2);
            std::vector<double> values = inputs;
            network.ForwardPropogate(values);
            EXPECT_EQ(Bits(values), Bits(RowByRow(network, inputs))) << width << " wide, " << layers << " layers";
        }
    }
}

// A swimmer runs its organs on a copy of their weights in a block of its own.
TEST(NeuralNetworkTest, CopiedPackedWeightsRunWithoutTheNetwork)
{
    // The -7.0 fill marks untouched slots, so a write outside the copied range can be seen.
    std::vector<double> block(100, -7.0);
    // Starting at slot 1 leaves a marked slot in front of the copy.
    double* cursor = block.data() + 1;
    NeuralNetwork::Packed copy;
    std::vector<double> expected = SomeValues(5);
    {
        // The network lives only in this block, so the copy must run later on the weights in the
        // block alone.
        NeuralNetwork const network(3, 5, NeuralNetwork::InitialWeights::Random);
        EXPECT_EQ(network.GetPacked().GetWeightCount(), 75u);
        // Copies the weights and moves the cursor past them, ready for another set to follow.
        copy = network.GetPacked().CopyTo(cursor);
        network.ForwardPropogate(expected);
    }
    // 3 layers of 5 * 5 weights take 75 slots, 1 to 75, so the next free one is 76.
    EXPECT_EQ(cursor, block.data() + 76);
    EXPECT_EQ(block.front(), -7.0);
    EXPECT_EQ(block[76], -7.0);
    std::vector<double> values = SomeValues(5);
    copy.ForwardPropogate(values);
    EXPECT_EQ(Bits(values), Bits(expected));

    // Layers that are not square have no packed form: the view runs the network's own rows and copies nothing.
    NeuralNetwork const uneven(Layers{{{0.5, -1.0}, {}}}, 2);
    double* const before = cursor;
    // This view reads the rows of the network it came from, so that network must outlive it.
    NeuralNetwork::Packed const rows = uneven.GetPacked().CopyTo(cursor);
    EXPECT_EQ(cursor, before);
    std::vector<double> unevenValues{1.0, 2.0};
    rows.ForwardPropogate(unevenValues);
    EXPECT_EQ(unevenValues, (std::vector<double>{std::tanh(0.5 - 2.0), 0.0}));
}

TEST(NeuralNetworkTest, RandomNetworksAreSquare)
{
    NeuralNetwork const network(3, 7, NeuralNetwork::InitialWeights::Random);
    ASSERT_EQ(network.layers_.size(), 3u);
    EXPECT_TRUE(network.Validate());
    // Looks at the first weight of each row; Validate has already settled that the layers are
    // square.
    network.ForEach([](unsigned int, unsigned int, std::vector<double> const& row)
                    { EXPECT_TRUE(std::isfinite(row.front())); });
}

TEST(NeuralNetworkTest, ForEachNumbersLayersFromOneAndNodesFromZero)
{
    // The empty middle layer yields no calls but still counts, so the last node is reported in
    // layer 3.
    NeuralNetwork const network(Layers{{{1.0}, {2.0}}, {}, {{3.0}}}, 1);
    std::vector<std::vector<double>> seen;
    network.ForEach(
        [&seen](unsigned int node, unsigned int layer, std::vector<double> const& row) {
            seen.push_back({double(node), double(layer), row.front()});
        });
    EXPECT_EQ(seen, (std::vector<std::vector<double>>{{0, 1, 1.0}, {1, 1, 2.0}, {0, 3, 3.0}}));
}

TEST(NeuralNetworkTest, RowAddedAndRemovedClampTheirIndex)
{
    NeuralNetwork const network = ThreeWide();
    // Index 10 is past the single layer, so the new one goes to the end.
    auto const added = network.WithRowAdded(10, NeuralNetwork::InitialWeights::PassThrough);
    ASSERT_EQ(added->layers_.size(), 2u);
    EXPECT_EQ(added->layers_[0], network.layers_[0]);
    EXPECT_EQ(added->layers_[1], NeuralNetwork::CreatePassThroughLayer(3));
    EXPECT_EQ(network.layers_.size(), 1u);

    // At index 0 the new layer comes first and the old one moves to index 1 unchanged.
    auto const inFront = network.WithRowAdded(0, NeuralNetwork::InitialWeights::Random);
    EXPECT_TRUE(inFront->Validate());
    EXPECT_EQ(inFront->layers_[1], network.layers_[0]);

    // Index 5 is past the end and takes the last layer, the one just added, which restores the
    // original.
    auto const removed = added->WithRowRemoved(5);
    EXPECT_EQ(removed->layers_, network.layers_);
    EXPECT_EQ(removed->width_, 3u);

    NeuralNetwork const empty(0, 4, NeuralNetwork::InitialWeights::PassThrough);
    auto const stillEmpty = empty.WithRowRemoved(0);
    EXPECT_TRUE(stillEmpty->layers_.empty());
    // With nothing to remove the width is kept.
    EXPECT_EQ(stillEmpty->width_, 4u);
}

TEST(NeuralNetworkTest, ColumnAddedInsertsAZeroRowAndOneWeightPerRow)
{
    NeuralNetwork const network = ThreeWide();
    // Old rows get a 0.0 at position 1, so they ignore the new node. Its own row is zero except
    // for the 1.0 at position 1, so it passes its value through.
    auto const middle = network.WithColumnAdded(1, NeuralNetwork::InitialWeights::PassThrough);
    EXPECT_EQ(middle->width_, 4u);
    EXPECT_EQ(
        middle->layers_[0],
        (NeuralNetwork::Layer{{1.0, 0.0, 2.0, 3.0}, {0.0, 1.0, 0.0, 0.0}, {4.0, 0.0, 5.0, 6.0}, {7.0, 0.0, 8.0, 9.0}}));

    // Past the width the node goes at the end; random fill weights come one per row, the new row included.
    auto const end = network.WithColumnAdded(99, NeuralNetwork::InitialWeights::Random);
    ASSERT_TRUE(end->Validate());
    NeuralNetwork::Layer const& layer = end->layers_[0];
    for (std::size_t k = 0; k < 3; ++k)
    {
        // The old weights keep their places and only the fourth weight of each row is new.
        EXPECT_EQ(std::vector<double>(layer[k].begin(), layer[k].begin() + 3), network.layers_[0][k]);
    }
    // The new node starts with no link from the old ones; its one random weight is the link to
    // itself.
    EXPECT_EQ(std::vector<double>(layer[3].begin(), layer[3].begin() + 3), (std::vector<double>{0.0, 0.0, 0.0}));

    auto const identity = NeuralNetwork(1, 2, NeuralNetwork::InitialWeights::PassThrough)
                              .WithColumnAdded(0, NeuralNetwork::InitialWeights::PassThrough);
    // A pass-through node added to a pass-through layer gives the wider pass-through layer, so the
    // two ways of building it agree.
    EXPECT_EQ(identity->layers_[0], NeuralNetwork::CreatePassThroughLayer(3));

    auto const noLayers = NeuralNetwork(0, 2, NeuralNetwork::InitialWeights::PassThrough)
                              .WithColumnAdded(0, NeuralNetwork::InitialWeights::Random);
    // Without layers only the width changes, from 2 to 3.
    EXPECT_TRUE(noLayers->layers_.empty());
    EXPECT_EQ(noLayers->width_, 3u);
}

TEST(NeuralNetworkTest, ColumnRemovedTakesTheNodeAndItsIncomingWeights)
{
    auto const middle = ThreeWide().WithColumnRemoved(1);
    EXPECT_EQ(middle->width_, 2u);
    // The row 4, 5, 6 goes, and so does the second weight of the other rows, so the layer stays
    // square.
    EXPECT_EQ(middle->layers_[0], (NeuralNetwork::Layer{{1.0, 3.0}, {7.0, 9.0}}));
    // Index 7 is past the end and takes the last node, leaving the top left two by two weights.
    EXPECT_EQ(ThreeWide().WithColumnRemoved(7)->layers_[0], (NeuralNetwork::Layer{{1.0, 2.0}, {4.0, 5.0}}));

    auto const narrow = NeuralNetwork(2, 1, NeuralNetwork::InitialWeights::PassThrough).WithColumnRemoved(0);
    EXPECT_EQ(narrow->width_, 0u);
    // Both layers stay, each without nodes, so the layer count survives a width of zero.
    EXPECT_EQ(narrow->layers_, (Layers{{}, {}}));
    std::vector<double> values{1.0};
    narrow->ForwardPropogate(values);
    // A layer gives one value per node, so layers without nodes leave no values.
    EXPECT_TRUE(values.empty());

    // At width 0 there is nothing left to remove, and the width must not wrap below zero.
    auto const stillNarrow = narrow->WithColumnRemoved(0);
    EXPECT_EQ(stillNarrow->width_, 0u);
    EXPECT_EQ(stillNarrow->layers_, narrow->layers_);
}

TEST(NeuralNetworkTest, MutatedConnectionsDrawAChanceThenANudgePerChosenWeight)
{
    // Two weights: the chance is 1.5, so both are nudged, each after its own canonical draw.
    NeuralNetwork const network(Layers{{{0.25}}, {{-0.5}}}, 1);
    // A value held back from an earlier normal draw would survive the reseeding and shift the
    // nudges away from the reference.
    DrainKeptGaussian();
    Random::entropy_.seed(11u);
    std::mt19937 reference = Random::entropy_;
    // One distribution serves both nudges, as it may keep the second value of a pair for the next
    // call; a fresh one would draw from the engine again.
    std::normal_distribution<double> gaussian(0.0, 0.4);
    auto const canonical = [&reference]
    { return std::generate_canonical<double, std::numeric_limits<double>::digits>(reference); };

    auto const mutated = network.WithMutatedConnections();
    // The chance draw is made even when the weight is certain to be chosen, so leaving it out
    // would shift every later value.
    canonical();
    double const first = gaussian(reference);
    canonical();
    double const second = gaussian(reference);
    EXPECT_EQ(mutated->layers_, (Layers{{{0.25 + first}}, {{-0.5 + second}}}));
    // The engines agree only if the mutation took as many draws as the reference did.
    EXPECT_EQ(Random::entropy_, reference);
    EXPECT_EQ(network.layers_, (Layers{{{0.25}}, {{-0.5}}}));
}

TEST(NeuralNetworkTest, MutatedConnectionsKeepTheShapeAndChangeFewWeights)
{
    NeuralNetwork const network(2, 7, NeuralNetwork::InitialWeights::PassThrough);
    unsigned int changed = 0;
    for (int i = 0; i < 100; ++i)
    {
        // Each call starts from the unchanged network, so the count adds up separate mutations.
        auto const mutated = network.WithMutatedConnections();
        ASSERT_TRUE(mutated->Validate());
        for (std::size_t l = 0; l < 2; ++l)
        {
            for (std::size_t k = 0; k < 7; ++k)
            {
                for (std::size_t j = 0; j < 7; ++j)
                {
                    // Adds 1 for each weight that differs from the original.
                    changed += mutated->layers_[l][k][j] != network.layers_[l][k][j];
                }
            }
        }
    }
    // Three per call on average.
    EXPECT_GT(changed, 200u);
    // A chance of 3 in 98 per weight over 100 calls gives about 300 changes with a standard
    // deviation near 17, so both limits lie well outside ordinary variation.
    EXPECT_LT(changed, 400u);
}

TEST(NeuralNetworkTest, MutatedConnectionsWithoutWeightsDrawNothing)
{
    // Two ways of having no weights: no layers at all, and two layers without nodes.
    for (NeuralNetwork const& network :
         {NeuralNetwork(0, 7, NeuralNetwork::InitialWeights::PassThrough), NeuralNetwork(Layers{{}, {}}, 0)})
    {
        std::mt19937 const before = Random::entropy_;
        auto const mutated = network.WithMutatedConnections();
        // The engine has not moved, so mutating such a network does not affect later random
        // results.
        EXPECT_EQ(Random::entropy_, before);
        EXPECT_EQ(mutated->layers_, network.layers_);
        EXPECT_EQ(mutated->width_, network.width_);
    }
}

TEST(NeuralNetworkTest, SerialiseWritesBareNestedArraysOfFloatingPointNumbers)
{
    // Null and a network without layers give the same text, and the width of 3 is not written.
    EXPECT_EQ(NeuralNetwork::Serialise(nullptr).dump(), "[]");
    EXPECT_EQ(
        NeuralNetwork::Serialise(std::make_shared<NeuralNetwork>(0, 3, NeuralNetwork::InitialWeights::PassThrough))
            .dump(),
        "[]");
    auto const network = std::make_shared<NeuralNetwork>(1, 2, NeuralNetwork::InitialWeights::PassThrough);
    // The levels are layers, nodes and weights. Whole numbers keep their .0, since reading refuses
    // integers.
    EXPECT_EQ(NeuralNetwork::Serialise(network).dump(), "[[[1.0,0.0],[0.0,1.0]]]");
}

TEST(NeuralNetworkTest, DeserialiseReadsBackWhatSerialiseWrote)
{
    auto const network = std::make_shared<NeuralNetwork>(3, 4, NeuralNetwork::InitialWeights::Random);
    // Goes through json values and not text, so no formatting of digits is involved.
    auto const read = NeuralNetwork::Deserialise(NeuralNetwork::Serialise(network));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->layers_, network->layers_);
    // The width is not stored; it comes back from the size of the layers.
    EXPECT_EQ(read->width_, 4u);

    auto const empty = NeuralNetwork::Deserialise(nlohmann::json::array());
    ASSERT_TRUE(empty);
    // An empty array is valid and gives a network without layers, not a null result.
    EXPECT_TRUE(empty->layers_.empty());
}

TEST(NeuralNetworkTest, DeserialiseRefusesWhatIsNotAnArrayOfSquareLayers)
{
    for (char const* text : {
             R"({"Layers": []})",                      // not an array
             R"([[[1, 0], [0, 1]]])",                  // integers
             R"([[1.0, 0.0]])",                        // two levels only
             R"([[[1.0, 2.0]]])",                      // one row of two weights
             R"([[[1.0, 2.0], [3.0, 4.0]], [[1.0]]])", // layers of different widths
             R"([[[1.0], [2.0]]])",                    // two rows of one weight
         })
    {
        // A refused value gives a null result, so callers must check before using it.
        EXPECT_FALSE(NeuralNetwork::Deserialise(nlohmann::json::parse(text))) << text;
    }
}
