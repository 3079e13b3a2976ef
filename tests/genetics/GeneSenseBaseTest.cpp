/*
 * Exercises the mutations, cost and validation that sense genes share, mostly through a random
 * sense gene whose inputs are tagged. Each input has a record and a connector row carrying the
 * same number, so after any insertion or removal the two can be matched again. RandomProbe runs
 * one registered mutation at a time, which leaves out the random choice between them. Several
 * tests also snapshot the engine or the network pointer to show that a refused mutation changes
 * nothing and draws nothing.
 */
#include "GeneSenseTestSupport.h"

#include "genetics/genes/GeneSenseLunarCycle.h"
#include "genetics/genes/GeneSenseRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

// The base's mutations and cost, carried by the random sense gene, whose records show where inputs come and go.
// Its registered mutations: 0 add a layer, 1 remove a layer, 2 network weights, 3 connector weights, 7 insert an
// input, 8 remove an input.

using namespace GeneSenseTestSupport;

namespace
{

// These are positions in the gene's list of registered mutations and have to follow that list if
// its order changes.
constexpr std::size_t ADD_LAYER = 0;
constexpr std::size_t REMOVE_LAYER = 1;
constexpr std::size_t INSERT_INPUT = 7;
constexpr std::size_t REMOVE_INPUT = 8;

using RandomProbe = Probe<GeneSenseRandom>;

// Records tagged 1 to count through their min, matching the rows of TaggedConnector.
std::vector<SenseRandom::FilteredRandom> TaggedRecords(unsigned count)
{
    std::vector<SenseRandom::FilteredRandom> records;
    for (unsigned i = 0; i < count; ++i)
    {
        // For a count of 3 the tags are 1, 2 and 3. Starting at 1 leaves 0 free to stand for an
        // inserted input, whose connector row is all zeros.
        records.push_back({static_cast<double>(i + 1), 1.0, 0.5});
    }
    return records;
}

std::shared_ptr<RandomProbe> TaggedGene(unsigned layers, unsigned width)
{
    // Random weights make the layers differ from one another and from the identity, so a test can
    // tell which layer was added or taken.
    auto const network = std::make_shared<NeuralNetwork>(layers, width, NeuralNetwork::InitialWeights::Random);
    return std::make_shared<RandomProbe>(network, TaggedConnector(width, 7), TaggedRecords(width), 50.0);
}

} // namespace

TEST(GeneSenseBase, FreshGeneDrawsTheDominanceThenTheConnector)
{
    // The expected values are drawn in the order the gene must follow. Dominance comes first, then
    // a connector from one input to seven outputs; any other draw in between would change the
    // connector's weights.
    auto const expected = FromSeed(21,
                                   []()
                                   {
                                       double const dominance = Random::Number<double>(0.0, 100.0);
                                       NeuralNetworkConnector const connector(1, 7);
                                       return std::make_pair(dominance, connector.connections_);
                                   });
    auto const gene = FromSeed(21, []() { return std::make_shared<GeneSenseLunarCycle>(2, 7); });

    EXPECT_EQ(gene->GetDominance(), expected.first);
    EXPECT_EQ(gene->GetOutputConnections()->connections_, expected.second);
    // The network starts as two pass-through layers of width 1, so its weights are known without
    // any forecast.
    EXPECT_EQ(gene->GetNetwork()->layers_, NeuralNetwork::CreatePassThroughLayers(2, 1));
}

TEST(GeneSenseBase, LayerAdditionInsertsAnIdentityLayer)
{
    Random::entropy_.seed(22);
    auto const bare = TaggedGene(0, 3);
    bare->Run(ADD_LAYER);
    // With no layers there is only one place to insert, so the outcome is the same for any seed.
    EXPECT_EQ(bare->GetNetwork()->layers_, NeuralNetwork::CreatePassThroughLayers(1, 3));

    auto const layered = TaggedGene(2, 3);
    NeuralNetwork::Layers const before = layered->GetNetwork()->layers_;
    layered->Run(ADD_LAYER);
    NeuralNetwork::Layers layers = layered->GetNetwork()->layers_;
    ASSERT_EQ(layers.size(), 3u);
    // The place of insertion is random, so the new layer is searched for. The old layers have
    // random weights, which makes the identity found here the new one, and erasing it must give
    // back the old layers in their old order.
    auto const identity = std::find(layers.begin(), layers.end(), NeuralNetwork::CreatePassThroughLayer(3));
    ASSERT_NE(identity, layers.end());
    layers.erase(identity);
    EXPECT_EQ(layers, before);
}

