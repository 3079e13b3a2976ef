/*
 * Checks the random gene's generation, its three own mutations, its JSON and the sense it
 * expresses. Expected values come from repeating the draws by hand from one seed and then letting
 * the gene start from the same seed, so both have to draw in the same order and with the same
 * parameters. Shuffle and swap are also held to leaving the wiring in place and to drawing nothing
 * when there is a single record.
 */
#include "GeneSenseTestSupport.h"

#include "genetics/genes/GeneSenseRandom.h"
#include "world/organs/SenseRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

// Registered mutations of the gene: 4 record nudge, 5 shuffle, 6 swap (0 to 3 and 7, 8 are the base's).

using namespace GeneSenseTestSupport;
using FilteredRandom = SenseRandom::FilteredRandom;

namespace
{

// Names one instance of the shared factory template, which builds a probe gene from a list of
// records.
constexpr auto MakeRandom = &MakeProbe<GeneSenseRandom, FilteredRandom>;

// Tuples bring their own ==, so whole lists can be compared and a mismatch in one of the three
// fields is noticed.
auto Fields(std::vector<FilteredRandom> const& records)
{
    std::vector<std::tuple<double, double, double>> fields;
    for (FilteredRandom const& r : records)
    {
        fields.emplace_back(r.min, r.max, r.beta);
    }
    return fields;
}

// The deviation is a thirtieth of the value's size: 3.0 gives 0.1, and so does -3.0 thanks to abs.
// Zero gives a deviation of 0, so a zero stays zero.
double Nudged(double value)
{
    return value + Random::Gaussian(0.0, std::abs(value) * 0.03333333333333333);
}

} // namespace

TEST(GeneSenseRandom, GenerateDrawsTheCountThenDominanceRecordsAndConnector)
{
    struct Expected
    {
        double dominance;
        std::vector<FilteredRandom> records;
        NeuralNetworkConnector::Connections connections;
    };
    auto const expected = FromSeed(51,
                                   []()
                                   {
                                       // The count comes first because the number of later draws
                                       // depends on it: one beta per record, then a connector with
                                       // that many rows.
                                       unsigned const count = Random::Number<unsigned>(1, 3);
                                       double const dominance = Random::Number<double>(0.0, 100.0);
                                       std::vector<FilteredRandom> records;
                                       for (unsigned i = 0; i < count; ++i)
                                       {
                                           double const beta = std::clamp(Random::Gaussian(0.5, 0.1), 0.0, 1.0);
                                           // min and max are fixed at -1 and 1 and take no draw.
                                           records.push_back({-1.0, 1.0, beta});
                                       }
                                       NeuralNetworkConnector const connector(count, 7);
                                       return Expected{dominance, records, connector.connections_};
                                   });
    auto const gene =
        FromSeed(51, []() { return std::dynamic_pointer_cast<GeneSenseRandom>(GeneSenseRandom::Generate(7)); });

    EXPECT_EQ(gene->GetDominance(), expected.dominance);
    EXPECT_EQ(Fields(gene->GetFilteredRandoms()), Fields(expected.records));
    EXPECT_EQ(gene->GetOutputConnections()->connections_, expected.connections);
    EXPECT_TRUE(gene->GetNetwork()->layers_.empty());
}

TEST(GeneSenseRandom, NudgeMovesOneRecordByAShareOfEachFieldsSize)
{
    // One ordinary record, one of zeros, and one with a negative max and a beta of 0.99, close
    // enough to 1 for the clamp to come into play.
    std::vector<FilteredRandom> const start = {{-1.0, 1.0, 0.5}, {0.0, 0.0, 0.0}, {2.0, -3.0, 0.99}};
    auto const expected = FromSeed(52,
                                   [&]()
                                   {
                                       std::vector<FilteredRandom> records = start;
                                       for (int i = 0; i < 40; ++i)
                                       {
                                           // The record is picked before its fields are nudged,
                                           // and the reference makes each round start from the
                                           // result of earlier ones.
                                           FilteredRandom& r = records[Random::Number<std::uint64_t>(0, 2)];
                                           double const min = Nudged(r.min);
                                           double const max = Nudged(r.max);
                                           // Clamped after the draw: from 0.99 the deviation is
                                           // 0.033, so a result such as 1.02 is quite possible and
                                           // becomes 1.0.
                                           double const beta = std::clamp(Nudged(r.beta), 0.0, 1.0);
                                           r = {min, max, beta};
                                       }
                                       return records;
                                   });
    auto const gene = MakeRandom(start);
    FromSeed(52,
             [&]()
             {
                 for (int i = 0; i < 40; ++i)
                 {
                     gene->Run(4);
                 }
                 return 0;
             });

    EXPECT_EQ(Fields(gene->GetFilteredRandoms()), Fields(expected));
    EXPECT_EQ(Fields({gene->GetFilteredRandoms()[1]}), Fields({start[1]})) << "zero fields never move";
    EXPECT_TRUE(gene->Validate()) << "beta stays within [0, 1]";
}

