#include "support/Makers.h"
#include "support/OrganTest.h"

#include "world/organs/Effector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using worldtest::IdentityConnector;
using worldtest::PassThroughNetwork;

namespace
{

// Remembers the network outputs it was handed and charges their sum.
class RecordingEffector : public Effector
{
public:
    using Effector::Effector;
    std::string_view GetName() const override { return "Recording"; }
    std::string GetDescription() const override { return ""; }
    void Draw(QPainter& /*painter*/) const override {}

    std::vector<double> seen;
    int actions = 0;

protected:
    double PerformActions(std::vector<double> const& outputs, EntityContainerInterface const& /*container*/,
                          UniverseParameters const& /*parameters*/) override
    {
        ++actions;
        seen = outputs;
        return std::accumulate(outputs.begin(), outputs.end(), 0.0);
    }
};

using EffectorTest = worldtest::OrganTest;

TEST_F(EffectorTest, TickRunsTheBrainOutputsThroughConnectorAndNetworkAndReturnsTheCost)
{
    // Three brain outputs wired to two effector inputs, through one tanh layer.
    RecordingEffector effector(std::make_shared<NeuralNetwork>(1, 2, NeuralNetwork::InitialWeights::PassThrough),
                               IdentityConnector(3, 2), *owner);
    ASSERT_EQ(effector.GetInputs().size(), 2u);

    std::vector<double> const brain{0.5, -1.0, 2.0, 3.0};
    double const cost = effector.Tick(brain, container, parameters);
    std::vector<double> const expected{std::tanh(0.5), std::tanh(-1.0)};
    EXPECT_EQ(effector.seen, expected);
    EXPECT_DOUBLE_EQ(cost, expected[0] + expected[1]);

    // Nothing is carried over from one tick to the next.
    effector.Tick(brain, container, parameters);
    EXPECT_EQ(effector.seen, expected);

    // A brain shorter than the connector's rows contributes where it has values.
    effector.Tick({0.5}, container, parameters);
    EXPECT_EQ(effector.seen, (std::vector<double>{std::tanh(0.5), 0.0}));
}

TEST_F(EffectorTest, ConnectorWithoutRowsOrColumnsGivesNoInputsYetStillActs)
{
    for (auto const& connector : {IdentityConnector(0, 0), IdentityConnector(7, 0)})
    {
        RecordingEffector effector(PassThroughNetwork(0), connector, *owner);
        EXPECT_TRUE(effector.GetInputs().empty());
        EXPECT_DOUBLE_EQ(effector.Tick(std::vector<double>(7, 1.0), container, parameters), 0.0);
        EXPECT_EQ(effector.actions, 1);
        EXPECT_TRUE(effector.seen.empty());
    }
}

} // namespace