TEST(GeneSenseBase, LayerRemovalNeverTakesTheOnlyLayer)
{
    for (unsigned layers : {0u, 1u})
    {
        auto const gene = TaggedGene(layers, 2);
        auto const network = gene->GetNetwork();
        // The snapshot has to come after TaggedGene, which itself draws the random weights.
        std::mt19937 const engine = Random::entropy_;
        gene->Run(REMOVE_LAYER);
        // The same pointer, not just equal layers: a refused removal must not even replace the
        // network with a copy.
        EXPECT_EQ(gene->GetNetwork(), network) << layers << " layers";
        EXPECT_EQ(Random::entropy_, engine) << "a refused removal draws nothing";
    }
}

TEST(GeneSenseBase, LayerRemovalFromTwoLayersTakesTheLastTwiceAsOften)
{
    // The index is drawn from 0 to n, and n past the end takes the last layer as well.
    Random::entropy_.seed(23);
    auto const gene = TaggedGene(2, 2);
    NeuralNetwork::Layers const layers = gene->GetNetwork()->layers_;
    int lastRemoved = 0;
    int const trials = 3000;
    for (int i = 0; i < trials; ++i)
    {
        // Each trial begins again from the same two layers. That relies on a mutation giving the
        // copy a new network and leaving the shared one as it was.
        auto const copy =
            std::make_shared<RandomProbe>(gene->GetNetwork(), gene->GetOutputConnections(), TaggedRecords(2), 50.0);
        copy->Run(REMOVE_LAYER);
        ASSERT_EQ(copy->GetNetwork()->layers_.size(), 1u);
        // If the first layer is what remains, the last one was taken.
        lastRemoved += copy->GetNetwork()->layers_.front() == layers.front() ? 1 : 0;
    }
    // Of the three indices 0, 1 and 2, the last two both take the second layer, hence 2/3. Over
    // 3000 trials the standard deviation is about 0.009, so the margin is a little over three of
    // them.
    EXPECT_NEAR(lastRemoved / static_cast<double>(trials), 2.0 / 3.0, 0.03);
}

TEST(GeneSenseBase, WithoutLayersInputsGoToTheFrontAndNoneLeave)
{
    Random::entropy_.seed(24);
    auto const gene = TaggedGene(0, 2);
    for (int i = 0; i < 5; ++i)
    {
        gene->Run(INSERT_INPUT);
        // The 7 is the number of connector outputs, so an inserted input starts with no influence
        // on any of them. It only happens to equal the width reached after the loop.
        EXPECT_EQ(gene->GetOutputConnections()->connections_.front(), std::vector<double>(7, 0.0));
        EXPECT_EQ(gene->GetFilteredRandoms().front().min, -1.0) << "a fresh record";
    }
    EXPECT_EQ(gene->GetNetwork()->width_, 7u);
    // Five insertions at the front push the two original inputs from 0 and 1 to 5 and 6, with
    // their tags 1 and 2 still in order.
    EXPECT_EQ(gene->GetFilteredRandoms()[5].min, 1.0);
    EXPECT_EQ(gene->GetFilteredRandoms()[6].min, 2.0);

    auto const network = gene->GetNetwork();
    std::mt19937 const engine = Random::entropy_;
    gene->Run(REMOVE_INPUT);
    EXPECT_EQ(gene->GetNetwork(), network);
    EXPECT_EQ(gene->GetFilteredRandoms().size(), 7u);
    EXPECT_EQ(Random::entropy_, engine) << "a refused removal draws nothing";
}

