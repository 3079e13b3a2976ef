/*
 * Checks how the effector kinds act on their owner, on other entities and in the energy cost a
 * tick returns. A typical test builds an organ around the shared owner, lists in the fake
 * container what a query shall find, ticks, and compares the cost with the changed energy, health,
 * velocity or rotation. The fake also keeps the last query, which shows the shape and place a kind
 * asks about. It hands over its list whatever the positions, so the last test repeats both mouths
 * against a real quad tree. The mouths return their cost without deducting it, so the owner's
 * energy shows the gain alone.
 */
#include "support/FakeContainer.h"
#include "support/Makers.h"
#include "support/ProbeEntity.h"

#include "foundation/RangeConverter.h"
#include "world/Egg.h"
#include "world/QuadTree.h"
#include "world/UniverseParameters.h"
#include "world/organs/EffectorFilterMouth.h"
#include "world/organs/EffectorProboscisMouth.h"
#include "world/organs/EffectorSpike.h"
#include "world/organs/EffectorSpringTail.h"
#include "world/organs/EffectorTail.h"

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>
#include <variant>

using worldtest::FakeContainer;
using worldtest::IdentityConnector;
using worldtest::MakeSwimmer;
using worldtest::PassThroughNetwork;
using worldtest::ProbeEntity;

namespace
{

constexpr double PI = std::numbers::pi;

// Googletest builds a new fixture for each test, so energy, health and stored charge carry over
// only between the ticks of one test.
struct EffectorKindsTest : testing::Test
{
    // An organ whose network hands the first width brain outputs straight to the kind, as the genes wire them for
    // a brain of seven.
    template <typename Kind, typename... Arguments> std::shared_ptr<Kind> Make(unsigned width, Arguments&&... arguments)
    {
        // A width of 0 suits kinds that read no outputs; a width below what a kind reads makes its
        // tick throw. The organ acts on this same owner, so its effects show in the owner's
        // fields.
        return std::make_shared<Kind>(PassThroughNetwork(width), IdentityConnector(7, width), *owner,
                                      std::forward<Arguments>(arguments)...);
    }
    // Returns the energy cost of one tick. The outputs may number fewer than seven as long as they
    // cover the organ's width: two values are enough for a spring tail of width 2.
    double Tick(Effector& effector, std::vector<double> const& brainOutputs)
    {
        return effector.Tick(brainOutputs, container, parameters);
    }

