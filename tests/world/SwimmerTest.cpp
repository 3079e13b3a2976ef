/*
 * Checks a swimmer's tick from sensing to egg laying, along with death, healing, lineage, property
 * rows and drawing. Recording organs write fixed values into the brain, keep what comes out and
 * note their turn in a log that the fake container can share, which makes the order of steps
 * visible. Energy links most steps: organs, healing and metabolism are paid first, and what
 * remains decides between laying an egg, carrying on and starving. Organs keep references to their
 * owner and the log, so tests declare the log first.
 */
#include "support/FakeContainer.h"
#include "support/RandomDraws.h"
#include "support/Makers.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Random.h"
#include "genetics/Genome.h"
#include "world/Egg.h"
#include "world/MeatChunk.h"
#include "world/UniverseParameters.h"
#include "world/organs/Effector.h"
#include "world/organs/Sense.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

using worldtest::FakeContainer;
using worldtest::HandMadePhenotype;
using worldtest::IdentityConnector;
using worldtest::MakeSwimmer;

namespace
{
constexpr double TWO_PI = 2.0 * std::numbers::pi;

// A sense that writes one fixed value onto one brain input and notes when it runs.
class RecordingSense : public Sense
{
public:
    // The network has no layers and passes its single value through, so the connector alone
    // decides where the value lands. With brainInput 3 and brainWidth 7, a value of 0.25 reaches
    // the fourth brain input and adds 0 to the other six.
    RecordingSense(std::string name, double value, std::size_t brainInput, std::size_t brainWidth, Swimmer const& owner,
                   std::vector<std::string>& log)
        : Sense(std::make_shared<NeuralNetwork>(0u, 1u, NeuralNetwork::InitialWeights::PassThrough),
                BrainInputConnector(brainInput, brainWidth), owner),
          name_(std::move(name)), value_(value), log_(log)
    {
    }

    std::string_view GetName() const override { return name_; }
    std::string GetDescription() const override { return "senses " + name_; }
    void PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const&,
                     UniverseParameters const&) const override
    {
        inputs.at(0) = value_;
    }
    // Noting the run here records that the swimmer ticked this sense, in the order in which the
    // senses were ticked.
    void PrepareToPrime() override { log_.push_back("sense " + name_); }

private:
    // Static because it is called while the base class is being constructed, before this class's
    // own members exist.
    static std::shared_ptr<NeuralNetworkConnector> BrainInputConnector(std::size_t brainInput, std::size_t width)
    {
        // One row for the sense's single output, with one weight per brain input. The checked
        // access below throws if brainInput is outside the width.
        std::vector<std::vector<double>> rows{std::vector<double>(width, 0.0)};
        rows[0].at(brainInput) = 1.0;
        return std::make_shared<NeuralNetworkConnector>(std::move(rows));
    }

    std::string name_;
    double value_;
    // Only a reference is held, so the log has to outlive the organ; the tests therefore declare
    // it before the swimmer.
    std::vector<std::string>& log_;
};

// An effector that keeps the brain outputs it was handed, notes when it runs and charges a fixed cost.
class RecordingEffector : public Effector
{
public:
    // A network without layers and an identity connector, both as wide as the brain, hand the
    // brain's outputs over unchanged. The width is read from the owner, so the owner must already
    // have its brain values when the effector is built.
    RecordingEffector(std::string name, double cost, Swimmer& owner, std::vector<std::string>& log)
        : Effector(std::make_shared<NeuralNetwork>(0u, static_cast<unsigned>(owner.brainValues_.size()),
                                                   NeuralNetwork::InitialWeights::PassThrough),
                   IdentityConnector(owner.brainValues_.size(), owner.brainValues_.size()), owner),
          name_(std::move(name)), cost_(cost), log_(log)
    {
    }

    std::string_view GetName() const override { return name_; }
    std::string GetDescription() const override { return "moves by " + name_; }
    void Draw(QPainter&) const override {}

