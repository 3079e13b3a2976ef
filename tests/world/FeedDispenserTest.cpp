/*
 * Tests of how a feed dispenser keeps a disc stocked with food pellets in a quad tree. Radius and
 * density give a budget; each tick spawns a pellet when the countdown has run out, the budget has
 * room and a random spot is free, and each spawn adds a wait that grows as the budget fills.
 * Pellets report back to their dispenser when they are destroyed, so its count follows object
 * lifetimes and not membership of the tree. For that reason the tests must watch which pointers
 * they still hold.
 */
#include "world/FeedDispenser.h"

#include "foundation/Random.h"
#include "world/FoodPellet.h"
#include "world/MeatChunk.h"
#include "world/QuadTree.h"
#include "world/UniverseParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
class FeedDispenserTest : public testing::Test
{
protected:
    // The random source is shared and static. Seeding it before each test makes the spots
    // repeatable whatever ran earlier.
    void SetUp() override { Random::entropy_.seed(77); }

    std::shared_ptr<FeedDispenser> MakeDispenser(double radius, double density)
    {
        return std::make_shared<FeedDispenser>(tree_, 0.0, 0.0, radius, density);
    }

    // The returned pointers own their pellets, so keeping the vector keeps those pellets counted
    // even if the tree lets them go.
    std::vector<std::shared_ptr<FoodPellet>> Pellets() const
    {
        std::vector<std::shared_ptr<FoodPellet>> pellets;
        tree_.ForEach(
            [&](std::shared_ptr<Entity> const& entity)
            {
                // The tree may hold other entities, such as the meat chunk used as a blocker, and
                // the cast leaves those out.
                if (auto pellet = std::dynamic_pointer_cast<FoodPellet>(entity))
                {
                    pellets.push_back(pellet);
                }
            });
        return pellets;
    }

    QuadTree tree_{Rect{-1024.0, -1024.0, 1024.0, 1024.0}};
    UniverseParameters parameters_;
};
} // namespace

TEST_F(FeedDispenserTest, BudgetIsPiSquaredTimesRadiusSquaredTimesDensity)
{
    struct Case
    {
        double radius;
        double density;
        uint32_t budget;
    };
    // The budget is cut down to a whole number, not rounded: 10 squared times 0.002 is 0.2, times
    // pi squared about 1.97, which gives 1. Likewise 9.87 gives 9.
    for (Case const c : {Case{950.0, 0.001, 8907}, Case{1.0, 1.0, 9}, Case{10.0, 0.002, 1}, Case{10.0, 0.0, 0}})
    {
        EXPECT_EQ(MakeDispenser(c.radius, c.density)->maxPellets_, c.budget) << c.radius << " " << c.density;
    }
}

TEST_F(FeedDispenserTest, PelletRadiusIsUnclampedLinearInEnergy)
{
    // The three points lie on one line: 0.029 more energy adds 2 to the radius each time. The line
    // carries on below 0.5, unlike the clamped radius of a meat chunk.
    EXPECT_DOUBLE_EQ(FoodPellet::GetPelletRadius(0.03), 2.5);
    EXPECT_DOUBLE_EQ(FoodPellet::GetPelletRadius(0.001), 0.5);
    EXPECT_DOUBLE_EQ(FoodPellet::GetPelletRadius(0.059), 4.5);
    EXPECT_LT(FoodPellet::GetPelletRadius(0.0), 0.5);
}

// The angle is drawn before the distance, and the spot is uniform over the area (distance grows with √u).
TEST_F(FeedDispenserTest, RandomSpotDrawsAngleThenDistance)
{
    // A centre away from the origin shows that the offset is added on each axis.
    auto const dispenser = std::make_shared<FeedDispenser>(tree_, 30.0, -20.0, 50.0, 0.001);
    Random::entropy_.seed(5);
    double const angle = Random::Number<double>(0.0, 2.0 * std::numbers::pi);
    double const u = Random::Number<double>(0.0, 1.0);
    // Seeding again replays the two draws made above, so the spot must use them in the same order.
    // Swapped draws would give a different point.
    Random::entropy_.seed(5);
    Point const spot = dispenser->RandomSpot();
    EXPECT_DOUBLE_EQ(spot.x, 30.0 + std::cos(angle) * 50.0 * std::sqrt(u));
    EXPECT_DOUBLE_EQ(spot.y, -20.0 + std::sin(angle) * 50.0 * std::sqrt(u));
}