    // The body has radius 6 and rotation 0 faces +y, so a tip d beyond the body lies at (10, 26 +
    // d): y is 30 for a proboscis of 4 and 29 for a spike of 3.
    std::shared_ptr<Swimmer> owner = MakeSwimmer({.transform = {10.0, 20.0, 0.0}, .energy = 0.5});
    FakeContainer container;
    UniverseParameters parameters;
    std::vector<double> const idle = std::vector<double>(7, 0.0);
};

// The owner is credited with all of 0.03 + 0.01 = 0.04 and reaches 0.54; the lost quarter, 0.01,
// appears only as the returned cost.
TEST_F(EffectorKindsTest, FilterMouthSwallowsSmallEntitiesOnTheBodyForAQuarterOfTheirEnergy)
{
    auto mouth = Make<EffectorFilterMouth>(0);
    // Together with the 2.6 of freshMeat this brackets the size limit: a radius of exactly 2.5 is
    // still swallowed.
    auto pellet = ProbeEntity::Make({.radius = 2.5, .energy = 0.03});
    auto crumb = ProbeEntity::Make({.radius = 0.5, .energy = 0.01});
    auto freshMeat = ProbeEntity::Make({.radius = 2.6, .energy = 0.04});
    auto egg =
        std::make_shared<Egg>(std::shared_ptr<Swimmer>(owner), 0.1, Transform{10.0, 20.0, 0.0}, nullptr, nullptr, 50);
    auto other = MakeSwimmer({.transform = {12.0, 20.0, 0.0}, .energy = 0.4});
    // The owner is listed too, as a query over its own body would find it; the expected 0.54 holds
    // only if the mouth leaves it alone.
    container.reported = {pellet, owner, crumb, freshMeat, egg, other};

    double const cost = Tick(*mouth, idle);

    // An assertion that stops the test, because std::get on the wrong alternative would throw.
    ASSERT_TRUE(std::holds_alternative<Circle>(container.lastQuery));
    EXPECT_DOUBLE_EQ(std::get<Circle>(container.lastQuery).centre.x, 10.0);
    EXPECT_DOUBLE_EQ(std::get<Circle>(container.lastQuery).centre.y, 20.0);
    EXPECT_DOUBLE_EQ(std::get<Circle>(container.lastQuery).radius, 6.0);
    EXPECT_DOUBLE_EQ(cost, 0.25 * 0.04);
    EXPECT_DOUBLE_EQ(owner->energy_, 0.54);
    for (auto const& eaten : {pellet, crumb})
    {
        EXPECT_TRUE(eaten->terminated_);
        EXPECT_DOUBLE_EQ(eaten->energy_, 0.0);
    }
    EXPECT_DOUBLE_EQ(freshMeat->energy_, 0.04);
    EXPECT_DOUBLE_EQ(egg->energy_, 0.1);
    EXPECT_DOUBLE_EQ(other->energy_, 0.4);
    EXPECT_FALSE(freshMeat->terminated_ || egg->terminated_ || other->terminated_);
}

TEST_F(EffectorKindsTest, ProboscisLeavesTheBodyStraightAheadAndAsksAtItsTip)
{
    // A quarter turn faces +x, so the proboscis starts at 10 + 6 = 16 and ends at 16 + 4 = 20,
    // with y unchanged.
    owner->transform_.rotation = PI / 2.0;
    auto proboscis = Make<EffectorProboscisMouth>(0, 4.0);
    Line const line = proboscis->GetProboscis();
    EXPECT_NEAR(line.start.x, 16.0, 1e-12);
    EXPECT_NEAR(line.start.y, 20.0, 1e-12);
    EXPECT_NEAR(line.end.x, 20.0, 1e-12);
    EXPECT_NEAR(line.end.y, 20.0, 1e-12);

    // With nothing reported the tick still makes its query, but costs nothing and leaves the
    // owner's energy as it was.
    EXPECT_DOUBLE_EQ(Tick(*proboscis, idle), 0.0);
    ASSERT_TRUE(std::holds_alternative<Point>(container.lastQuery));
    EXPECT_DOUBLE_EQ(std::get<Point>(container.lastQuery).x, line.end.x);
    EXPECT_DOUBLE_EQ(std::get<Point>(container.lastQuery).y, line.end.y);
    EXPECT_DOUBLE_EQ(owner->energy_, 0.5);
}

// A tick takes at most 0.03 from a single target: 0.2 falls to 0.17, the owner rises from 0.5 to
// 0.53, and the same 0.03 is returned as the cost.
TEST_F(EffectorKindsTest, ProboscisDrainsTheRichestSwimmerOrEggAndPaysWhatItDrains)
{
    auto proboscis = Make<EffectorProboscisMouth>(0, 4.0);
    // Holds more energy than the swimmers, so it would be chosen if the kind of entity were not
    // checked.
    auto rich = ProbeEntity::Make({.radius = 2.0, .energy = 1.0});
    auto first = MakeSwimmer({.transform = {0.0, 0.0, 0.0}, .energy = 0.2});
    auto second = MakeSwimmer({.transform = {0.0, 0.0, 0.0}, .energy = 0.2});
    auto poorer = MakeSwimmer({.transform = {0.0, 0.0, 0.0}, .energy = 0.1});
    // The poorer swimmer comes before the richer ones, so simply taking the first swimmer reported
    // would fail as well.
    container.reported = {rich, poorer, first, second};

    // Ties keep the first reported; anything that is neither a swimmer nor an egg is never a target.
    EXPECT_DOUBLE_EQ(Tick(*proboscis, idle), 0.03);
    EXPECT_DOUBLE_EQ(first->energy_, 0.17);
    EXPECT_DOUBLE_EQ(second->energy_, 0.2);
    EXPECT_DOUBLE_EQ(poorer->energy_, 0.1);
    EXPECT_DOUBLE_EQ(rich->energy_, 1.0);
    EXPECT_DOUBLE_EQ(owner->energy_, 0.53);

    // An egg poorer than the limit is drained dry and ends.
    auto egg =
        std::make_shared<Egg>(std::shared_ptr<Swimmer>(owner), 0.01, Transform{0.0, 0.0, 0.0}, nullptr, nullptr, 50);
    container.reported = {egg};
    EXPECT_DOUBLE_EQ(Tick(*proboscis, idle), 0.01);
    EXPECT_DOUBLE_EQ(egg->energy_, 0.0);
    EXPECT_TRUE(egg->terminated_);
}

TEST_F(EffectorKindsTest, ProboscisInsideItsOwnBodyDrainsItsOwner)
{
    // A length of -6 puts the tip at 20 + 6 - 6 = 20, the centre of the body. The owner is a valid
    // target here: it loses 0.03 and gains 0.03, which leaves 0.5, while the cost is still 0.03.
    auto proboscis = Make<EffectorProboscisMouth>(0, -6.0);
    container.reported = {owner};
    EXPECT_DOUBLE_EQ(Tick(*proboscis, idle), 0.03);
    EXPECT_DOUBLE_EQ(owner->energy_, 0.5);
}

// One collision. Headings are in radians, damage is the health lost from 100, and tip is both the
// expected query point and the place where the victim is put.
struct SpikeCase
{
    double ownerHeading;
    double victimHeading;
    double damage;
    Point tip;
};

TEST_F(EffectorKindsTest, SpikeDamageDependsOnClosingSpeedAndItsAngleToTheStoredBearing)
{
    // Owner at rest with bearing 0 and a spike of 3 beyond its radius of 6; the victim moves at speed 2. Turned a
    // quarter, the angle test still uses the stored bearing 0, so head-on from +x does nothing and from above hits.
    SpikeCase const cases[] = {
        {0.0, PI, 20.0, {10.0, 29.0}},
        {0.0, 0.0, 0.0, {10.0, 29.0}},
        {PI / 2.0, 3.0 * PI / 2.0, 0.0, {19.0, 20.0}},
        {PI / 2.0, PI, 20.0, {19.0, 20.0}},
    };
    // In the first row the victim heads towards -y, against a spike pointing to +y, and loses 20.
    // In the second it heads the same way as the spike, so it moves off the point and loses
    // nothing.
    for (SpikeCase const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "owner " << c.ownerHeading << ", victim " << c.victimHeading);
        owner->transform_.rotation = c.ownerHeading;
        auto spike = Make<EffectorSpike>(0, 0.0, 3.0);
        // Made anew for each row, since lost health would otherwise add up across rows.
        auto victim = MakeSwimmer({.transform = {c.tip.x, c.tip.y, c.victimHeading}, .energy = 0.5, .velocity = 2.0});
        // The probe comes first to show that an entity other than a swimmer is passed over without
        // ending the search for the victim.
        container.reported = {ProbeEntity::Make({.radius = 1.0, .energy = 0.01}), victim};

        EXPECT_DOUBLE_EQ(Tick(*spike, idle), 0.0);
        ASSERT_TRUE(std::holds_alternative<Point>(container.lastQuery));
        EXPECT_NEAR(std::get<Point>(container.lastQuery).x, c.tip.x, 1e-12);
        EXPECT_NEAR(std::get<Point>(container.lastQuery).y, c.tip.y, 1e-12);
        EXPECT_NEAR(victim->health_, 100.0 - c.damage, 1e-9);
    }
}