    // Gains one entry per run, so back() is what the latest tick delivered.
    std::vector<std::vector<double>> seen_;

protected:
    double PerformActions(std::vector<double> const& outputs, EntityContainerInterface const&,
                          UniverseParameters const&) override
    {
        log_.push_back("effector " + name_);
        seen_.push_back(outputs);
        // The returned cost is what the swimmer pays for this effector, on top of healing and
        // metabolism.
        return cost_;
    }

private:
    std::string name_;
    double cost_;
    std::vector<std::string>& log_;
};

// Each call makes a separate genome, so tests can tell by pointer which parent an egg's genome
// came from.
std::shared_ptr<Genome> EmptyGenome()
{
    return std::make_shared<Genome>(std::vector<std::shared_ptr<Gene>>{});
}

UniverseParameters const PARAMETERS{};
} // namespace

TEST(SwimmerTest, TickSensesThinksActsPaysChoosesMateThenLays)
{
    std::vector<std::string> log;
    // The brain has one layer of width 2 and the metabolism costs 0.001 per tick. An energy of 0.5
    // is enough to lay an egg after all costs are paid.
    auto swimmer = MakeSwimmer({.energy = 0.5, .phenotype = HandMadePhenotype(1, 2, 0.001), .genome = EmptyGenome()});
    swimmer->health_ = 99.0;
    // The two senses feed different brain inputs, so a swapped or missing connection shows up in
    // the outputs below.
    swimmer->senses_.push_back(std::make_shared<RecordingSense>("A", 0.25, 0, 2, *swimmer, log));
    swimmer->senses_.push_back(std::make_shared<RecordingSense>("B", 0.5, 1, 2, *swimmer, log));
    auto effectorX = std::make_shared<RecordingEffector>("X", 0.002, *swimmer, log);
    auto effectorY = std::make_shared<RecordingEffector>("Y", 0.003, *swimmer, log);
    swimmer->effectors_ = {effectorX, effectorY};
    FakeContainer container(&log);

    swimmer->Tick(container, PARAMETERS);

    // Both senses must finish before the first effector runs, since the brain needs complete
    // inputs. The search for a mate precedes the egg, because the egg needs the second genome.
    EXPECT_EQ(log, (std::vector<std::string>{"sense A", "sense B", "effector X", "effector Y", "query", "add Egg"}));
    // The hand-made brain layer passes each input straight on, and its activation then applies
    // tanh.
    std::vector<double> const brainOutputs{std::tanh(0.25), std::tanh(0.5)};
    EXPECT_EQ(effectorX->seen_.back(), brainOutputs);
    EXPECT_EQ(effectorY->seen_.back(), brainOutputs);
    // A healing step is 0.05, so 99 becomes 99.05 within the same tick.
    EXPECT_DOUBLE_EQ(swimmer->health_, 99.05);
    // The terms are the two effectors, the healing at 0.00001 per point of health, and the
    // metabolism: 0.0060005 in all. That leaves 0.4939995, from which the egg then takes 0.1.
    double const paid = 0.002 + 0.003 + 0.05 * 0.00001 + 0.001;
    EXPECT_DOUBLE_EQ(swimmer->energy_, 0.5 - paid - 0.1);
    EXPECT_EQ(swimmer->eggsLaid_, 1u);

    auto const eggs = container.Added<Egg>();
    ASSERT_EQ(eggs.size(), 1u);
    EXPECT_EQ(eggs[0]->mother_, swimmer);
    EXPECT_DOUBLE_EQ(eggs[0]->energy_, 0.1);
    // The container reported no partner, so the mother's genome serves as both halves.
    EXPECT_EQ(eggs[0]->genomeA_, swimmer->genome_);
    EXPECT_EQ(eggs[0]->genomeB_, swimmer->genome_);

    // The senses add into a vector cleared every tick: the second tick drives the effectors exactly alike.
    swimmer->Tick(container, PARAMETERS);
    EXPECT_EQ(effectorX->seen_.back(), brainOutputs);
    EXPECT_TRUE(swimmer->IsValid());
}