TEST(GeneSenseRandom, ShuffleAndSwapReorderRecordsOnly)
{
    std::vector<FilteredRandom> const three = {{1.0, 1.0, 0.1}, {2.0, 2.0, 0.2}, {3.0, 3.0, 0.3}};
    auto const shuffled = FromSeed(53,
                                   [&]()
                                   {
                                       auto records = three;
                                       std::shuffle(records.begin(), records.end(), Random::entropy_);
                                       return records;
                                   });
    auto const swapped = FromSeed(53,
                                  [&]()
                                  {
                                      auto records = three;
                                      // The two draws may name the same record, and then the order
                                      // stays as it was.
                                      auto const a = Random::Number<std::uint64_t>(0, 2);
                                      auto const b = Random::Number<std::uint64_t>(0, 2);
                                      std::swap(records[a], records[b]);
                                      return records;
                                  });
    struct Case
    {
        std::size_t index;
        std::vector<FilteredRandom> expected;
    };
    for (Case const& c : {Case{5, shuffled}, Case{6, swapped}})
    {
        auto const gene = MakeRandom(three);
        auto const connector = gene->GetOutputConnections();
        FromSeed(53,
                 [&]()
                 {
                     gene->Run(c.index);
                     return 0;
                 });
        EXPECT_EQ(Fields(gene->GetFilteredRandoms()), Fields(c.expected)) << "mutation " << c.index;
        // The same connector object stays in place, so a record that moves from slot 0 to slot 2
        // now feeds the brain through row 2.
        EXPECT_EQ(gene->GetOutputConnections(), connector);

        auto const single = MakeRandom({three.front()});
        // A copy of the whole engine state: comparing it afterwards reveals even a single draw.
        std::mt19937 const engine = Random::entropy_;
        single->Run(c.index);
        EXPECT_EQ(Fields(single->GetFilteredRandoms()), Fields({three.front()}));
        EXPECT_EQ(Random::entropy_, engine) << "one record: nothing drawn";
    }
}

TEST(GeneSenseRandom, JsonOfAFreshRecord)
{
    Random::entropy_.seed(54);
    GeneSenseRandom const gene(1, 7);
    nlohmann::json const randoms = gene.Serialise().at("Randoms");
    ASSERT_EQ(randoms.size(), 1u);
    EXPECT_EQ(Keys(randoms[0]), (std::set<std::string>{"Beta", "Max", "Min"}));
    EXPECT_EQ(randoms[0].at("Min"), -1.0);
    EXPECT_EQ(randoms[0].at("Max"), 1.0);
    EXPECT_EQ(randoms[0].at("Beta").get<double>(), gene.GetFilteredRandoms().front().beta);
    // A fresh beta is drawn, so the exact text is checked on a record with known values.
    EXPECT_EQ(MakeRandom({{-1.0, 1.0, 0.5}})->Serialise().at("Randoms").dump(),
              R"([{"Beta":0.5,"Max":1.0,"Min":-1.0}])");
}

TEST(GeneSenseRandom, ExpressedSenseFiltersItsOwnCopyOfTheRecords)
{
    // Equal min and max take chance out of the first two: 2.0 with beta 1.0 is expected as 1.0,
    // and 0.5 with beta 0.5 as 0.25. A beta of 0.0 holds the third at 0.0 whatever is drawn.
    std::vector<FilteredRandom> const records = {{2.0, 2.0, 1.0}, {0.5, 0.5, 0.5}, {-1.0, 1.0, 0.0}};
    auto const gene = MakeRandom(records);
    auto const owner = MakeSwimmer();
    Phenotype phenotype;
    phenotype.baseMetabolism = 0.0;
    gene->ExpressGene(*owner, phenotype);
    // Each of the three records adds 5e-8, 1.5e-7 in all.
    EXPECT_DOUBLE_EQ(phenotype.baseMetabolism, 3 * 5e-8);

    std::vector<double> brainInputs(7, 0.0);
    phenotype.senses.front()->Tick(brainInputs, FakeContainer(), UniverseParameters());
    std::vector<double> const& inputs = phenotype.senses.front()->GetInputs();
    ASSERT_EQ(inputs.size(), 3u);
    EXPECT_EQ(inputs[0], 1.0);
    EXPECT_NEAR(inputs[1], 0.25, 1e-12);
    EXPECT_EQ(inputs[2], 0.0);
    EXPECT_EQ(Fields(gene->GetFilteredRandoms()), Fields(records));
}
