/*
 * Runs one set of typed tests against four sense gene classes, so that their common behaviour is
 * checked the same way for each. A traits struct per gene supplies the types, expected values,
 * record count and a probe, and the fixture turns these into a generated gene and a soundness
 * check. Tests that draw random genes first seed the shared Random::entropy_, which makes their
 * outcome repeatable.
 */
#include "GeneSenseTestSupport.h"

#include "genetics/genes/GeneSenseLunarCycle.h"
#include "genetics/genes/GeneSenseMagneticField.h"
#include "genetics/genes/GeneSenseRandom.h"
#include "genetics/genes/GeneSenseSine.h"
#include "world/organs/SenseLunarCycle.h"
#include "world/organs/SenseMagneticField.h"
#include "world/organs/SenseRandom.h"
#include "world/organs/SenseSine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What every sense gene shares, checked for each of the four through the same tests.

using namespace GeneSenseTestSupport;

namespace
{

template <typename G, typename S> struct Kind
{
    using GeneType = G;
    using SenseType = S;
};

struct LunarCycle : Kind<GeneSenseLunarCycle, SenseLunarCycle>
{
    static inline const std::string NAME = "GeneSenseLunarCycle";
    static inline const std::set<std::string> OWN_KEYS = {};
    // These four weights also open the other three lists; the mutations at index 4 and up exist
    // only for those kinds.
    static inline const std::vector<double> WEIGHTS = {15, 30, 100, 100};
    static std::size_t Records(GeneType const&) { return 1; }
    static auto MakeProbe() { return std::make_shared<Probe<GeneType>>(0u, 7u); }
};

struct MagneticField : Kind<GeneSenseMagneticField, SenseMagneticField>
{
    static inline const std::string NAME = "GeneSenseMagneticField";
    static inline const std::set<std::string> OWN_KEYS = {"Distance", "FrontBack", "LeftRight", "Target"};
    // Index 5 and index 8 carry weight 5: they are the moves with a deviation of 100.0, against
    // 5.0 for the target and distance moves at index 4 and 6, which weigh 100.
    static inline const std::vector<double> WEIGHTS = {15, 30, 100, 100, 100, 5, 100, 100, 5, 100, 100};
    static std::size_t Records(GeneType const&) { return 3; }
    static auto MakeProbe() { return std::make_shared<Probe<GeneType>>(0u, 7u, Point{0.0, 0.0}); }
};

struct RandomKind : Kind<GeneSenseRandom, SenseRandom>
{
    static inline const std::string NAME = "GeneSenseRandom";
    static inline const std::set<std::string> OWN_KEYS = {"Randoms"};
    // Shuffle (5) weighs 5 and swap (6) weighs 33 here; the sine gene registers the two the other
    // way round.
    static inline const std::vector<double> WEIGHTS = {15, 30, 100, 100, 100, 5, 33, 50, 50};
    static std::size_t Records(GeneType const& gene) { return gene.GetFilteredRandoms().size(); }
    static auto MakeProbe() { return std::make_shared<Probe<GeneType>>(1u, 7u); }
};

struct Sine : Kind<GeneSenseSine, SenseSine>
{
    static inline const std::string NAME = "GeneSenseSine";
    static inline const std::set<std::string> OWN_KEYS = {"Waves"};
    static inline const std::vector<double> WEIGHTS = {15, 30, 100, 100, 100, 25, 5, 15, 15};
    static std::size_t Records(GeneType const& gene) { return gene.GetSineWaves().size(); }
    static auto MakeProbe() { return std::make_shared<Probe<GeneType>>(1u, 7u); }
};

template <typename K> class SenseGene : public testing::Test
{
protected:
    using GeneType = typename K::GeneType;

    // The result is cast to the kind's own class to reach its getters; a gene of another class
    // would yield null. The 7 is the number of brain inputs.
    static std::shared_ptr<GeneType> Generate() { return std::dynamic_pointer_cast<GeneType>(GeneType::Generate(7)); }

    // The gene's invariants, and a connector that still feeds all seven brain inputs.
    static void ExpectSound(std::shared_ptr<Gene> const& gene)
    {
        auto const typed = std::dynamic_pointer_cast<GeneType>(gene);
        // ASSERT leaves only this function, not the test that called it, so a loop that must stop
        // on a bad gene has to ask HasFailure itself.
        ASSERT_NE(typed, nullptr);
        EXPECT_TRUE(typed->Validate());
        // Records, network width and connector inputs have to agree: a gene with three waves needs
        // a network of width 3 and a connector with 3 rows.
        EXPECT_EQ(typed->GetNetwork()->width_, K::Records(*typed));
        EXPECT_EQ(typed->GetOutputConnections()->GetInputCount(), K::Records(*typed));
        EXPECT_EQ(typed->GetOutputConnections()->GetOutputCount(), 7u);
    }
};

using Kinds = testing::Types<LunarCycle, MagneticField, RandomKind, Sine>;
// Each TYPED_TEST below is instantiated once per type in Kinds. A further gene joins by a struct
// with the same static members and an entry in that list.
TYPED_TEST_SUITE(SenseGene, Kinds);

} // namespace