TEST_F(FeedDispenserTest, FreshDispenserSpawnsOnItsFirstTickIntoTheTree)
{
    auto const dispenser = MakeDispenser(950.0, 0.001);
    // The countdown of a new dispenser starts at zero, so no wait comes before the first pellet.
    dispenser->Tick(parameters_);

    auto const pellets = Pellets();
    ASSERT_EQ(pellets.size(), 1u);
    EXPECT_EQ(dispenser->pelletCount_, 1u);
    EXPECT_EQ(pellets[0]->dispenser_, dispenser);
    EXPECT_DOUBLE_EQ(pellets[0]->energy_, FeedDispenser::pelletEnergyContent_);
    EXPECT_DOUBLE_EQ(pellets[0]->radius_, 2.5);
    EXPECT_EQ(pellets[0]->colour_, QColor(15, 235, 15, 255));
    EXPECT_EQ(pellets[0]->GetName(), "FoodPellet");
    EXPECT_EQ(pellets[0]->GetDescription(), "<p>Food pellets are spawned into the game by 'Feed Dispensers'. The can "
                                            "be eaten by swimmers as a source of energy.</p>");
    EXPECT_EQ(pellets[0]->GetProperties().size(), 8u) << "no rows of its own";
    // Only the pellet's centre has to lie within the disc; its edge may reach past it.
    EXPECT_LE(std::hypot(pellets[0]->transform_.x, pellets[0]->transform_.y), 950.0);
    // A spawn into a nearly empty budget waits just over one tick, less the one tick counted down.
    EXPECT_NEAR(dispenser->ticksTillNextPellet_, 0.0, 1e-3);
    EXPECT_GT(dispenser->ticksTillNextPellet_, 0.0);
}

TEST_F(FeedDispenserTest, PaceIsAboutOnePelletPerTickWhileTheBudgetIsNearlyEmpty)
{
    auto const dispenser = MakeDispenser(950.0, 0.001);
    for (int tick = 0; tick < 100; ++tick)
    {
        dispenser->Tick(parameters_);
    }
    // Each wait is slightly more than one tick, so the excess adds up and now and then a tick
    // passes without a spawn. A hundred pellets are only about one percent of the budget of 8907,
    // so the pace hardly drops.
    EXPECT_GE(dispenser->pelletCount_, 95u);
    EXPECT_LE(dispenser->pelletCount_, 100u);
    EXPECT_EQ(Pellets().size(), dispenser->pelletCount_);
}

// Filling the budget adds the longest wait, 9 ticks; a full dispenser spawns nothing while its countdown falls on.
TEST_F(FeedDispenserTest, FullBudgetStopsSpawningAndTheCountdownKeepsFalling)
{
    auto const dispenser = MakeDispenser(10.0, 0.002);
    ASSERT_EQ(dispenser->maxPellets_, 1u);
    dispenser->Tick(parameters_);
    EXPECT_EQ(dispenser->pelletCount_, 1u);
    EXPECT_DOUBLE_EQ(dispenser->ticksTillNextPellet_, 9.0 - 1.0);

    for (int tick = 0; tick < 20; ++tick)
    {
        dispenser->Tick(parameters_);
    }
    EXPECT_EQ(dispenser->pelletCount_, 1u);
    EXPECT_EQ(Pellets().size(), 1u);
    // The countdown is not held at zero: 8 less 20 ticks leaves -12.
    EXPECT_DOUBLE_EQ(dispenser->ticksTillNextPellet_, 8.0 - 20.0);
}