// A swimmer runs the organs built for it on a copy of their weights in a block of its own. An organ built for
// another swimmer keeps the shared weights, so it still works once a swimmer that merely carried it is gone.
TEST(SwimmerTest, OrganBuiltForAnotherSwimmerKeepsItsSharedWeights)
{
    std::vector<std::string> log;
    auto const owner = MakeSwimmer();
    // The sense refers to this owner, not to the swimmer that will carry it. The owner stays alive
    // to the end of the test, so only the carrier's disappearance is under test.
    auto const sense = std::make_shared<RecordingSense>("A", 0.25, 3, 7, *owner, log);
    Phenotype phenotype = HandMadePhenotype();
    phenotype.senses.push_back(sense);
    FakeContainer container;
    {
        auto const carrier = MakeSwimmer({.energy = 0.2, .phenotype = phenotype});
        carrier->Tick(container, PARAMETERS);
        // Proves that the carrier really ran the foreign sense: 0.25 arrived at input 3 and went
        // through the brain's tanh.
        EXPECT_EQ(carrier->brainValues_[3], std::tanh(0.25));
    }
    std::vector<double> brainInputs(7, 0.0);
    // The sense is ticked directly after the carrier is gone. The result is the plain 0.25 because
    // no brain follows, and it would be wrong or unreadable if the weights had lived in the
    // carrier's block.
    sense->Tick(brainInputs, container, PARAMETERS);
    EXPECT_EQ(brainInputs, (std::vector<double>{0.0, 0.0, 0.0, 0.25, 0.0, 0.0, 0.0}));
}

