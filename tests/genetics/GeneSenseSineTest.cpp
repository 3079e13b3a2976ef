/*
 * Checks the sine gene's generation, its nudge mutation, its JSON and the separation between gene
 * and expressed sense. Generation and nudging are compared with draws repeated by hand from the
 * same seed, which ties the gene to one order of draws. A wave's phase x belongs to the running
 * sense: the sense advances it on each tick, while in the gene it stays 0.
 */
#include "GeneSenseTestSupport.h"

#include "genetics/genes/GeneSenseSine.h"
#include "world/organs/SenseSine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

// Registered mutations of the gene: 4 wave nudge, 5 swap, 6 shuffle (0 to 3 and 7, 8 are the base's).

using namespace GeneSenseTestSupport;
using SineWave = SenseSine::SineWave;

namespace
{

constexpr auto MakeSine = &MakeProbe<GeneSenseSine, SineWave>;

// Includes x, so the comparisons also notice a phase that has left 0.
auto Fields(std::vector<SineWave> const& waves)
{
    std::vector<std::tuple<double, double, double>> fields;
    for (SineWave const& w : waves)
    {
        fields.emplace_back(w.amplitude, w.frequency, w.x);
    }
    return fields;
}

// Scales with the value: 0.75 is nudged with a deviation of 0.025, and 0.0 with none.
double Nudged(double value)
{
    return value + Random::Gaussian(0.0, std::abs(value) * 0.03333333333333333);
}

} // namespace

TEST(GeneSenseSine, GenerateDrawsTheCountThenDominanceWavesAndConnector)
{
    struct Expected
    {
        double dominance;
        std::vector<SineWave> waves;
        NeuralNetworkConnector::Connections connections;
    };
    auto const expected = FromSeed(61,
                                   []()
                                   {
                                       unsigned const count = Random::Number<unsigned>(1, 3);
                                       double const dominance = Random::Number<double>(0.0, 100.0);
                                       std::vector<SineWave> waves;
                                       for (unsigned i = 0; i < count; ++i)
                                       {
                                           // Amplitude is drawn before frequency for each wave,
                                           // and neither is clamped. With a mean of 0.01 and a
                                           // deviation of 0.1, a frequency below zero is common.
                                           double const amplitude = Random::Gaussian(0.75, 0.1);
                                           double const frequency = Random::Gaussian(0.01, 0.1);
                                           waves.push_back({amplitude, frequency, 0.0});
                                       }
                                       NeuralNetworkConnector const connector(count, 7);
                                       return Expected{dominance, waves, connector.connections_};
                                   });
    auto const gene =
        FromSeed(61, []() { return std::dynamic_pointer_cast<GeneSenseSine>(GeneSenseSine::Generate(7)); });

    EXPECT_EQ(gene->GetDominance(), expected.dominance);
    EXPECT_EQ(Fields(gene->GetSineWaves()), Fields(expected.waves));
    EXPECT_EQ(gene->GetOutputConnections()->connections_, expected.connections);
    EXPECT_TRUE(gene->GetNetwork()->layers_.empty());
}

TEST(GeneSenseSine, NudgeMovesAmplitudeThenFrequencyUnclamped)
{
    // The wave of zeros cannot move, and the last one starts with an amplitude of 3.0 and a
    // frequency of -2.0, values that a clamp to the unit interval would change.
    std::vector<SineWave> const start = {{0.75, 0.01, 0.0}, {0.0, 0.0, 0.0}, {3.0, -2.0, 0.0}};
    auto const expected = FromSeed(62,
                                   [&]()
                                   {
                                       std::vector<SineWave> waves = start;
                                       for (int i = 0; i < 40; ++i)
                                       {
                                           // The wave is picked first, then its amplitude and
                                           // frequency are nudged; x takes no part and stays 0.
                                           SineWave& w = waves[Random::Number<std::uint64_t>(0, 2)];
                                           double const amplitude = Nudged(w.amplitude);
                                           double const frequency = Nudged(w.frequency);
                                           w = {amplitude, frequency, 0.0};
                                       }
                                       return waves;
                                   });
    auto const gene = MakeSine(start);
    FromSeed(62,
             [&]()
             {
                 for (int i = 0; i < 40; ++i)
                 {
                     gene->Run(4);
                 }
                 return 0;
             });

    EXPECT_EQ(Fields(gene->GetSineWaves()), Fields(expected));
    EXPECT_EQ(Fields({gene->GetSineWaves()[1]}), Fields({start[1]})) << "zero fields never move";
    EXPECT_GT(gene->GetSineWaves()[2].amplitude, 1.0) << "amplitudes are not clamped";
}

TEST(GeneSenseSine, TickingTheExpressedSenseLeavesTheGenesPhasesAtZero)
{
    // A quarter turn per tick: the first tick already reads the advanced phase.
    auto const gene = MakeSine({{1.0, std::numbers::pi / 2.0, 0.0}, {0.0, 1.0, 0.0}});
    auto const owner = MakeSwimmer();
    Phenotype phenotype;
    phenotype.baseMetabolism = 0.0;
    gene->ExpressGene(*owner, phenotype);
    // Two waves at 5e-8 each; the wave with amplitude 0.0 costs as much as the other.
    EXPECT_DOUBLE_EQ(phenotype.baseMetabolism, 2 * 5e-8);

    std::vector<double> readings;
    for (int tick = 0; tick < 3; ++tick)
    {
        // New brain inputs on each tick, but the same sense object, so that its phase carries over
        // from tick to tick.
        std::vector<double> brainInputs(7, 0.0);
        phenotype.senses.front()->Tick(brainInputs, FakeContainer(), UniverseParameters());
        readings.push_back(phenotype.senses.front()->GetInputs().front());
    }
    // The phase advances by pi/2 before each reading: sin(pi/2) = 1, sin(pi) = 0, sin(3pi/2) = -1.
    // The tolerance is needed because pi is rounded in a double.
    EXPECT_NEAR(readings[0], 1.0, 1e-12);
    EXPECT_NEAR(readings[1], 0.0, 1e-12);
    EXPECT_NEAR(readings[2], -1.0, 1e-12);
    nlohmann::json const json = gene->Serialise();
    // After three ticks the sense has moved on by three quarter turns, so a shared wave list would
    // show an X other than 0 here.
    for (nlohmann::json const& wave : json.at("Waves"))
    {
        EXPECT_EQ(wave.at("X"), 0.0);
    }
}

TEST(GeneSenseSine, JsonOfAFreshWave)
{
    Random::entropy_.seed(63);
    GeneSenseSine const gene(1, 7);
    nlohmann::json const waves = gene.Serialise().at("Waves");
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(Keys(waves[0]), (std::set<std::string>{"Amplitude", "Frequency", "X"}));
    EXPECT_EQ(waves[0].at("Amplitude").get<double>(), gene.GetSineWaves().front().amplitude);
    EXPECT_EQ(waves[0].at("Frequency").get<double>(), gene.GetSineWaves().front().frequency);
    EXPECT_EQ(waves[0].at("X"), 0.0);
    // Amplitude and frequency of a fresh wave are random, so the fixed text needs a wave with
    // given values.
    EXPECT_EQ(MakeSine({{0.75, 0.01, 0.0}})->Serialise().at("Waves").dump(),
              R"([{"Amplitude":0.75,"Frequency":0.01,"X":0.0}])");
}