TEST_F(FeedDispenserTest, DestroyingAPelletFreesItsPlaceAndTheDispenserRefills)
{
    auto const dispenser = MakeDispenser(10.0, 0.002);
    dispenser->Tick(parameters_);
    std::shared_ptr<FoodPellet> pellet = Pellets().at(0);
    // Picking with true also takes the pellet out of the tree, which leaves only the local
    // pointers holding it.
    std::shared_ptr<Entity> picked = tree_.PickEntity(Point{pellet->transform_.x, pellet->transform_.y}, true);
    ASSERT_EQ(picked, pellet);
    EXPECT_EQ(dispenser->pelletCount_, 1u) << "a pellet counts until the object is destroyed";

    // The wait left by the first spawn is 8 ticks; it runs out in the ninth tick after the pellet's release.
    pellet.reset();
    // Both pointers refer to the same pellet, so the count drops only once the second one is
    // released as well.
    picked.reset();
    EXPECT_EQ(dispenser->pelletCount_, 0u);
    // Eight ticks bring the countdown from 8 to 0. A tick looks at it before lowering it, so the
    // spawn falls in the ninth.
    for (int tick = 0; tick < 8; ++tick)
    {
        dispenser->Tick(parameters_);
    }
    EXPECT_EQ(dispenser->pelletCount_, 0u);
    dispenser->Tick(parameters_);
    EXPECT_EQ(dispenser->pelletCount_, 1u);
}

TEST_F(FeedDispenserTest, NothingSpawnsWhileFoodIsSwitchedOff)
{
    auto const dispenser = MakeDispenser(950.0, 0.001);
    dispenser->AddPelletsImmediately(3);
    // Set after adding the pellets, because that call resets the countdown to zero.
    dispenser->ticksTillNextPellet_ = 0.5;
    parameters_.foodSpawnRate = 0.0;
    // Clearing the tree destroys the pellets and empties the budget, so a lack of room cannot be
    // what stops the spawning.
    tree_.root_->ClearRecursive<FoodPellet>();
    ASSERT_EQ(dispenser->pelletCount_, 0u);

    for (int tick = 0; tick < 50; ++tick)
    {
        dispenser->Tick(parameters_);
    }
    EXPECT_EQ(dispenser->pelletCount_, 0u);
    // With food switched off the countdown stands still, whereas under a full budget it keeps
    // falling.
    EXPECT_DOUBLE_EQ(dispenser->ticksTillNextPellet_, 0.5);
}

// A spot whose pellet circle would touch any entity is refused without changing the dispenser; a disc with no free
// spot at all gives up after a bounded run of failures and tries again next tick.
TEST_F(FeedDispenserTest, OccupiedSpotsAreRefusedAndAFullDiscDoesNotHangTheTick)
{
    auto const dispenser = MakeDispenser(1.0, 1.0);
    // A chunk of 0.04 has a radius of 3.5 and sits on the centre, so it covers the whole disc of
    // radius 1 and leaves no free spot.
    auto const blocker = std::make_shared<MeatChunk>(0.04, Transform{0.0, 0.0, 0.0}, 0.0);
    tree_.AddEntity(blocker);

    EXPECT_FALSE(dispenser->SpawnPellet());
    EXPECT_EQ(dispenser->pelletCount_, 0u);
    EXPECT_DOUBLE_EQ(dispenser->ticksTillNextPellet_, 0.0);

    dispenser->Tick(parameters_);
    dispenser->Tick(parameters_);
    EXPECT_EQ(dispenser->pelletCount_, 0u);
    EXPECT_TRUE(Pellets().empty());
    // Failed ticks still count down by one each but add no wait, so two of them lead from 0 to -2.
    EXPECT_DOUBLE_EQ(dispenser->ticksTillNextPellet_, -2.0);

    // Once the blocker is gone, the overdue countdown lets the very next tick spawn.
    tree_.root_->ClearRecursive<MeatChunk>();
    dispenser->Tick(parameters_);
    EXPECT_EQ(dispenser->pelletCount_, 1u);
}

TEST_F(FeedDispenserTest, AddPelletsImmediatelyMakesEveryAttemptAndRestartsTheCountdown)
{
    // A disc of radius 1 has room for one pellet only: every later attempt collides with it.
    auto const dispenser = MakeDispenser(1.0, 1.0);
    // A value other than zero makes the restart visible at the end.
    dispenser->ticksTillNextPellet_ = 4.0;
    dispenser->AddPelletsImmediately(5);
    // Two spots in this disc are at most 2 apart, while two pellets of radius 2.5 need 5. The
    // budget of 9 would have allowed more.
    EXPECT_EQ(dispenser->pelletCount_, 1u);
    EXPECT_EQ(Pellets().size(), 1u);
    // The successful spawn adds a wait of its own, so the countdown must be reset after the
    // attempts.
    EXPECT_DOUBLE_EQ(dispenser->ticksTillNextPellet_, 0.0);
}
