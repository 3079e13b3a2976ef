/*
 * Checks how the magnetic field gene draws its first values, mutates its target and ranges, writes
 * them as JSON and hands them to its sense. The mutation test works from a pair of equal seeds:
 * the expected State is computed with the Step helpers, the gene runs the real mutation, and both
 * must use up random numbers in the same order. Because a State gathers the target and all the
 * ranges, a mutation that also touched a foreign value would fail the comparison. The last test
 * follows one target through the expressed sense to the brain inputs.
 */
#include "GeneSenseTestSupport.h"

#include "genetics/genes/GeneSenseMagneticField.h"
#include "world/organs/SenseMagneticField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

using namespace GeneSenseTestSupport;

namespace
{

using MagneticProbe = Probe<GeneSenseMagneticField>;

// Everything the mutations may move, in one comparable value.
struct State
{
    Point target;
    Zoan::Range<double> from;
    Zoan::Range<double> to;
    Zoan::Range<double> frontBack;
    Zoan::Range<double> leftRight;

    // Flattened because std::array compares element by element with ==, which State itself doesn't
    // offer.
    std::array<double, 10> Values() const
    {
        return {target.x, target.y,        from.First,     from.Last,       to.First,
                to.Last,  frontBack.First, frontBack.Last, leftRight.First, leftRight.Last};
    }
};

State StateOf(GeneSenseMagneticField const& gene)
{
    return {gene.GetTarget(), gene.GetDistanceConverter().GetFrom(), gene.GetDistanceConverter().GetTo(),
            gene.GetFrontBackRange(), gene.GetLeftRightRange()};
}

// Builds the gene from explicit values instead of drawn ones. The network width and the
// connector's rows are both 3, one for each sense input: distance, front/back and left/right.
std::shared_ptr<MagneticProbe> MakeMagnetic(State const& state)
{
    auto const network = std::make_shared<NeuralNetwork>(0, 3, NeuralNetwork::InitialWeights::PassThrough);
    return std::make_shared<MagneticProbe>(network, TaggedConnector(3, 7), state.target,
                                           Zoan::RangeConverter(state.from, state.to), state.frontBack, state.leftRight,
                                           50.0);
}

// The two direction ranges differ, where a fresh gene has -0.1 to 0.1 for both, so mixing them up
// shows.
const State START{{10.0, -20.0}, {0.0, 1000.0}, {0.0, 0.3}, {-0.1, 0.1}, {0.2, 0.4}};

// x is drawn before y. The order has to match the gene's, since both sides read the same random
// sequence.
Point Step(Point point, double deviation)
{
    double const x = Random::Gaussian(point.x, deviation);
    double const y = Random::Gaussian(point.y, deviation);
    return {x, y};
}

Zoan::Range<double> Step(Zoan::Range<double> range, double deviation, bool withinUnit)
{
    double first = Random::Gaussian(range.First, deviation);
    double last = Random::Gaussian(range.Last, deviation);
    if (withinUnit)
    {
        // Both draws happen before either is clamped, and each end is clamped by itself: 1.04
        // becomes 1.0, and First may end up above Last.
        first = std::clamp(first, -1.0, 1.0);
        last = std::clamp(last, -1.0, 1.0);
    }
    return {first, last};
}

} // namespace

TEST(GeneSenseMagneticField, GenerateDrawsTheTargetThenTheLayersThenTheFreshGene)
{
    struct Expected
    {
        Point target;
        unsigned layers;
        double dominance;
        NeuralNetworkConnector::Connections connections;
    };
    auto const expected = FromSeed(41,
                                   []()
                                   {
                                       double const x = Random::Number<double>(-1000.0, 1000.0);
                                       double const y = Random::Number<double>(-1000.0, 1000.0);
                                       unsigned const layers = Random::Number<unsigned>(0, 2);
                                       double const dominance = Random::Number<double>(0.0, 100.0);
                                       // Comes last, since the connector draws its own wiring on
                                       // construction; built earlier, it would shift the values
                                       // that follow.
                                       NeuralNetworkConnector const connector(3, 7);
                                       return Expected{{x, y}, layers, dominance, connector.connections_};
                                   });
    auto const gene = FromSeed(
        41, []() { return std::dynamic_pointer_cast<GeneSenseMagneticField>(GeneSenseMagneticField::Generate(7)); });

    // Only the target is drawn; the four ranges start from fixed values.
    State const fresh{expected.target, {0.0, 1000.0}, {0.0, 0.3}, {-0.1, 0.1}, {-0.1, 0.1}};
    EXPECT_EQ(StateOf(*gene).Values(), fresh.Values());
    EXPECT_EQ(gene->GetNetwork()->layers_, NeuralNetwork::CreatePassThroughLayers(expected.layers, 3));
    EXPECT_EQ(gene->GetDominance(), expected.dominance);
    EXPECT_EQ(gene->GetOutputConnections()->connections_, expected.connections);
}