TEST(SwimmerTest, UnusableBrainSkipsOrgansButStillHealsPaysAndLays)
{
    struct Case
    {
        unsigned layers;
        unsigned width;
    };
    // A brain counts as unusable if it has no layers or if its layer has no width; either alone is
    // enough.
    for (Case const c : {Case{0, 7}, Case{1, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.layers << " layers of width " << c.width);
        std::vector<std::string> log;
        auto swimmer = MakeSwimmer({.energy = 0.5, .phenotype = HandMadePhenotype(c.layers, c.width, 0.001)});
        swimmer->health_ = 50.0;
        swimmer->senses_.push_back(std::make_shared<RecordingSense>("A", 0.25, 0, 1, *swimmer, log));
        swimmer->effectors_.push_back(std::make_shared<RecordingEffector>("X", 0.002, *swimmer, log));
        FakeContainer container(&log);

        swimmer->Tick(container, PARAMETERS);

        // No sense or effector appears in the log, yet the search for a mate and the egg still
        // happen.
        EXPECT_EQ(log, (std::vector<std::string>{"query", "add Egg"}));
        EXPECT_DOUBLE_EQ(swimmer->health_, 50.05);
        // The effector's cost of 0.002 is absent, because an effector that does not run is not
        // paid for.
        EXPECT_DOUBLE_EQ(swimmer->energy_, 0.5 - (0.05 * 0.00001 + 0.001) - 0.1);
    }
}

TEST(SwimmerTest, DeathTurnsWholeMultiplesOfChunkEnergyIntoMeat)
{
    struct Case
    {
        double health;
        double energy;
        bool dies;
        std::size_t chunks;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // The number of chunks is the energy divided by 0.04, rounded down: 0.2 gives 5, 0.079 gives 1
    // and 0.039 gives 0. Negative energy and NaN must also give 0 and not a huge converted count.
    // A health of exactly 0 is dead, although one healing step would lift it to 0.05, while 0.001
    // is alive.
    for (Case const c : {Case{0.0, 0.2, true, 5}, Case{-3.0, 0.079, true, 1}, Case{0.0, 0.039, true, 0},
                         Case{0.0, -0.1, true, 0}, Case{0.0, nan, true, 0}, Case{0.001, 0.2, false, 0}})
    {
        SCOPED_TRACE(testing::Message() << "health " << c.health << ", energy " << c.energy);
        auto swimmer = MakeSwimmer({.energy = c.energy});
        swimmer->health_ = c.health;
        FakeContainer container;

        // A copy of the generator's state before the tick, to be advanced by hand and compared
        // afterwards.
        std::mt19937 engine = Random::entropy_;
        swimmer->Tick(container, PARAMETERS);

        EXPECT_EQ(swimmer->terminated_, c.dies);
        auto const chunks = container.Added<MeatChunk>();
        EXPECT_EQ(chunks.size(), c.chunks);
        for (auto const& chunk : chunks)
        {
            // Chunks are of equal size: a remainder, such as the 0.039 left over from 0.079, does
            // not make one of them bigger.
            EXPECT_DOUBLE_EQ(chunk->energy_, 0.04);
        }
        if (c.dies && c.chunks == 0)
        {
            // The scatter angle is drawn even when there is nothing to scatter: one uniform double.
            engine.discard(2);
            // A uniform double uses two 32-bit values from the engine. Equal states also show that
            // nothing else was drawn, so a further draw on this path would shift later random
            // results and fail here.
            EXPECT_EQ(Random::entropy_, engine);
        }
    }
}

TEST(SwimmerTest, MeatChunksScatterAlongTheirHeadingsWithTheBodysDrift)
{
    // An energy of 0.2 gives five chunks, enough to compare their directions.
    auto swimmer = MakeSwimmer({.energy = 0.2});
    swimmer->transform_ = Transform{10.0, -20.0, 1.0};
    swimmer->velocity_ = 0.5;
    swimmer->health_ = 0.0;
    FakeContainer container;

    // A normal distribution can produce values in pairs and keep the second one, which seeding the
    // engine does not clear. Dropping it both here and before the replay lets the two runs start
    // alike.
    DrainKeptGaussian();
    Random::entropy_.seed(7);
    swimmer->Tick(container, PARAMETERS);
    auto const chunks = container.Added<MeatChunk>();
    ASSERT_EQ(chunks.size(), 5u);

    // Each chunk starts a tenth of its scatter vector from the centre and moves along that vector at its length.
    for (auto const& chunk : chunks)
    {
        double const dx = chunk->transform_.x - 10.0;
        double const dy = chunk->transform_.y + 20.0;
        // The offset from the centre is a tenth of the scatter vector, so ten times its length
        // must give back the speed.
        EXPECT_NEAR(chunk->velocity_, 10.0 * std::sqrt(dx * dx + dy * dy), 1e-9);
        // Headings count from +y, hence atan2 takes x first. Adding a full turn before fmod brings
        // negative angles into 0 up to 2 pi.
        EXPECT_NEAR(chunk->transform_.rotation, std::fmod(std::atan2(dx, dy) + TWO_PI, TWO_PI), 1e-9);
    }

    // Draw order: the base angle, then per chunk its distance and then its angle jitter.
    DrainKeptGaussian();
    Random::entropy_.seed(7);
    double const base = Random::Number<double>(0.0, TWO_PI);
    double const distance = Random::Gaussian<double>(10.0, 2.5);
    double const jitter = Random::Gaussian<double>(0.0, std::numbers::pi / 5.0);
    // The body's own motion, speed 0.5 along heading 1.0, is added to the chunk's scatter vector,
    // so meat from a moving swimmer drifts along with it.
    double const dx = distance * std::sin(base + jitter) + 0.5 * std::sin(1.0);
    double const dy = distance * std::cos(base + jitter) + 0.5 * std::cos(1.0);
    EXPECT_DOUBLE_EQ(chunks[0]->transform_.x, 10.0 + dx / 10.0);
    EXPECT_DOUBLE_EQ(chunks[0]->transform_.y, -20.0 + dy / 10.0);
}

TEST(SwimmerTest, HealingRaisesHealthByAtMostAStepAndCostsEnergy)
{
    struct Case
    {
        double health;
        double healed;
        double cost;
    };
    // At 99.97 only the missing 0.03 is healed and paid for, not the whole step of 0.05. At full
    // health nothing is charged, and at 50 the whole step costs 0.05 * 0.00001 = 0.0000005.
    for (Case const c :
         {Case{99.97, 100.0, (100.0 - 99.97) * 0.00001}, Case{100.0, 100.0, 0.0}, Case{50.0, 50.05, 0.0000005}})
    {
        SCOPED_TRACE(testing::Message() << "health " << c.health);
        // The energy of 0.2 stays below what an egg needs, so healing and metabolism are the only
        // deductions.
        auto swimmer = MakeSwimmer({.energy = 0.2, .phenotype = HandMadePhenotype(1, 7, 0.00002)});
        swimmer->health_ = c.health;
        FakeContainer container;

        swimmer->Tick(container, PARAMETERS);

        EXPECT_DOUBLE_EQ(swimmer->health_, c.healed);
        EXPECT_DOUBLE_EQ(swimmer->energy_, 0.2 - (c.cost + 0.00002));
    }

    // A health that is not a number is not below full: no healing step is taken or paid for.
    auto swimmer = MakeSwimmer({.energy = 0.2, .phenotype = HandMadePhenotype(1, 7, 0.00002)});
    swimmer->health_ = std::numeric_limits<double>::quiet_NaN();
    FakeContainer container;
    swimmer->Tick(container, PARAMETERS);
    EXPECT_DOUBLE_EQ(swimmer->energy_, 0.2 - 0.00002);
}

TEST(SwimmerTest, EnergyAfterPaymentDecidesBetweenEggAndStarvation)
{
    struct Case
    {
        double energy;
        std::size_t eggs;
        double energyAfter;
        bool starved;
    };
    // Laying needs strictly more than 0.3, so exactly 0.3 lays nothing while 0.3000001 lays one
    // egg and keeps 0.2000001. Starvation begins at 0 itself, not only below it.
    for (Case const c : {Case{0.3, 0, 0.3, false}, Case{0.3000001, 1, 0.2000001, false}, Case{0.1, 0, 0.1, false},
                         Case{0.0, 0, 0.0, true}, Case{-0.2, 0, -0.2, true}})
    {
        SCOPED_TRACE(testing::Message() << "energy " << c.energy);
        auto swimmer = MakeSwimmer({.energy = c.energy});
        std::vector<std::string> log;
        FakeContainer container(&log);

        swimmer->Tick(container, PARAMETERS);

        // The mate is looked for whatever the energy.
        EXPECT_EQ(log.front(), "query");
        EXPECT_EQ(container.Added<Egg>().size(), c.eggs);
        EXPECT_NEAR(swimmer->energy_, c.energyAfter, 1e-12);
        EXPECT_EQ(swimmer->terminated_, c.starved);
        // Starving leaves no meat, in contrast to dying from lost health with energy to spare.
        EXPECT_TRUE(container.Added<MeatChunk>().empty());
    }
}

// With no cost at all, 0.4 - 0.1 lands a hair above 0.3 in doubles and a third egg would follow; a small
// metabolism shows the intended two.
TEST(SwimmerTest, HalfAJouleLaysEggsOnTwoConsecutiveTicksThenStops)
{
    auto swimmer = MakeSwimmer({.energy = 0.5, .phenotype = HandMadePhenotype(1, 7, 0.000001)});
    std::vector<std::size_t> eggsAfterTick;
    // The same container serves all four ticks, so the egg counts accumulate.
    FakeContainer container;
    for (int tick = 0; tick < 4; ++tick)
    {
        swimmer->Tick(container, PARAMETERS);
        eggsAfterTick.push_back(container.Added<Egg>().size());
    }
    // After its costs the first tick goes from 0.499999 to 0.399999 and the second from 0.399998
    // to 0.299998. That is no longer above 0.3, so the remaining ticks lay nothing.
    EXPECT_EQ(eggsAfterTick, (std::vector<std::size_t>{1, 2, 2, 2}));
    EXPECT_EQ(swimmer->eggsLaid_, 2u);
}

TEST(SwimmerTest, MateIsTheLastTouchingSwimmerReported)
{
    auto swimmer = MakeSwimmer({.energy = 0.5, .genome = EmptyGenome()});
    swimmer->transform_ = Transform{3.0, 4.0, 0.0};
    auto first = MakeSwimmer({.energy = 0.1, .genome = EmptyGenome()});
    auto last = MakeSwimmer({.energy = 0.1, .genome = EmptyGenome()});
    auto chunk = std::make_shared<MeatChunk>(0.04, Transform{3.0, 4.0, 0.0}, 0.0);

    FakeContainer alone;
    // The query returns the swimmer itself and a piece of meat. Neither may count as a mate, so
    // the egg falls back to the mother's genome for both halves.
    alone.reported = {swimmer, chunk};
    swimmer->Tick(alone, PARAMETERS);
    ASSERT_EQ(alone.Added<Egg>().size(), 1u);
    EXPECT_EQ(alone.Added<Egg>()[0]->genomeB_, swimmer->genome_);
    EXPECT_DOUBLE_EQ(std::get<Circle>(alone.lastQuery).centre.x, 3.0);
    EXPECT_DOUBLE_EQ(std::get<Circle>(alone.lastQuery).centre.y, 4.0);
    // The search area is the swimmer's own body: its centre and its radius of 6.
    EXPECT_DOUBLE_EQ(std::get<Circle>(alone.lastQuery).radius, 6.0);

    FakeContainer crowd;
    // Two candidates are reported, with a null entry between them that must be skipped. The
    // swimmer and the chunk follow the second candidate, so taking simply the last entry reported
    // would choose wrongly.
    crowd.reported = {first, nullptr, last, swimmer, chunk};
    swimmer->energy_ = 0.5;
    swimmer->Tick(crowd, PARAMETERS);
    ASSERT_EQ(crowd.Added<Egg>().size(), 1u);
    EXPECT_EQ(crowd.Added<Egg>()[0]->genomeA_, swimmer->genome_);
    EXPECT_EQ(crowd.Added<Egg>()[0]->genomeB_, last->genome_);
}

TEST(SwimmerTest, LaidEggStartsWithTheMothersPlaceHeadingAndSpeed)
{
    auto swimmer = MakeSwimmer({.energy = 0.5});
    swimmer->transform_ = Transform{1.0, 2.0, 0.5};
    swimmer->AdjustVelocity(0.75);
    EXPECT_DOUBLE_EQ(swimmer->velocity_, 0.75);

    // Called directly, without a tick, so no other cost or movement interferes. GiveBirth itself
    // takes the egg's 0.1 from the mother and accepts a null mate.
    auto const egg = swimmer->GiveBirth(nullptr);

    EXPECT_DOUBLE_EQ(egg->transform_.x, 1.0);
    EXPECT_DOUBLE_EQ(egg->transform_.y, 2.0);
    EXPECT_DOUBLE_EQ(egg->transform_.rotation, 0.5);
    EXPECT_DOUBLE_EQ(egg->velocity_, 0.75);
    EXPECT_DOUBLE_EQ(swimmer->energy_, 0.4);
}

TEST(SwimmerTest, AdjustBearingWrapsOnceIntoAFullTurn)
{
    auto swimmer = MakeSwimmer({.energy = 0.1});
    swimmer->transform_.rotation = 6.0;
    swimmer->AdjustBearing(1.0);
    // 6 + 1 = 7 exceeds a full turn of about 6.283, so one turn is subtracted and about 0.717
    // remains.
    EXPECT_DOUBLE_EQ(swimmer->transform_.rotation, 7.0 - TWO_PI);
    swimmer->AdjustBearing(-1.0);
    // About 0.717 - 1 is negative, so one turn is added, which leads back to about 6. The expected
    // value repeats the additions step by step to round in the same way.
    EXPECT_DOUBLE_EQ(swimmer->transform_.rotation, 7.0 - TWO_PI - 1.0 + TWO_PI);
}

TEST(SwimmerTest, LineageCountsBirthsAtEveryAncestorAndDeathsWhenObjectsGo)
{
    auto greatGrandmother = MakeSwimmer({.energy = 0.1});
    auto grandmother = MakeSwimmer({.energy = 0.1, .mother = greatGrandmother});
    auto mother = MakeSwimmer({.energy = 0.1, .mother = grandmother});
    auto child = MakeSwimmer({.energy = 0.1, .mother = mother});
    // A swimmer made without a mother is generation 0, and each link adds one.
    EXPECT_EQ(child->generation_, 3u);

    using Counts = std::map<std::uint32_t, std::uint32_t>;
    // The keys are generations counted from the ancestor itself: 1 for children, 2 for
    // grandchildren, 3 for great-grandchildren. A birth must therefore be passed up the whole
    // chain of mothers.
    EXPECT_EQ(greatGrandmother->totalDescendants_, (Counts{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(greatGrandmother->livingDescendants_, (Counts{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(grandmother->totalDescendants_, (Counts{{1, 1}, {2, 1}}));
    EXPECT_EQ(mother->livingDescendants_, (Counts{{1, 1}}));
    EXPECT_TRUE(child->totalDescendants_.empty());

    // Terminated is not gone: the child counts as living while its object exists.
    child->terminated_ = true;
    EXPECT_EQ(greatGrandmother->GetLivingDescendantsCount(), 3u);
    // The weak pointer proves that the reset destroyed the object. If something else still held
    // the child, the counts below would fail for a misleading reason.
    std::weak_ptr<Swimmer> const childAlive = child;
    child.reset();
    ASSERT_TRUE(childAlive.expired());
    // The entry for an extinct generation stays in the map with a count of 0, so readers must not
    // take a present key to mean living descendants.
    EXPECT_EQ(greatGrandmother->livingDescendants_, (Counts{{1, 1}, {2, 1}, {3, 0}}));
    EXPECT_EQ(grandmother->livingDescendants_, (Counts{{1, 1}, {2, 0}}));
    EXPECT_EQ(mother->livingDescendants_, (Counts{{1, 0}}));
    // Totals do not fall on a death; only the living count does.
    EXPECT_EQ(greatGrandmother->GetTotalDescendantsCount(), 3u);
    EXPECT_EQ(greatGrandmother->GetLivingDescendantsCount(), 2u);

    // A death reported twice, or one never born, leaves the counters at 0 rather than wrapping them.
    mother->DescendantDied(3);
    mother->DescendantDied(5);
    EXPECT_EQ(mother->livingDescendants_, (Counts{{1, 0}, {3, 0}}));
    EXPECT_EQ(grandmother->livingDescendants_, (Counts{{1, 1}, {2, 0}, {4, 0}}));
    EXPECT_EQ(greatGrandmother->livingDescendants_, (Counts{{1, 1}, {2, 1}, {3, 0}, {5, 0}}));
    for (auto const& ancestor : {greatGrandmother, grandmother, mother})
    {
        EXPECT_TRUE(ancestor->IsValid());
    }
}

TEST(SwimmerTest, MotherLinkMovesToTheClosestLivingAncestor)
{
    auto grandmother = MakeSwimmer({.energy = 0.1});
    auto mother = MakeSwimmer({.energy = 0.1, .mother = grandmother});
    // With 0.2 energy the child neither starves nor lays an egg over the three ticks, so they
    // affect only the link under test.
    auto child = MakeSwimmer({.energy = 0.2, .mother = mother});
    FakeContainer container;

    child->Tick(container, PARAMETERS);
    EXPECT_EQ(child->mother_, mother);

    mother->terminated_ = true;
    // The search passes over terminated mothers even though their objects still exist. It returns
    // the ancestor, and the following tick stores it in mother_.
    EXPECT_EQ(child->FindClosestLivingAncestor(), grandmother);
    child->Tick(container, PARAMETERS);
    EXPECT_EQ(child->mother_, grandmother);

    grandmother->terminated_ = true;
    EXPECT_EQ(child->FindClosestLivingAncestor(), nullptr);
    child->Tick(container, PARAMETERS);
    EXPECT_EQ(child->mother_, nullptr);
    // Relinking must not touch the generation, which was fixed by the original line of descent.
    EXPECT_EQ(child->generation_, 2u);
}

TEST(SwimmerTest, PropertyRowsShowTheCurrentState)
{
    std::vector<std::string> log;
    auto grandmother =
        MakeSwimmer({.energy = 0.1, .phenotype = HandMadePhenotype(1, 7, 0.00002), .genome = EmptyGenome()});
    auto mother = MakeSwimmer({.energy = 0.1, .mother = grandmother});
    auto child = MakeSwimmer({.energy = 0.1, .mother = mother});
    grandmother->health_ = 37.5;
    grandmother->eggsLaid_ = 4;
    grandmother->effectors_.push_back(std::make_shared<RecordingEffector>("Tail", 0.0, *grandmother, log));

    auto const rows = grandmother->GetProperties();
    // Eight general rows come first and the swimmer's eleven follow, hence the offset of 8 in the
    // indexes below.
    ASSERT_EQ(rows.size(), 8u + 11u);
    struct Row
    {
        char const* name;
        char const* value;
    };
    // The metabolism of 0.00002 is shown in millionths, as 20.00. The descendants are the mother
    // and the child, so all generations are added together and not just the first.
    std::vector<Row> const expected{
        {"Fitness", "1"},
        {"Generation", "0"},
        {"Metabolism", "20.00μj"},
        {"Health", "37.50%"},
        {"Genome", "1 chromosomes, 0 genes, 0 mutations"},
        {"Brain", "7 inputs, 1 layers"},
        {"Senses", "0"},
        {"Effectors", "1"},
        {"Eggs laid", "4"},
        {"Living descendants", "2"},
        {"Total descendants", "2"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(rows[8 + i].name, expected[i].name);
        EXPECT_EQ(rows[8 + i].value(), expected[i].value) << expected[i].name;
    }
    // A swimmer without senses still gets the list element, only empty.
    EXPECT_EQ(rows[8 + 6].description, "<p>Senses are required for a swimmer to detect anything within the "
                                       "simulation.</p><p>The swimmer has the following senses:</p><ul></ul>");
    // Each list item is built from the organ's own GetName and GetDescription.
    EXPECT_EQ(rows[8 + 7].description,
              "<p>Effectors are required for a swimmer to do anything within the simulation.</p><p>The swimmer has "
              "the following effectors:</p><ul><li>Tail: moves by Tail</li></ul>");

    // The values are read afresh on every call.
    child.reset();
    grandmother->health_ = 100.0;
    EXPECT_EQ(rows[8 + 3].value(), "100.00%");
    EXPECT_EQ(rows[8 + 9].value(), "1");
    EXPECT_EQ(rows[8 + 10].value(), "2");

    auto const loner = MakeSwimmer({.energy = 0.1, .genome = EmptyGenome()});
    auto const childless = loner->GetProperties();
    // With no descendants the maps are empty, and the sums must come out as 0.
    EXPECT_EQ(childless[8].value(), "0");
    EXPECT_EQ(childless[8 + 9].value(), "0");
    EXPECT_EQ(childless[8 + 10].value(), "0");
}

TEST(SwimmerTest, HealthBarShowsOnlyWhileHurt)
{
    for (double const health : {100.0, 50.0})
    {
        SCOPED_TRACE(testing::Message() << "health " << health);
        auto swimmer = MakeSwimmer({.energy = 0.1});
        swimmer->transform_ = Transform{50.0, 50.0, 0.0};
        swimmer->health_ = health;
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter has to be finished before the image is read, so it lives in its own
            // scope.
            QPainter painter(&image);
            swimmer->Draw(painter);
        }

        int redPixels = 0;
        int redRowWidth = 0;
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                // Counts pure red over the whole image, so red drawn anywhere outside the bar
                // would be noticed too.
                redPixels += image.pixel(x, y) == qRgb(255, 0, 0);
            }
        }
        for (int x = 0; x < image.width(); ++x)
        {
            // This row is y = 60, which is the body's top edge at 50 - 6 plus 16, and it crosses
            // the bar.
            redRowWidth += image.pixel(x, 50 - 6 + 16) == qRgb(255, 0, 0);
        }
        // At half health the bar has 125 red pixels and is 25 wide, which makes it 5 high. At full
        // health no red at all is allowed.
        EXPECT_EQ(redPixels, health < 100.0 ? 25 * 5 : 0);
        EXPECT_EQ(redRowWidth, health < 100.0 ? 25 : 0);
        EXPECT_EQ(image.pixel(50, 50), qRgb(0, 200, 0));
    }
}
