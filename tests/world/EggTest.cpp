/*
 * Egg tests that drive a single egg through ticks against a fake container and then look at what
 * it added. An egg is laid from a mother, two genomes and a delay; each tick either counts the
 * delay down or, once it stands at zero, recombines the genomes and adds a swimmer. Either way of
 * hatching terminates the egg, but incompatible genomes add nothing. The mother pointer is
 * followed throughout, because it passes from egg to hatchling and also feeds the ancestors'
 * descendant counts.
 */
#include "support/FakeContainer.h"
#include "support/Makers.h"

#include "genetics/ChromosomePair.h"
#include "genetics/Genome.h"
#include "genetics/genes/GeneEffectorTail.h"
#include "genetics/genes/GenePigment.h"
#include "world/Egg.h"
#include "world/UniverseParameters.h"
#include "world/organs/Effector.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using worldtest::FakeContainer;
using worldtest::MakeSwimmer;

namespace
{
// Offspring of these parameters are their parents' recombination without any mutation.
UniverseParameters WithoutMutations()
{
    // The spreads are zeroed along with the means, since a mean of zero alone would still leave
    // room for counts around it.
    UniverseParameters parameters;
    parameters.meanGeneMutationCount = 0.0;
    parameters.geneMutationStdDev = 0.0;
    parameters.meanChromosomeMutationCount = 0.0;
    parameters.chromosomeMutationStdDev = 0.0;
    return parameters;
}

std::shared_ptr<Genome> PigmentedTailGenome()
{
    return std::make_shared<Genome>(
        std::vector<std::shared_ptr<Gene>>{GenePigment::Generate(), GeneEffectorTail::Generate(7)});
}

// Takes the mother by value, so a caller that moves its pointer in leaves the egg as her owner.
std::shared_ptr<Egg> LayEgg(std::shared_ptr<Swimmer> mother, std::shared_ptr<Genome> genomeA,
                            std::shared_ptr<Genome> genomeB, unsigned delay)
{
    // The transform is copied before the mother is moved from. Arguments are evaluated in no fixed
    // order, so reading it inside the call could go through an emptied pointer.
    Transform const transform = mother->transform_;
    return std::make_shared<Egg>(std::move(mother), 0.1, transform, std::move(genomeA), std::move(genomeB), delay);
}
} // namespace

TEST(EggTest, CountsDownThenHatchesIntoAnExpressedSwimmer)
{
    auto const genome = PigmentedTailGenome();
    auto mother = MakeSwimmer({.energy = 0.5, .genome = genome});
    mother->transform_ = Transform{4.0, -2.0, 1.5};
    auto const egg = LayEgg(mother, genome, genome, 3);
    // The delay is the last property row. Its value is a callable that reads the egg when called,
    // so this one copy can be asked again after every tick.
    Property const delay = egg->GetProperties().back();
    ASSERT_EQ(delay.name, "Delay");
    EXPECT_EQ(delay.description, "The number of ticks until the egg hatches");
    FakeContainer container;

    // With a delay of 3 the row shows 3, 2 and 1 before these ticks and 0 after them. Reaching
    // zero does not hatch the egg; the fourth tick does.
    for (char const* shown : {"3", "2", "1"})
    {
        EXPECT_EQ(delay.value(), shown);
        egg->Tick(container, WithoutMutations());
        EXPECT_FALSE(egg->terminated_);
    }
    EXPECT_EQ(delay.value(), "0");
    EXPECT_TRUE(container.added.empty());

    // Changed from the 0.1 it was laid with, to show that the hatchling receives the energy held
    // at hatching.
    egg->energy_ = 0.07;
    egg->Tick(container, WithoutMutations());

    EXPECT_TRUE(egg->terminated_);
    auto const hatchlings = container.Added<Swimmer>();
    ASSERT_EQ(hatchlings.size(), 1u);
    Swimmer const& hatchling = *hatchlings[0];
    EXPECT_DOUBLE_EQ(hatchling.energy_, 0.07);
    EXPECT_DOUBLE_EQ(hatchling.transform_.x, 4.0);
    EXPECT_DOUBLE_EQ(hatchling.transform_.y, -2.0);
    EXPECT_DOUBLE_EQ(hatchling.transform_.rotation, 1.5);
    EXPECT_DOUBLE_EQ(hatchling.velocity_, 0.0);
    EXPECT_EQ(hatchling.generation_, 1u);
    EXPECT_EQ(hatchling.mother_, mother);
    // The egg gives its mother pointer up to the hatchling instead of sharing it.
    EXPECT_EQ(egg->mother_, nullptr);
    EXPECT_EQ(mother->GetLivingDescendantsCount(), 1u);

    // Expressed from the recombined genome: the pigment's colour and the tail, with the default brain.
    EXPECT_NE(hatchling.genome_, genome);
    // Both parents carry two genes in the same layout, so the recombined genome has two as well,
    // although it is a new object.
    EXPECT_EQ(hatchling.genome_->GetGeneCount(), 2u);
    EXPECT_TRUE(hatchling.colour_.isValid());
    ASSERT_TRUE(hatchling.brain_);
    EXPECT_EQ(hatchling.brainValues_.size(), 7u);
    EXPECT_TRUE(hatchling.IsValid());
    ASSERT_EQ(hatchling.effectors_.size(), 1u);
    EXPECT_EQ(hatchling.effectors_[0]->GetName(), "Tail");
    EXPECT_GT(hatchling.baseMetabolism_, 0.00002);
}

