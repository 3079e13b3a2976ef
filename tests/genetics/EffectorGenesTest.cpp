/*
 * Checks how effector genes are generated, mutated, copied, serialised and expressed as organs.
 * Some tests seed Random::entropy_, make the expected draws by hand, seed again and compare;
 * others repeat a random mutation many times and check bounds and rough frequencies. Probe runs a
 * gene's mutations by index: 0 to 3 are the common ones and a gene's own start at 4, so the order
 * of registration decides what a Run call does. Mutations swap in new network and connector
 * objects instead of editing the old ones, which matters because expressed organs share those
 * objects with the gene.
 */
#include "GeneTestSupport.h"

#include "foundation/Random.h"
#include "foundation/RangeConverter.h"
#include "genetics/Genome.h"
#include "genetics/genes/GeneEffectorFilterMouth.h"
#include "genetics/genes/GeneEffectorProboscisMouth.h"
#include "genetics/genes/GeneEffectorSpike.h"
#include "genetics/genes/GeneEffectorSpringTail.h"
#include "genetics/genes/GeneEffectorTail.h"
#include "world/organs/EffectorProboscisMouth.h"
#include "world/organs/EffectorSpike.h"
#include "world/support/Makers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

using worldtest::IdentityConnector;
using worldtest::MakeSwimmer;