TEST_F(EffectorKindsTest, SpikeNeverTakesHealthBelowZero)
{
    auto spike = Make<EffectorSpike>(0, 0.0, 3.0);
    auto victim = MakeSwimmer({.transform = {10.0, 29.0, PI}, .energy = 0.5, .velocity = 2.0});
    // The same hit takes 20 in the first row above, so 5 - 20 would give -15 without the lower
    // bound.
    victim->health_ = 5.0;
    container.reported = {victim};
    Tick(*spike, idle);
    EXPECT_EQ(victim->health_, 0.0);
}

struct SpringTailTest : EffectorKindsTest
{
    // Output 1 of 1 offers 0.00004 per tick; a spring of 0.0001 released by output 2 above 0.5.
    std::shared_ptr<EffectorSpringTail> Spring(double cap = 0.0001)
    {
        // The converter turns output 1 into the energy offered, so 1.0 offers 0.00004; the final
        // 0.5 is the trigger threshold for output 2.
        return Make<EffectorSpringTail>(2, Zoan::RangeConverter({0.0, 1.0}, {0.0, 0.00004}), cap, 0.5);
    }
    std::vector<double> const charge{1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::vector<double> const chargeAndTrigger{1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

TEST_F(SpringTailTest, ChargesUpToItsCapThenReleasesOnlyFromAFullSpring)
{
    auto spring = Spring();
    EXPECT_DOUBLE_EQ(Tick(*spring, charge), 0.00004);
    // One step short of full: the trigger does nothing.
    EXPECT_DOUBLE_EQ(Tick(*spring, chargeAndTrigger), 0.00004);
    EXPECT_DOUBLE_EQ(owner->velocity_, 0.0);
    // The tick that fills the spring does not release it either, whatever output 2 says.
    EXPECT_DOUBLE_EQ(Tick(*spring, chargeAndTrigger), 0.00002);
    EXPECT_EQ(spring->GetStoredEnergy(), 0.0001);
    EXPECT_DOUBLE_EQ(owner->velocity_, 0.0);
    EXPECT_DOUBLE_EQ(Tick(*spring, charge), 0.0);

    // Released from full: a speed gain of cap / 0.000025, nothing charged on that tick, refilled from 0 after.
    EXPECT_DOUBLE_EQ(Tick(*spring, chargeAndTrigger), 0.0);
    EXPECT_DOUBLE_EQ(owner->velocity_, 4.0);
    EXPECT_EQ(spring->GetStoredEnergy(), 0.0);
    EXPECT_DOUBLE_EQ(Tick(*spring, charge), 0.00004);
    EXPECT_DOUBLE_EQ(spring->GetStoredEnergy(), 0.00004);
}

TEST_F(SpringTailTest, ChargeIsNeverNegative)
{
    // A negative offer, and a cap below what the spring holds (a cap mutated below 0), both charge nothing.
    auto spring = Spring();
    EXPECT_DOUBLE_EQ(Tick(*spring, {-1.0, 0.0}), 0.0);
    EXPECT_EQ(spring->GetStoredEnergy(), 0.0);

    // An empty spring already holds 0.0001 more than this cap, so the room left is -0.0001.
    // Without a lower bound the tick would return a negative cost and store less than nothing.
    auto belowZero = Spring(-0.0001);
    EXPECT_EQ(Tick(*belowZero, charge), 0.0);
    EXPECT_EQ(belowZero->GetStoredEnergy(), 0.0);
}

TEST_F(SpringTailTest, DescribesItsStoreCapAndTrigger)
{
    auto spring = Spring();
    // Charging first gives the store a figure other than zero. Energies are shown in millionths:
    // 0.00004 reads 40.00 and the cap of 0.0001 reads 100.00.
    Tick(*spring, charge);
    EXPECT_EQ(spring->GetDescription(),
              "<p>The spring tail allows swimmers to efficiently store up energy release later as a burst of forward "
              "acceleration.</p><p>Energy stored: 40.00uj/ 100.00uj.</p><p>Trigger Threshold: 0.50</p>");
}

TEST_F(EffectorKindsTest, ProboscisDescriptionShowsItsLengthToOneDigit)
{
    auto proboscis = Make<EffectorProboscisMouth>(0, 12.345);
    EXPECT_EQ(proboscis->GetDescription(),
              "<p>The proboscis allows an entity to leech energy directly from other swimmers, or eggs. Energy is "
              "consumed with 100% efficiency but the rate at which energy is stolen is limited.</p><p>Length: "
              "12.3</p>");
}

TEST_F(EffectorKindsTest, FixedDescriptionsAreTheKindsOwnTexts)
{
    // Held as base pointers so that one loop can compare the different kinds. The texts are
    // matched character by character, so a change of wording in a kind must be repeated here.
    std::pair<std::shared_ptr<Effector>, std::string> const cases[] = {
        {Make<EffectorFilterMouth>(0),
         "<p>The filter mouth consumes any entity on contact, so long as it is small enough. It consumes food with a "
         "75% energy efficiency.</p>"},
        {Make<EffectorSpike>(0, 0.0, 3.0),
         "<p>The spike applies damage to swimmers that are colliding with the point. The quantity of damage is both "
         "speed and angle dependant, glancing or low speed collisions will not cause much damage, movements away from "
         "the point will cause no damage. Therefore it is safe to swim through a spike from base to tip, but "
         "dangerous to swim through a spike from tip tobase.</p>"},
        {Make<EffectorTail>(3),
         "<p>The tail allows a swimmer to accelerate either forwards or backwards, and turn either left or "
         "right.</p><p>Outputs:<ol><li>Forward(+ve)/Backward(-ve) acceleration.</li><li>Clockwise(+ve)/"
         "Anti-clockwise(-ve) turn.</li><li>Anti-clockwise(+ve)/Clockwise(-ve) turn.</li></ol></p>"},
    };
    for (auto const& [effector, description] : cases)
    {
        EXPECT_EQ(effector->GetDescription(), description) << effector->GetName();
    }
}

TEST_F(EffectorKindsTest, TailAcceleratesAndTurnsTwiceInTheSameSense)
{
    owner->transform_.rotation = 1.0;
    auto tail = Make<EffectorTail>(3);

    // Output 1 is added to the speed as it is, at a cost of 0.000075 per unit.
    EXPECT_DOUBLE_EQ(Tick(*tail, {1.0, 0.0, 0.0}), 0.000075);
    EXPECT_DOUBLE_EQ(owner->velocity_, 1.0);
    EXPECT_DOUBLE_EQ(owner->transform_.rotation, 1.0);

    // Output 3 is added like output 2, so opposite values cancel.
    EXPECT_DOUBLE_EQ(Tick(*tail, {0.0, 0.5, -0.5}), 0.00006);
    // The turns cancel but their costs do not: each is charged by its size, (0.5 + 0.5) * 0.00006.
    EXPECT_NEAR(owner->transform_.rotation, 1.0, 1e-15);

    // The speed goes from 1 to -1, and the negative output costs as much as a positive one. The
    // two turn outputs add up to 2 * PI yet move the rotation by just 1, from 1.0 to 2.0.
    EXPECT_DOUBLE_EQ(Tick(*tail, {-2.0, PI, PI}), 2.0 * 0.000075 + 2.0 * PI * 0.00006);
    EXPECT_DOUBLE_EQ(owner->velocity_, -1.0);
    EXPECT_NEAR(owner->transform_.rotation, 2.0, 1e-15);
}

// The tail reads three outputs and the spring tail two, and each gets one fewer. Output 1 is not
// zero, so a kind that applied it before reading the rest would leave a changed speed or store
// behind.
TEST_F(EffectorKindsTest, PropulsionWithTooFewOutputsFailsBeforeActing)
{
    auto tail = Make<EffectorTail>(2);
    auto spring = Make<EffectorSpringTail>(1, Zoan::RangeConverter({0.0, 1.0}, {0.0, 0.00004}), 0.0001, 0.5);
    EXPECT_THROW(Tick(*tail, {1.0, 1.0, 1.0}), std::out_of_range);
    EXPECT_THROW(Tick(*spring, {1.0, 1.0}), std::out_of_range);
    EXPECT_DOUBLE_EQ(owner->velocity_, 0.0);
    EXPECT_DOUBLE_EQ(owner->transform_.rotation, 0.0);
    EXPECT_EQ(spring->GetStoredEnergy(), 0.0);
}

TEST_F(EffectorKindsTest, MouthsFindWhatTouchesThemInTheWorld)
{
    QuadTree tree({-500.0, -500.0, 500.0, 500.0});
    auto touching = ProbeEntity::Make({.radius = 2.5, .energy = 0.02});
    auto apart = ProbeEntity::Make({.radius = 2.5, .energy = 0.02});
    // The body's circle has radius 6, so a probe of 2.5 touches it up to a distance of 8.5: this
    // one is 8 away and the other 9.
    touching->transform_ = {18.0, 20.0, 0.0};
    apart->transform_ = {19.0, 20.0, 0.0};
    // The proboscis tip lies at (10, 30), inside a swimmer centred 5 beyond it.
    auto victim = MakeSwimmer({.transform = {10.0, 35.0, 0.0}, .energy = 0.2});
    for (std::shared_ptr<Entity> const& entity : std::vector<std::shared_ptr<Entity>>{owner, touching, apart, victim})
    {
        tree.AddEntity(entity);
    }

    // Ticks the organ directly, because the helper would pass the fake container instead of the
    // tree. The cost is a quarter of the 0.02 swallowed.
    EXPECT_DOUBLE_EQ(Make<EffectorFilterMouth>(0)->Tick(idle, tree, parameters), 0.005);
    EXPECT_TRUE(touching->terminated_);
    EXPECT_FALSE(apart->terminated_);
    EXPECT_DOUBLE_EQ(Make<EffectorProboscisMouth>(0, 4.0)->Tick(idle, tree, parameters), 0.03);
    EXPECT_DOUBLE_EQ(victim->energy_, 0.17);
}

} // namespace
