/*
 * Checks what is particular to the lunar cycle gene: its exact JSON, the order in which Generate
 * draws random values, and what a fresh gene's sense adds to the brain inputs. The draw order is
 * checked by repeating the draws by hand from the same seed, so a reordered draw shows up as a
 * mismatch. The sense is tested through the gene, by expressing it into a Phenotype and ticking
 * what comes out.
 */
#include "GeneSenseTestSupport.h"

#include "genetics/genes/GeneSenseLunarCycle.h"
#include "world/organs/SenseLunarCycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace GeneSenseTestSupport;

TEST(GeneSenseLunarCycle, JsonText)
{
    auto const network = std::make_shared<NeuralNetwork>(0, 1, NeuralNetwork::InitialWeights::PassThrough);
    auto const connector =
        std::make_shared<NeuralNetworkConnector>(NeuralNetworkConnector::Connections{{0, 0, 1, 0, 0, 0, 0}});
    GeneSenseLunarCycle const gene(network, connector, 42.5);
    // The network without layers prints as an empty array, and the keys come out sorted, capitals
    // before small letters.
    EXPECT_EQ(gene.Serialise().dump(), R"({"Network":[],"Outputs":[[0.0,0.0,1.0,0.0,0.0,0.0,0.0]],"dominance":42.5})");
    EXPECT_EQ(gene.GetName(), "GeneSenseLunarCycle");
}

TEST(GeneSenseLunarCycle, GenerateDrawsTheLayerCountFirst)
{
    auto const expected = FromSeed(31,
                                   []()
                                   {
                                       unsigned const layers = Random::Number<unsigned>(0, 2);
                                       double const dominance = Random::Number<double>(0.0, 100.0);
                                       NeuralNetworkConnector const connector(1, 7);
                                       return std::make_tuple(layers, dominance, connector.connections_);
                                   });
    auto const gene =
        FromSeed(31, []() { return std::dynamic_pointer_cast<GeneSenseBase>(GeneSenseLunarCycle::Generate(7)); });
    EXPECT_EQ(gene->GetNetwork()->layers_.size(), std::get<0>(expected));
    EXPECT_EQ(gene->GetDominance(), std::get<1>(expected));
    EXPECT_EQ(gene->GetOutputConnections()->connections_, std::get<2>(expected));
}

TEST(GeneSenseLunarCycle, FreshSenseAddsTheLunarCycleToOneBrainInput)
{
    Random::entropy_.seed(32);
    GeneSenseLunarCycle const gene(0, 7);
    auto const owner = MakeSwimmer();
    Phenotype phenotype;
    gene.ExpressGene(*owner, phenotype);

    UniverseParameters parameters;
    parameters.lunarCycle = 0.5;
    std::vector<double> brainInputs(7, 0.25);
    phenotype.senses.front()->Tick(brainInputs, FakeContainer(), parameters);

    auto const& row = gene.GetOutputConnections()->connections_.front();
    for (std::size_t i = 0; i < brainInputs.size(); ++i)
    {
        // The fresh gene's row holds a single 1.0, so one input becomes 0.25 + 0.5 = 0.75 and the
        // other six keep 0.25.
        EXPECT_EQ(brainInputs[i], row[i] == 1.0 ? 0.75 : 0.25) << "brain input " << i;
    }
    EXPECT_EQ(phenotype.baseMetabolism, 0.00002 + 5e-8);
}