namespace
{

constexpr double TWO_PI = 2.0 * std::numbers::pi;

std::shared_ptr<NeuralNetwork> Network(unsigned layers, unsigned width)
{
    // Pass-through weights are not random, so tests can compare the layers with known values.
    return std::make_shared<NeuralNetwork>(layers, width, NeuralNetwork::InitialWeights::PassThrough);
}

// Maps inputs from -1.0 to 0.1 onto rates from -0.00001 to 0.00001. Generated spring tails are
// expected to carry exactly this range.
Zoan::RangeConverter const DEFAULT_CHARGE_RATE({-1.0, 0.1}, {-0.00001, 0.00001});

TEST(GeneEffectorBase, MetabolicCostGrowsWithLayersAndWidth)
{
    struct Case
    {
        unsigned layers;
        unsigned width;
        double cost;
    };
    // The costs follow 5e-8 * width * (layers + 1). Two layers of width 3 give 5e-8 * 3 * 3 =
    // 4.5e-7, and no layers still cost 5e-8 * 3 = 1.5e-7. Width 0 costs nothing, however many
    // layers there are.
    for (Case const& c : {Case{0, 3, 1.5e-7}, Case{2, 3, 4.5e-7}, Case{1, 2, 2e-7}, Case{0, 0, 0.0}, Case{5, 0, 0.0}})
    {
        GeneEffectorTail const gene(Network(c.layers, c.width), IdentityConnector(7, c.width), 50.0);
        EXPECT_DOUBLE_EQ(gene.GetMetabolicCost(), c.cost) << c.layers << " layers of width " << c.width;
    }
}

TEST(GeneEffectorBase, RegistersTheCommonMutationsFirstThenEachGenesOwn)
{
    // These weights belong to mutations 0 to 3: inserting a row, removing a row, and the two
    // connection mutations. The Run indices used throughout these tests rely on this order, so a
    // mutation registered ahead of them would shift every later index.
    std::vector<double> const common{15.0, 30.0, 100.0, 100.0};
    auto with = [&common](std::vector<double> own)
    {
        // The parameter is a copy, so the common weights can be put in front of it without
        // touching the caller's list.
        own.insert(own.begin(), common.begin(), common.end());
        return own;
    };
    auto connector = IdentityConnector(7, 0);
    EXPECT_EQ(Probe<GeneEffectorTail>(Network(0, 3), connector, 1.0).Weights(), common);
    EXPECT_EQ(Probe<GeneEffectorFilterMouth>(Network(0, 0), connector, 1.0).Weights(), common);
    EXPECT_EQ(Probe<GeneEffectorProboscisMouth>(Network(0, 0), connector, 1.0, 5.0).Weights(), with({100.0}));
    EXPECT_EQ(Probe<GeneEffectorSpike>(Network(0, 0), connector, 1.0, 0.0, 5.0).Weights(), with({100.0, 100.0}));
    EXPECT_EQ(Probe<GeneEffectorSpringTail>(Network(0, 2), connector, 1.0, DEFAULT_CHARGE_RATE, 0.0002, 0.5).Weights(),
              with({100.0, 100.0, 100.0, 100.0}));
}

TEST(GeneEffectorBase, RowMutationsReplaceTheNetworkAndLeaveExpressedOrgansAlone)
{
    auto owner = MakeSwimmer({.energy = 0.5});
    Probe<GeneEffectorTail> gene(Network(0, 3), IdentityConnector(7, 3), 1.0);
    Phenotype phenotype;
    // Expressed before any mutation, so that the organ holds the original network and the end of
    // the test can show that it still does.
    gene.ExpressGene(*owner, phenotype);
    auto const original = gene.GetNetwork();

    // Removal needs two layers; insertion on no layers puts an identity layer at 0.
    gene.Run(1);
    EXPECT_EQ(gene.GetNetwork(), original);
    gene.Run(0);
    ASSERT_EQ(gene.GetNetwork()->layers_.size(), 1u);
    EXPECT_EQ(gene.GetNetwork()->layers_[0], NeuralNetwork::CreatePassThroughLayer(3));
    auto const oneLayer = gene.GetNetwork();
    // One layer is still too few for removal, and the gene keeps the very same network object, not
    // merely an equal one.
    gene.Run(1);
    EXPECT_EQ(gene.GetNetwork(), oneLayer);
    // Insertion brings the count to two, which is enough for removal to take it back to one. The
    // width stays 3 throughout, because row mutations change only the depth.
    gene.Run(0);
    gene.Run(1);
    EXPECT_EQ(gene.GetNetwork()->layers_.size(), 1u);
    EXPECT_EQ(gene.GetNetwork()->width_, 3u);

    // The organ still points at the original network, and that network still has no layers.
    // Editing it in place would have changed an organ already in use.
    EXPECT_EQ(phenotype.effectors.front()->GetNetwork(), original);
    EXPECT_TRUE(original->layers_.empty());
}

TEST(GeneEffectorBase, ConnectionMutationsBuildNewObjects)
{
    Probe<GeneEffectorTail> gene(std::make_shared<NeuralNetwork>(1, 3, NeuralNetwork::InitialWeights::Random),
                                 IdentityConnector(7, 3), 1.0);
    auto const network = gene.GetNetwork();
    auto const connector = gene.GetInputConnections();
    // Copies of the contents, taken because the pointers alone could not reveal a change made
    // inside the old objects.
    auto const layers = network->layers_;
    auto const connections = connector->connections_;

    gene.Run(2);
    gene.Run(3);
    // These two compare pointers: the gene must now hold different objects. The two checks after
    // them compare contents, to show that the old objects were left as they were.
    EXPECT_NE(gene.GetNetwork(), network);
    EXPECT_NE(gene.GetInputConnections(), connector);
    EXPECT_EQ(network->layers_, layers);
    EXPECT_EQ(connector->connections_, connections);
}

TEST(GeneEffectorBase, ColumnMutationsKeepNetworkAndConnectorInStep)
{
    std::vector<unsigned> inserted;
    std::vector<unsigned> removed;
    auto watch = [&inserted, &removed](Probe<GeneEffectorTail>& gene)
    {
        // A tail has only the four common mutations, so these two become index 4 for insertion and
        // 5 for removal. The callbacks record the column chosen. They hold references to the two
        // vectors, which therefore have to outlive the genes.
        gene.AddColumnInsertedAndRemovedMutations(
            1.0, [&inserted](unsigned index) { inserted.push_back(index); }, 1.0,
            [&removed](unsigned index) { removed.push_back(index); });
    };

    Probe<GeneEffectorTail> layered(Network(1, 3), IdentityConnector(7, 3), 1.0);
    watch(layered);
    layered.Run(4);
    ASSERT_EQ(inserted.size(), 1u);
    // Three columns offer four places to insert, 0 to 3. The later removal picks from the four
    // columns that then exist, so its index has the same limit.
    EXPECT_LE(inserted[0], 3u);
    EXPECT_EQ(layered.GetNetwork()->width_, 4u);
    EXPECT_EQ(layered.GetNetwork()->layers_[0].size(), 4u);
    // Each brain output has one weight per network column, so the connector has to grow along with
    // the network. Otherwise the two would no longer fit together.
    EXPECT_EQ(layered.GetInputConnections()->connections_[0].size(), 4u);
    layered.Run(5);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_LE(removed[0], 3u);
    EXPECT_TRUE(layered.GetNetwork()->Validate());
    EXPECT_EQ(layered.GetNetwork()->width_, 3u);
    EXPECT_EQ(layered.GetInputConnections()->connections_[6].size(), 3u);

    // Without layers the insertion index can only be 0 and removal does nothing; nor does it from one node.
    Probe<GeneEffectorTail> bare(Network(0, 3), IdentityConnector(7, 3), 1.0);
    watch(bare);
    bare.Run(4);
    EXPECT_EQ(inserted.back(), 0u);
    bare.Run(5);
    Probe<GeneEffectorTail> single(Network(1, 1), IdentityConnector(7, 1), 1.0);
    watch(single);
    single.Run(5);
    // The count is still 1 from the layered gene, which shows that neither the bare nor the
    // single-node gene reported a removal.
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_EQ(single.GetNetwork()->width_, 1u);
}

TEST(GeneEffectorBase, FreshGeneDrawsItsDominanceBeforeTheConnector)
{
    Random::entropy_.seed(2024);
    // Repeats by hand what the constructor is expected to draw: dominance first, then the
    // connector's weights. Swapping these two lines would give both of them different values.
    double const dominance = Random::Number<double>(0.0, 100.0);
    NeuralNetworkConnector const connector(7, 3);

    Random::entropy_.seed(2024);
    GeneEffectorTail const gene(2, 7);
    EXPECT_EQ(gene.GetDominance(), dominance);
    EXPECT_EQ(gene.GetInputConnections()->connections_, connector.connections_);
    // The pass-through layers are known without any draw. The arguments 2 and 7 mean two layers
    // and seven brain outputs; the width of 3 comes from the tail itself.
    EXPECT_EQ(gene.GetNetwork()->layers_, NeuralNetwork::CreatePassThroughLayers(2, 3));
}

TEST(EffectorGenes, GenerateDrawsOwnParametersBeforeTheBase)
{
    Random::entropy_.seed(99);
    // The spike's own bearing and length are drawn before the dominance that the base adds.
    // Adding, removing or reordering a draw in Generate changes the values that follow it, so this
    // list has to change with it.
    double const bearing = Random::Number<double>(0.0, TWO_PI);
    double const length = Random::Number<double>(3.5, 15.5);
    double const spikeDominance = Random::Number<double>(0.0, 100.0);
    Random::entropy_.seed(99);
    auto const spike = std::dynamic_pointer_cast<GeneEffectorSpike>(GeneEffectorSpike::Generate(7));
    EXPECT_EQ(spike->GetBearing(), bearing);
    EXPECT_EQ(spike->GetLength(), length);
    EXPECT_EQ(spike->GetDominance(), spikeDominance);

    Random::entropy_.seed(5);
    // The number of layers comes first, then the energy cap and trigger, and the dominance last.
    unsigned const layers = Random::Number<unsigned int>(0, 2);
    double const cap = Random::Number<double>(0.0001, 0.0005);
    double const trigger = Random::Number<double>(0.0, 1.0);
    double const springDominance = Random::Number<double>(0.0, 100.0);
    Random::entropy_.seed(5);
    auto const spring = std::dynamic_pointer_cast<GeneEffectorSpringTail>(GeneEffectorSpringTail::Generate(7));
    EXPECT_EQ(spring->GetNetwork()->layers_.size(), layers);
    EXPECT_EQ(spring->GetEnergyCap(), cap);
    EXPECT_EQ(spring->GetTrigger(), trigger);
    EXPECT_EQ(spring->GetDominance(), springDominance);
    // The charge rate is fixed rather than drawn, so it equals the default whatever the seed. The
    // serialised forms are compared.
    EXPECT_EQ(Zoan::RangeConverter::Serialise(spring->GetChargeRate()),
              Zoan::RangeConverter::Serialise(DEFAULT_CHARGE_RATE));
}

TEST(EffectorGenes, GeneratedPropulsionHasZeroToTwoHiddenLayersAboutEquallyOften)
{
    std::array<int, 3> tails{};
    std::array<int, 3> springs{};
    for (int i = 0; i < 300; ++i)
    {
        auto const tail = std::dynamic_pointer_cast<GeneEffectorBase>(GeneEffectorTail::Generate(7));
        auto const spring = std::dynamic_pointer_cast<GeneEffectorBase>(GeneEffectorSpringTail::Generate(7));
        // at() throws for an index above 2, so a gene with three or more layers fails the test
        // instead of writing outside the array.
        ++tails.at(tail->GetNetwork()->layers_.size());
        ++springs.at(spring->GetNetwork()->layers_.size());
        EXPECT_EQ(tail->GetNetwork()->width_, 3u);
        EXPECT_EQ(spring->GetNetwork()->width_, 2u);
    }
    for (int layers = 0; layers < 3; ++layers)
    {
        // An even split of 300 genes gives about 100 for each depth, with a standard deviation
        // near 8. A bar of 60 leaves wide room for chance, which is needed because this test sets
        // no seed.
        EXPECT_GT(tails[layers], 60) << layers;
        EXPECT_GT(springs[layers], 60) << layers;
    }
}

TEST(EffectorGenes, FilterMouthIgnoresHiddenLayers)
{
    // Two layers are requested, but with a width of 0 there are no nodes for them to hold, and the
    // gene is expected to drop them.
    GeneEffectorFilterMouth const mouth(2, 7);
    EXPECT_TRUE(mouth.GetNetwork()->layers_.empty());
    EXPECT_EQ(mouth.GetNetwork()->width_, 0u);
}

TEST(EffectorGenes, SerialiseWritesTheMembersSortedByKey)
{
    auto const connector = std::make_shared<NeuralNetworkConnector>(NeuralNetworkConnector::Connections{{1.0, 0.0}});
    GeneEffectorSpringTail const spring(Network(0, 2), connector, 12.5, DEFAULT_CHARGE_RATE, 0.0002, 0.25);
    // The JSON library sorts keys by character code, so the capitalised keys come before the
    // lowercase dominance. Comparing the text also pins how small numbers are written, such as
    // 1e-05.
    EXPECT_EQ(spring.Serialise().dump(),
              R"({"ChargeRate":{"From":{"First":-1.0,"Last":0.1},"To":{"First":-1e-05,"Last":1e-05}},)"
              R"("EnergyCap":0.0002,"Inputs":[[1.0,0.0]],"Network":[],"Trigger":0.25,"dominance":12.5})");

    // One brain output leading to no network inputs is written as one empty row, [[]], and not as
    // an empty list.
    auto const rows = IdentityConnector(1, 0);
    EXPECT_EQ(GeneEffectorSpike(Network(0, 0), rows, 3.0, 1.5, 4.0).Serialise().dump(),
              R"({"Bearing":1.5,"Inputs":[[]],"Length":4.0,"Network":[],"dominance":3.0})");
    EXPECT_EQ(GeneEffectorProboscisMouth(Network(0, 0), rows, 3.0, 20.0).Serialise().dump(),
              R"({"Inputs":[[]],"Length":20.0,"Network":[],"dominance":3.0})");
    EXPECT_EQ(GeneEffectorFilterMouth(Network(0, 0), rows, 3.0).Serialise().dump(),
              R"({"Inputs":[[]],"Network":[],"dominance":3.0})");
    // The nesting of the network is layer, then node, then weight, so a single weight sits inside
    // three pairs of brackets.
    EXPECT_EQ(GeneEffectorTail(Network(1, 1),
                               std::make_shared<NeuralNetworkConnector>(NeuralNetworkConnector::Connections{{1.0}}),
                               3.0)
                  .Serialise()
                  .dump(),
              R"({"Inputs":[[1.0]],"Network":[[[1.0]]],"dominance":3.0})");

    // Fresh mouths and spikes for a brain of seven read seven brain outputs into no inputs.
    nlohmann::json const sevenEmptyRows = nlohmann::json::parse("[[],[],[],[],[],[],[]]");
    for (auto const& gene : {GeneEffectorFilterMouth::Generate(7), GeneEffectorProboscisMouth::Generate(7),
                             GeneEffectorSpike::Generate(7)})
    {
        nlohmann::json const json = gene->Serialise();
        EXPECT_EQ(json.at(GeneEffectorBase::KEY_INPUT_CONNECTIONS), sevenEmptyRows) << gene->GetName();
        EXPECT_EQ(json.at(GeneEffectorBase::KEY_NETWORK), nlohmann::json::array()) << gene->GetName();
        EXPECT_TRUE(json.at(Gene::KEY_DOMINANCE).is_number_float());
    }
}

TEST(EffectorGenes, ProboscisLengthFloorsAtOneOnlyOnceMutated)
{
    auto const connector = IdentityConnector(7, 0);
    Probe<GeneEffectorProboscisMouth> shortOne(Network(0, 0), connector, 1.0, 0.4);
    // Neither the constructor nor a copy made with 0 raises the length, so 0.4 survives until the
    // length mutation runs.
    EXPECT_EQ(std::dynamic_pointer_cast<GeneEffectorProboscisMouth>(shortOne.Copy(0))->GetLength(), 0.4);
    shortOne.Run(4);
    EXPECT_GE(shortOne.GetLength(), 1.0);

    int floored = 0;
    for (int i = 0; i < 100; ++i)
    {
        Probe<GeneEffectorProboscisMouth> gene(Network(0, 0), connector, 1.0, 1.0);
        gene.Run(4);
        EXPECT_GE(gene.GetLength(), 1.0);
        // Starting exactly at the floor, a downward step is cut back to 1.0, so a result of
        // exactly 1.0 marks a floored mutation. More than 25 in 100 have to show it.
        floored += gene.GetLength() == 1.0;
    }
    EXPECT_GT(floored, 25);
}

TEST(EffectorGenes, SpikeBearingMirrorsBelowZeroAndWrapsAboveAFullTurn)
{
    auto const connector = IdentityConnector(7, 0);
    int wrapped = 0;
    for (int i = 0; i < 200; ++i)
    {
        // Near 0 a negative draw is mirrored to a small positive bearing, never wrapped to near 2π.
        Probe<GeneEffectorSpike> low(Network(0, 0), connector, 1.0, 0.01, 5.0);
        low.Run(4);
        EXPECT_GE(low.GetBearing(), 0.0);
        // Mirroring turns a draw of -0.3 into 0.3, whereas wrapping would give about 5.98. The
        // limit of 1.5 tells the two apart.
        EXPECT_LT(low.GetBearing(), 1.5);

        Probe<GeneEffectorSpike> high(Network(0, 0), connector, 1.0, TWO_PI - 0.01, 5.0);
        high.Run(4);
        EXPECT_LT(high.GetBearing(), TWO_PI);
        // The start is just under a full turn, so the result either stays near the top or has
        // passed it and begins again near 0. For example, a step of 0.11 overshoots by 0.10 and
        // gives a bearing of 0.10.
        EXPECT_TRUE(high.GetBearing() < 1.5 || high.GetBearing() > TWO_PI - 1.5) << high.GetBearing();
        wrapped += high.GetBearing() < 1.5;
    }
    EXPECT_GT(wrapped, 50);

    // The length is unbounded.
    int negative = 0;
    for (int i = 0; i < 100; ++i)
    {
        Probe<GeneEffectorSpike> stubby(Network(0, 0), connector, 1.0, 1.0, 0.1);
        stubby.Run(5);
        // Starting from 0.1, a modest downward step is enough to go below zero, and unlike the
        // proboscis the spike has no floor to stop it.
        negative += stubby.GetLength() < 0.0;
    }
    EXPECT_GT(negative, 10);
}

TEST(EffectorGenes, SpringTailMutationsOrderRangesAndNeverMoveZero)
{
    auto const connector = IdentityConnector(7, 2);
    // The input range is deliberately the wrong way round, and the output range starts at 0, so
    // this one converter serves to test both ordering and the handling of zero.
    Zoan::RangeConverter const reversed({0.1, -1.0}, {0.0, 0.00001});
    Probe<GeneEffectorSpringTail> source(Network(0, 2), connector, 1.0, reversed, 0.0002, 0.5);
    source.Run(4);
    // The ends have changed places and each has moved by at most a quarter of its size: 0.25
    // around -1.0 and 0.025 around 0.1. The output range must stay exactly as it was.
    EXPECT_NEAR(source.GetChargeRate().GetFrom().First, -1.0, 0.25);
    EXPECT_NEAR(source.GetChargeRate().GetFrom().Last, 0.1, 0.025);
    EXPECT_EQ(source.GetChargeRate().GetTo().First, 0.0);
    EXPECT_EQ(source.GetChargeRate().GetTo().Last, 0.00001);

    Probe<GeneEffectorSpringTail> target(Network(0, 2), connector, 1.0, reversed, 0.0, 0.5);
    target.Run(5);
    // Mutation 5 changes only the output range, so the input range is still reversed. Zero stays
    // exactly 0 while the other end may move by up to half its size; the energy cap of 0.0
    // likewise stays put below.
    EXPECT_EQ(target.GetChargeRate().GetFrom().First, 0.1);
    EXPECT_EQ(target.GetChargeRate().GetTo().First, 0.0);
    EXPECT_NEAR(target.GetChargeRate().GetTo().Last, 0.00001, 0.000005);
    target.Run(6);
    EXPECT_EQ(target.GetEnergyCap(), 0.0);

    int negative = 0;
    for (int i = 0; i < 100; ++i)
    {
        // The same gene is mutated again and again, so its trigger wanders on from the previous
        // value. Generated triggers lie between 0 and 1, but mutation may carry them down to -1.
        target.Run(7);
        EXPECT_GE(target.GetTrigger(), -1.0);
        EXPECT_LE(target.GetTrigger(), 1.0);
        negative += target.GetTrigger() < 0.0;
    }
    EXPECT_GT(negative, 25);
}

TEST(EffectorGenes, MutatedCopiesLeaveTheOriginalAlone)
{
    GeneEffectorSpringTail const spring(Network(1, 2), IdentityConnector(7, 2), 40.0, DEFAULT_CHARGE_RATE, 0.0002, 0.5);
    GeneEffectorSpike const spike(Network(0, 0), IdentityConnector(7, 0), 40.0, 1.0, 5.0);
    // Snapshots taken before copying, so that a change leaking from a copy into its source would
    // show up in the JSON.
    nlohmann::json const springBefore = spring.Serialise();
    nlohmann::json const spikeBefore = spike.Serialise();

    auto const springCopy = spring.Copy(100);
    auto const spikeCopy = spike.Copy(100);
    EXPECT_EQ(spring.Serialise(), springBefore);
    EXPECT_EQ(spike.Serialise(), spikeBefore);
    EXPECT_NE(springCopy->Serialise(), springBefore);
    EXPECT_NE(spikeCopy->Serialise(), spikeBefore);
    EXPECT_EQ(springCopy->GetName(), "GeneEffectorSpringTail");
}

TEST(EffectorGenes, ExpressionAppendsTheOrganSharingTheGenesObjectsAndAddsItsCost)
{
    auto owner = MakeSwimmer({.energy = 0.5});
    auto const connector = IdentityConnector(7, 0);
    std::shared_ptr<GeneEffectorBase> const genes[] = {
        std::make_shared<GeneEffectorTail>(Network(2, 3), IdentityConnector(7, 3), 1.0),
        std::make_shared<GeneEffectorFilterMouth>(Network(0, 0), connector, 1.0),
        std::make_shared<GeneEffectorProboscisMouth>(Network(0, 0), connector, 1.0, 8.0),
        std::make_shared<GeneEffectorSpike>(Network(0, 0), connector, 1.0, std::numbers::pi, 4.0),
        std::make_shared<GeneEffectorSpringTail>(Network(0, 2), IdentityConnector(7, 2), 1.0, DEFAULT_CHARGE_RATE,
                                                 0.0003, 0.75),
    };
    struct Expected
    {
        std::string_view gene;
        std::string_view organ;
        double cost;
    };
    // The entries follow the order of the genes above. The costs use the same formula as the
    // metabolic cost test: 5e-8 * 3 * 3 = 4.5e-7 for the tail, 5e-8 * 2 * 1 = 1e-7 for the spring
    // tail, and nothing for organs of width 0.
    Expected const expected[] = {{"GeneEffectorTail", "Tail", 4.5e-7},
                                 {"GeneEffectorFilterMouth", "FilterMouth", 0.0},
                                 {"GeneEffectorProboscisMouth", "Proboscis", 0.0},
                                 {"GeneEffectorSpike", "Spike", 0.0},
                                 {"GeneEffectorSpringTail", "SpringTail", 1e-7}};

    Phenotype phenotype;
    for (std::size_t i = 0; i < std::size(genes); ++i)
    {
        double const before = phenotype.baseMetabolism;
        genes[i]->ExpressGene(*owner, phenotype);
        // A failure here ends the test, which keeps back() and the fixed indices after the loop
        // within range.
        ASSERT_EQ(phenotype.effectors.size(), i + 1);
        Effector const& organ = *phenotype.effectors.back();
        EXPECT_EQ(genes[i]->GetName(), expected[i].gene);
        EXPECT_EQ(organ.GetName(), expected[i].organ);
        EXPECT_DOUBLE_EQ(phenotype.baseMetabolism, before + expected[i].cost) << expected[i].gene;
        // Pointer equality: the organ shares the gene's network and connector and does not hold
        // copies.
        EXPECT_EQ(organ.GetNetwork(), genes[i]->GetNetwork());
        EXPECT_EQ(organ.GetInputConnections(), genes[i]->GetInputConnections());
    }

    // The own parameters reach the organs.
    auto const& proboscis = dynamic_cast<EffectorProboscisMouth const&>(*phenotype.effectors[2]);
    // The end lies at 6 plus the length of 8. The spike below, turned half a circle, reaches -(6 +
    // 4) = -10. The tolerance allows for rounding, since pi has no exact double value.
    EXPECT_NEAR(proboscis.GetProboscis().end.y, 14.0, 1e-12);
    auto const& spike = dynamic_cast<EffectorSpike const&>(*phenotype.effectors[3]);
    EXPECT_NEAR(spike.GetTipOfSpike().y, -10.0, 1e-12);
    // The cap of 0.0003 is shown multiplied by a million, as 300.00uj, and the newly made organ
    // holds no charge yet.
    EXPECT_NE(phenotype.effectors[4]->GetDescription().find("0.00uj/ 300.00uj.</p><p>Trigger Threshold: 0.75"),
              std::string::npos);
}

} // namespace
