#include "support/Makers.h"
#include "support/OrganTest.h"

#include "world/organs/Sense.h"

#include <gtest/gtest.h>

#include <cmath>

using worldtest::IdentityConnector;
using worldtest::PassThroughNetwork;

namespace
{

// Adds 0.25 per tick seen into every input it is given; the count advances in PrepareToPrime only. Adding rather
// than assigning shows whether the sense zeroed its inputs first.
class CountingSense : public Sense
{
public:
    using Sense::Sense;
    std::string_view GetName() const override { return "Counting"; }
    std::string GetDescription() const override { return ""; }
    void PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& /*container*/,
                     UniverseParameters const& /*parameters*/) const override
    {
        for (double& input : inputs)
        {
            input += 0.25 * ticks;
        }
    }
    void PrepareToPrime() override { ++ticks; }

    int ticks = 0;
};

using SenseTest = worldtest::OrganTest;

TEST_F(SenseTest, TickAdvancesPrimesThinksAndAddsIntoTheBrainInputs)
{
    // Two sense inputs through one tanh layer, wired to the first two of three brain inputs.
    CountingSense sense(std::make_shared<NeuralNetwork>(1, 2, NeuralNetwork::InitialWeights::PassThrough),
                        IdentityConnector(2, 3), *owner);
    ASSERT_EQ(sense.GetInputs().size(), 2u);

    std::vector<double> brain{1.0, 1.0, 1.0, 1.0};
    sense.Tick(brain, container, parameters);
    // The first tick already shows the advanced state; the brain inputs are added to, not cleared, and the one
    // beyond the connector's columns is left alone.
    EXPECT_EQ(sense.ticks, 1);
    EXPECT_DOUBLE_EQ(brain[0], 1.0 + std::tanh(0.25));
    EXPECT_DOUBLE_EQ(brain[1], 1.0 + std::tanh(0.25));
    EXPECT_DOUBLE_EQ(brain[2], 1.0);
    EXPECT_DOUBLE_EQ(brain[3], 1.0);

    // A watcher priming between ticks advances nothing.
    for (int i = 0; i < 3; ++i)
    {
        std::vector<double> watched(2, 0.0);
        sense.PrimeInputs(watched, container, parameters);
        EXPECT_DOUBLE_EQ(watched[0], 0.25);
    }

    // The second tick starts from zeroed inputs, not from the last tick's network outputs.
    std::vector<double> fresh(3, 0.0);
    sense.Tick(fresh, container, parameters);
    EXPECT_EQ(sense.ticks, 2);
    EXPECT_DOUBLE_EQ(sense.GetInputs()[0], std::tanh(0.5));
    EXPECT_DOUBLE_EQ(fresh[0], std::tanh(0.5));
}

TEST_F(SenseTest, ContributesOnlyWhereTheConnectorAndTheBrainInputsOverlap)
{
    CountingSense wide(PassThroughNetwork(3), IdentityConnector(3, 3), *owner);
    std::vector<double> shortBrain{0.0};
    wide.Tick(shortBrain, container, parameters);
    EXPECT_DOUBLE_EQ(shortBrain[0], 0.25);

    // Without connector rows the sense has no inputs and adds nothing, though it still advances.
    CountingSense empty(PassThroughNetwork(0), IdentityConnector(0, 0), *owner);
    EXPECT_TRUE(empty.GetInputs().empty());
    std::vector<double> brain(7, 0.5);
    empty.Tick(brain, container, parameters);
    EXPECT_EQ(empty.ticks, 1);
    EXPECT_EQ(brain, std::vector<double>(7, 0.5));
}

TEST_F(SenseTest, SensesSharingABrainInputSumTheirContributions)
{
    auto weighted = [](double weight)
    { return std::make_shared<NeuralNetworkConnector>(NeuralNetworkConnector::Connections{{weight}}); };
    // After one tick each sense outputs 0.25, so weights 1 and 2 add 0.25 and 0.5.
    CountingSense first(PassThroughNetwork(1), weighted(1.0), *owner);
    CountingSense second(PassThroughNetwork(1), weighted(2.0), *owner);
    std::vector<double> brain{0.0};
    first.Tick(brain, container, parameters);
    second.Tick(brain, container, parameters);
    EXPECT_DOUBLE_EQ(brain[0], 0.75);
}

} // namespace