TEST(EggTest, IncompatibleParentsHatchNothingAndReleaseTheMother)
{
    // Both genomes hold the same two genes, one in a single chromosome pair and the other spread
    // over two. Only the layout makes them incompatible.
    auto const onePair = PigmentedTailGenome();
    std::vector<ChromosomePair> pairs;
    pairs.emplace_back(std::vector<std::shared_ptr<Gene>>{GenePigment::Generate()});
    pairs.emplace_back(std::vector<std::shared_ptr<Gene>>{GeneEffectorTail::Generate(7)});
    auto const twoPairs = std::make_shared<Genome>(std::move(pairs), 0, 0);
    auto mother = MakeSwimmer({.energy = 0.5, .genome = onePair});
    // A weak pointer watches the mother without keeping her alive. After the move below, the egg
    // is what holds her.
    std::weak_ptr<Swimmer> const motherAlive = mother;
    auto egg = LayEgg(std::move(mother), onePair, twoPairs, 0);
    FakeContainer container;

    egg->Tick(container, WithoutMutations());

    EXPECT_TRUE(egg->terminated_);
    EXPECT_TRUE(container.added.empty());
    // A failed hatching leaves the mother pointer in the egg, so she is released only when the egg
    // itself is destroyed.
    EXPECT_FALSE(motherAlive.expired());
    egg.reset();
    EXPECT_TRUE(motherAlive.expired());
}

TEST(EggTest, DeadMotherStillCountsTheHatchlingWhichThenMovesToHerMother)
{
    auto const genome = PigmentedTailGenome();
    auto grandmother = MakeSwimmer({.energy = 0.5, .genome = genome});
    auto mother = MakeSwimmer({.energy = 0.5, .mother = grandmother, .genome = genome});
    auto const egg = LayEgg(mother, genome, genome, 0);
    // The mother is terminated before the egg's only tick, yet the hatchling still gets her as its
    // mother and is counted.
    mother->terminated_ = true;
    FakeContainer container;

    egg->Tick(container, WithoutMutations());
    auto const hatchlings = container.Added<Swimmer>();
    ASSERT_EQ(hatchlings.size(), 1u);
    auto const& hatchling = hatchlings[0];
    EXPECT_EQ(hatchling->mother_, mother);
    EXPECT_EQ(hatchling->generation_, 2u);
    // Living descendants are indexed by distance in generations: the hatchling is one step below
    // its mother and two below its grandmother.
    EXPECT_EQ(mother->livingDescendants_.at(1), 1u);
    EXPECT_EQ(grandmother->livingDescendants_.at(2), 1u);

    // The hatchling's own tick is what replaces a terminated mother with the next one up the line.
    hatchling->Tick(container, WithoutMutations());
    EXPECT_EQ(hatchling->mother_, grandmother);
}

TEST(EggTest, DriftsWithTheMothersSpeedOnlyAboveTheThreshold)
{
    struct Case
    {
        double speed;
        double yAfterTick;
        double speedAfterTick;
    };
    // At 0.03 the egg stays put and keeps its speed. At 1.0 it moves the full 1.0 along y first
    // and only then slows to 0.9.
    for (Case const c : {Case{0.03, 0.0, 0.03}, Case{1.0, 1.0, 0.9}})
    {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        auto mother = MakeSwimmer({.energy = 0.5});
        mother->velocity_ = c.speed;
        // Null genomes will do here because a delay of 10 keeps the single tick below well away
        // from hatching.
        auto const egg = LayEgg(mother, nullptr, nullptr, 10);
        EXPECT_DOUBLE_EQ(egg->velocity_, c.speed);
        EXPECT_DOUBLE_EQ(egg->radius_, 7.0);
        EXPECT_EQ(egg->colour_, QColor(125, 57, 195, 255));
        FakeContainer container;

        egg->Tick(container, WithoutMutations());

        EXPECT_DOUBLE_EQ(egg->transform_.y, c.yAfterTick);
        EXPECT_DOUBLE_EQ(egg->velocity_, c.speedAfterTick);
    }
}