TEST(GeneSenseBase, RecordsStayBesideTheirConnectorRowsAsInputsComeAndGo)
{
    Random::entropy_.seed(25);
    auto const gene = TaggedGene(1, 4);
    // A separate engine decides between insertion and removal, so these choices take no numbers
    // from the one the mutations use.
    std::mt19937 choices(25);
    std::set<double> insertedAt;
    for (int step = 0; step < 400; ++step)
    {
        gene->Run(std::bernoulli_distribution(0.5)(choices) ? INSERT_INPUT : REMOVE_INPUT);

        auto const& records = gene->GetFilteredRandoms();
        auto const& rows = gene->GetOutputConnections()->connections_;
        ASSERT_TRUE(gene->Validate());
        // The sizes are asserted before the loop below indexes the rows by record position.
        ASSERT_EQ(gene->GetNetwork()->layers_.front().size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            // A fresh record has a min of -1.0 and a fresh row is all zeros, so -1.0 is read as
            // tag 0. Records with min 1, -1, 2 must then stand beside rows that begin with 1, 0,
            // 2.
            double const tag = records[i].min == -1.0 ? 0.0 : records[i].min;
            ASSERT_EQ(rows[i].front(), tag) << "step " << step << ", input " << i;
            if (tag == 0.0)
            {
                insertedAt.insert(static_cast<double>(i));
            }
        }
    }
    // A set keeps each position once, so this asks for at least four different places at which an
    // inserted input was seen.
    EXPECT_GT(insertedAt.size(), 3u) << "insertions reach beyond the front once the network has a layer";
}

TEST(GeneSenseBase, RemovalKeepsTheLastInput)
{
    auto const gene = TaggedGene(2, 1);
    // There are two layers here, so the refusal comes from the single input and not from a missing
    // layer.
    gene->Run(REMOVE_INPUT);
    EXPECT_EQ(gene->GetFilteredRandoms().size(), 1u);
    EXPECT_TRUE(gene->Validate());
}

TEST(GeneSenseBase, MetabolicCostGrowsWithLayersAndWidth)
{
    struct Case
    {
        unsigned layers;
        unsigned width;
        double cost;
    };
    // The costs follow 5e-8 times width times layers plus one. Two layers of width 3 give 5e-8 * 3
    // * 3 = 4.5e-7, and a gene without layers still pays for its width.
    for (Case const& c : {Case{0, 1, 5e-8}, Case{1, 1, 1e-7}, Case{2, 1, 1.5e-7}, Case{0, 3, 1.5e-7}, Case{1, 3, 3e-7},
                          Case{2, 3, 4.5e-7}})
    {
        EXPECT_DOUBLE_EQ(TaggedGene(c.layers, c.width)->GetMetabolicCost(), c.cost)
            << c.layers << " layers, width " << c.width;
    }
}

TEST(GeneSenseBase, ValidationRefusesDisagreeingWidths)
{
    auto const network = std::make_shared<NeuralNetwork>(1, 2, NeuralNetwork::InitialWeights::PassThrough);
    // The network has width 2 while the connector and the records have 3, so no single input count
    // can satisfy them all.
    GeneSenseRandom const mismatched(network, TaggedConnector(3, 7), TaggedRecords(3), 1.0);
    EXPECT_FALSE(mismatched.ValidateInputs(2));
    EXPECT_FALSE(mismatched.ValidateInputs(3));
    EXPECT_FALSE(mismatched.Validate());

    GeneSenseRandom const matched(network, TaggedConnector(2, 7), TaggedRecords(2), 1.0);
    EXPECT_TRUE(matched.ValidateInputs(2));
    EXPECT_FALSE(matched.ValidateInputs(3)) << "the records must agree too";

    auto const empty = std::make_shared<NeuralNetwork>(0, 0, NeuralNetwork::InitialWeights::PassThrough);
    // Network, connector and records all agree on zero here, so agreement alone is not enough to
    // be valid.
    GeneSenseRandom const inputless(empty, TaggedConnector(0, 7), {}, 1.0);
    EXPECT_FALSE(inputless.Validate()) << "a sense needs an input";
}