TEST(GeneSenseMagneticField, EachMutationMovesItsOwnValues)
{
    struct Case
    {
        std::size_t index;
        // Takes and returns a State by value, so it can be applied to its own result without
        // touching START.
        std::function<State(State)> expected;
    };
    // Indexes 4 and 5 move the target, and 6 and 8 the range that distances are mapped from, each
    // with a small and a wide deviation. Only the ranges at 7, 9 and 10 are kept within -1 to 1.
    std::vector<Case> const cases = {
        {4,
         [](State s)
         {
             s.target = Step(s.target, 5.0);
             return s;
         }},
        {5,
         [](State s)
         {
             s.target = Step(s.target, 100.0);
             return s;
         }},
        {6,
         [](State s)
         {
             s.from = Step(s.from, 5.0, false);
             return s;
         }},
        {7,
         [](State s)
         {
             s.to = Step(s.to, 0.05, true);
             return s;
         }},
        {8,
         [](State s)
         {
             s.from = Step(s.from, 100.0, false);
             return s;
         }},
        {9,
         [](State s)
         {
             s.frontBack = Step(s.frontBack, 0.05, true);
             return s;
         }},
        {10,
         [](State s)
         {
             s.leftRight = Step(s.leftRight, 0.05, true);
             return s;
         }},
    };
    for (Case const& c : cases)
    {
        // Twice in a row: the second step starts from the first one's result.
        State const expected = FromSeed(42, [&]() { return c.expected(c.expected(START)); });
        auto const gene = MakeMagnetic(START);
        FromSeed(42,
                 [&]()
                 {
                     gene->Run(c.index);
                     gene->Run(c.index);
                     return 0;
                 });
        EXPECT_EQ(StateOf(*gene).Values(), expected.Values()) << "mutation " << c.index;
        EXPECT_EQ(gene->Serialise().at("Distance"),
                  Zoan::RangeConverter::Serialise(Zoan::RangeConverter(expected.from, expected.to)))
            << "the converter is rebuilt from both ranges";
    }
}

TEST(GeneSenseMagneticField, BoundedRangesStopAtTheUnitInterval)
{
    Random::entropy_.seed(43);
    State edges = START;
    // First lies above Last here, which Validate accepts. Each bound starts on an end of the
    // interval, so that its first draw is as likely to fall outside as inside.
    edges.to = {1.0, -1.0};
    edges.frontBack = {1.0, -1.0};
    edges.leftRight = {-1.0, 1.0};
    auto const gene = MakeMagnetic(edges);
    int atEdge = 0;
    for (int i = 0; i < 30; ++i)
    {
        for (std::size_t index : {7u, 9u, 10u})
        {
            gene->Run(index);
        }
        ASSERT_TRUE(gene->Validate());
        for (double bound : StateOf(*gene).Values())
        {
            // Only the six bounded values can count: these mutations leave the target and the from
            // range alone, and none of those four values is 1 or -1.
            atEdge += std::abs(bound) == 1.0 ? 1 : 0;
        }
    }
    EXPECT_GT(atEdge, 0) << "draws beyond the interval are set to its end";
}

TEST(GeneSenseMagneticField, JsonMembers)
{
    nlohmann::json const json = MakeMagnetic(START)->Serialise();
    EXPECT_EQ(json.at("Target"), (nlohmann::json{{"x", 10.0}, {"y", -20.0}}));
    EXPECT_EQ(json.at("Distance").dump(), R"({"From":{"First":0.0,"Last":1000.0},"To":{"First":0.0,"Last":0.3}})");
    EXPECT_EQ(json.at("FrontBack").dump(), R"({"First":-0.1,"Last":0.1})");
    EXPECT_EQ(json.at("LeftRight").dump(), R"({"First":0.2,"Last":0.4})");
}

TEST(GeneSenseMagneticField, ExpressedSenseTracksTheGenesTargetWithItsRanges)
{
    // A target a quarter turn clockwise of the heading: front/back at its middle, left/right at its Last, so the two
    // ranges cannot be mistaken for each other.
    State state = START;
    state.target = {500.0, 0.0};
    auto const owner = MakeSwimmer();
    Phenotype phenotype;
    MakeMagnetic(state)->ExpressGene(*owner, phenotype);

    std::vector<double> brainInputs(7, 0.0);
    phenotype.senses.front()->Tick(brainInputs, FakeContainer(), UniverseParameters());
    // The tagged connector feeds every sense input into every brain input with weight row + 1.
    std::vector<double> const& inputs = phenotype.senses.front()->GetInputs();
    ASSERT_EQ(inputs.size(), 3u);
    // The target is 500 away, half of 0 to 1000, and half of 0 to 0.3 is 0.15.
    EXPECT_NEAR(inputs[0], 0.15, 1e-12);
    EXPECT_NEAR(inputs[1], 0.0, 1e-12);
    EXPECT_NEAR(inputs[2], 0.4, 1e-12);
    // The weights are 1, 2 and 3, so 0.15 + 0 + 1.2 gives 1.35.
    EXPECT_NEAR(brainInputs[0], 0.15 + 0.0 * 2 + 0.4 * 3, 1e-12);
}