TYPED_TEST(SenseGene, GeneratedGenesWireEachInputToOneBrainInput)
{
    Random::entropy_.seed(11);
    for (int i = 0; i < 50; ++i)
    {
        auto const gene = this->Generate();
        this->ExpectSound(gene);
        EXPECT_EQ(gene->GetName(), TypeParam::NAME);
        EXPECT_GE(gene->GetDominance(), 0.0);
        EXPECT_LE(gene->GetDominance(), 100.0);
        EXPECT_LE(gene->GetNetwork()->layers_.size(), 2u);
        std::set<std::size_t> columns;
        for (auto const& row : gene->GetOutputConnections()->connections_)
        {
            EXPECT_EQ(std::count(row.begin(), row.end(), 1.0), 1);
            EXPECT_EQ(std::count(row.begin(), row.end(), 0.0), 6);
            // Three rows with their 1.0 in columns 2, 5 and 2 would give a set of two, short of
            // the three inputs.
            columns.insert(std::find(row.begin(), row.end(), 1.0) - row.begin());
        }
        EXPECT_EQ(columns.size(), gene->GetOutputConnections()->GetInputCount()) << "two inputs share a brain input";
    }
}

// Vector equality checks order as well as values. The order matters beyond this test, since the
// tests of the single genes pick a mutation by its index.
TYPED_TEST(SenseGene, MutationsAreRegisteredInOrderWithTheirWeights)
{
    EXPECT_EQ(TypeParam::MakeProbe()->Weights(), TypeParam::WEIGHTS);
}

TYPED_TEST(SenseGene, InvariantsHoldAfterAnyNumberOfMutations)
{
    Random::entropy_.seed(13);
    for (int lineage = 0; lineage < 10; ++lineage)
    {
        std::shared_ptr<Gene> gene = this->Generate();
        for (int generation = 0; generation < 100; ++generation)
        {
            // Each generation copies the one before, so changes pile up over 100 steps instead of
            // starting afresh from the generated gene.
            gene = gene->Copy(Random::Number<unsigned>(1, 4));
            this->ExpectSound(gene);
            if (this->HasFailure())
            {
                return;
            }
        }
    }
}

TYPED_TEST(SenseGene, CopiesShareTheObjectsAndTheirMutationsLeaveTheSourceAlone)
{
    Random::entropy_.seed(14);
    auto const source = this->Generate();
    nlohmann::json const before = source->Serialise();
    auto const copy = std::dynamic_pointer_cast<typename TypeParam::GeneType>(source->Copy());
    EXPECT_EQ(copy->GetNetwork(), source->GetNetwork());
    EXPECT_EQ(copy->GetOutputConnections(), source->GetOutputConnections());
    EXPECT_EQ(copy->Serialise(), before);

    // The serialised form of both objects is kept because an edit in place would leave the
    // pointers equal. Since copies share them, a mutation has to put a new object into the copy
    // instead.
    nlohmann::json const network = NeuralNetwork::Serialise(source->GetNetwork());
    nlohmann::json const connector = NeuralNetworkConnector::Serialise(source->GetOutputConnections());
    auto const mutated = source->Copy(200);
    EXPECT_NE(mutated->Serialise(), before);
    EXPECT_EQ(source->Serialise(), before);
    EXPECT_EQ(NeuralNetwork::Serialise(source->GetNetwork()), network);
    EXPECT_EQ(NeuralNetworkConnector::Serialise(source->GetOutputConnections()), connector);
}

TYPED_TEST(SenseGene, ExpressionAppendsOneSenseSharingTheObjectsAndAddsTheCost)
{
    Random::entropy_.seed(15);
    auto const gene = std::dynamic_pointer_cast<typename TypeParam::GeneType>(this->Generate()->Copy(30));
    auto const owner = MakeSwimmer();
    Phenotype phenotype;
    // The null entry stands for a sense already there: the size of 2 and the look at back() show
    // that the gene appends and doesn't overwrite.
    phenotype.senses.push_back(nullptr);
    phenotype.baseMetabolism = 0.0;

    gene->ExpressGene(*owner, phenotype);

    ASSERT_EQ(phenotype.senses.size(), 2u);
    auto const sense = std::dynamic_pointer_cast<typename TypeParam::SenseType>(phenotype.senses.back());
    ASSERT_NE(sense, nullptr);
    EXPECT_EQ(sense->GetNetwork(), gene->GetNetwork());
    EXPECT_EQ(sense->GetOutputConnections(), gene->GetOutputConnections());
    EXPECT_EQ(phenotype.baseMetabolism, gene->GetMetabolicCost());
}

TYPED_TEST(SenseGene, JsonHoldsTheCommonMembersAndTheKindsOwn)
{
    Random::entropy_.seed(16);
    auto const gene = std::dynamic_pointer_cast<typename TypeParam::GeneType>(this->Generate()->Copy(30));
    nlohmann::json const json = gene->Serialise();

    // For the random gene this makes Network, Outputs, Randoms and dominance; a missing or an
    // extra key fails alike.
    std::set<std::string> expected = TypeParam::OWN_KEYS;
    expected.insert({"Network", "Outputs", "dominance"});
    EXPECT_EQ(Keys(json), expected);
    EXPECT_TRUE(json.at("dominance").is_number_float());
    EXPECT_EQ(json.at("dominance").get<double>(), gene->GetDominance());
    EXPECT_EQ(json.at("Network"), NeuralNetwork::Serialise(gene->GetNetwork()));
    EXPECT_EQ(json.at("Outputs"), NeuralNetworkConnector::Serialise(gene->GetOutputConnections()));
}
