/*
 * Builds worlds from a seeded random source and checks what seeding places in them, how a tick
 * advances them, and how tasks, dispenser picking and rendering behave. The tests read the
 * universe's fields directly and sometimes set its tick count to reach a distant tick without
 * running there. Tests that tick or reconfigure a world build their own, while the others share
 * one unticked world and must leave it as they found it. Comparisons of whole seeded worlds run in
 * child processes, because reseeding the engine does not reset the distributions.
 */
#include "world/Universe.h"

#include "support/WorldSnapshot.h"

#include "foundation/Random.h"
#include "genetics/GeneFactory.h"
#include "genetics/Genome.h"
#include "world/FoodPellet.h"
#include "world/Spike.h"
#include "world/Swimmer.h"

#include <QImage>
#include <QPainter>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// The seeded discs reach far beyond this rectangle: the eastern one spans x from 50 to 1950.
Rect const WORLD{-500.0, -500.0, 500.0, 500.0};

class UniverseTest : public testing::Test
{
protected:
    // Reseeding before each test makes the engine's sequence independent of which tests ran
    // earlier, though the distributions may still carry state over.
    void SetUp() override { Random::entropy_.seed(2024); }
};

// One seeded universe for the tests that only read a fresh world.
Universe& FreshUniverse()
{
    // Built on the first call and kept until the process ends. Later calls neither rebuild nor
    // reseed, so a change made by one test is visible to the next one that uses it.
    static Universe* universe = []
    {
        Random::entropy_.seed(2024);
        return new Universe(WORLD);
    }();
    return *universe;
}
} // namespace

TEST_F(UniverseTest, LunarCycleValues)
{
    Universe& universe = FreshUniverse();
    // The world is shared, and the seeding test expects its tick count to be 0, so the count is
    // put back at the end. The checks in between are non-fatal, so a failing case still reaches
    // that restore.
    uint64_t const saved = universe.tickCount_;
    struct Case
    {
        uint64_t tick;
        double value;
    };
    for (Case const c :
         {Case{0, 0.0}, Case{1, 0.023421}, Case{50, 0.730463}, Case{100, 0.011798}, Case{10000, -0.726431}})
    {
        universe.tickCount_ = c.tick;
        EXPECT_NEAR(universe.GetLunarCycle(), c.value, 1e-6) << c.tick;
    }
    universe.tickCount_ = saved;
}

// The value is taken before the count goes up: starting at 50, the tick stores the value for 50
// and leaves the count at 51.
TEST_F(UniverseTest, TickSetsTheLunarValueOfItsOwnNumberAndCountsItself)
{
    Universe universe(WORLD);
    universe.tickCount_ = 50;
    universe.Tick();
    EXPECT_NEAR(universe.parameters_.lunarCycle, 0.730463, 1e-6);
    EXPECT_EQ(universe.tickCount_, 51u);
}

TEST_F(UniverseTest, SeedingPlacesTwoDispensersWithTheirFirstFoodAndTunesTheTree)
{
    Universe& universe = FreshUniverse();
    ASSERT_EQ(universe.feedDispensers_.size(), 2u);
    struct Centre
    {
        double x;
        double y;
    };
    std::vector<Centre> const centres{{1000.0, 0.0}, {-1000.0, 0.0}};
    for (size_t i = 0; i < centres.size(); ++i)
    {
        FeedDispenser const& dispenser = *universe.feedDispensers_[i];
        EXPECT_DOUBLE_EQ(dispenser.x_, centres[i].x);
        EXPECT_DOUBLE_EQ(dispenser.y_, centres[i].y);
        EXPECT_DOUBLE_EQ(dispenser.radius_, 950.0);
        EXPECT_EQ(dispenser.maxPellets_, 8907u);
        // 1113 attempts, of which a few land on pellets already placed.
        EXPECT_LE(dispenser.pelletCount_, 1113u);
        EXPECT_GE(dispenser.pelletCount_, 1000u);
        // No wait is pending before the first tick, so each dispenser can spawn as soon as the
        // world starts ticking.
        EXPECT_DOUBLE_EQ(dispenser.ticksTillNextPellet_, 0.0);
    }

    auto const withinDisc = [](Entity const& entity, Centre const& centre)
    {
        double const dx = entity.transform_.x - centre.x;
        double const dy = entity.transform_.y - centre.y;
        // The relative slack of 1e-12 absorbs rounding for entities placed right at the rim.
        return dx * dx + dy * dy <= 950.0 * 950.0 * (1.0 + 1e-12);
    };
    std::vector<unsigned> pelletsPerDispenser(2, 0);
    std::vector<unsigned> swimmersPerDispenser(2, 0);
    unsigned spikes = 0;
    unsigned others = 0;
    universe.quadTree_.ForEach(
        [&](std::shared_ptr<Entity> const& entity)
        {
            if (dynamic_cast<Spike const*>(entity.get()))
            {
                ++spikes;
                EXPECT_TRUE(withinDisc(*entity, centres[0])) << "every spike lies around the first dispenser";
                EXPECT_GE(entity->transform_.rotation, 0.0);
                EXPECT_LE(entity->transform_.rotation, 2.0 * std::numbers::pi + 1e-12);
            }
            else if (auto const pellet = std::dynamic_pointer_cast<FoodPellet>(entity))
            {
                // Any dispenser other than the first counts as the second. A pellet tied to the
                // wrong one then fails the disc check below.
                size_t const which = pellet->dispenser_ == universe.feedDispensers_[0] ? 0 : 1;
                ++pelletsPerDispenser[which];
                EXPECT_TRUE(withinDisc(*pellet, centres[which]));
            }
            else if (auto const* swimmer = dynamic_cast<Swimmer const*>(entity.get()))
            {
                // The discs lie 100 units apart, so no swimmer is in both. One that is in neither
                // falls to index 1 and fails the next check.
                size_t const which = withinDisc(*swimmer, centres[0]) ? 0 : 1;
                EXPECT_TRUE(withinDisc(*swimmer, centres[which]));
                ++swimmersPerDispenser[which];
                EXPECT_DOUBLE_EQ(swimmer->energy_, 0.3);
                EXPECT_EQ(swimmer->mother_, nullptr);
                EXPECT_EQ(swimmer->generation_, 0u);
                // A fatal failure here leaves just the callback for this entity, which is enough
                // to keep the next line from dereferencing null.
                ASSERT_NE(swimmer->genome_, nullptr);
                EXPECT_EQ(swimmer->genome_->GetGeneCount(), 12u) << "the default genome";
            }
            else
            {
                ++others;
            }
        });
    EXPECT_EQ(swimmersPerDispenser, (std::vector<unsigned>{12, 12}));
    EXPECT_EQ(spikes, 75u);
    // The tree and the dispensers count pellets separately, so a pellet missing from either side
    // shows up here.
    EXPECT_EQ(pelletsPerDispenser[0], universe.feedDispensers_[0]->pelletCount_);
    EXPECT_EQ(pelletsPerDispenser[1], universe.feedDispensers_[1]->pelletCount_);
    EXPECT_EQ(others, 0u);

    EXPECT_EQ(universe.quadTree_.entityTargetPerQuad_, 25u);
    EXPECT_EQ(universe.quadTree_.entityLeeway_, 5u);
    EXPECT_EQ(universe.tickCount_, 0u);
    EXPECT_TRUE(universe.tasks_.empty());
    EXPECT_TRUE(universe.quadTree_.Validate());
}

// The same seed gives the same positions, rotations and genomes. Each world is built in a child process started
// from the same state, so that nothing kept by the random source's distributions tells them apart.
TEST_F(UniverseTest, SameSeedGivesTheSameWorld)
{
    auto const build = []
    {
        Random::entropy_.seed(9);
        return worldtest::Snapshot(Universe(WORLD));
    };
    std::string const first = worldtest::InChild(build);
    // Two empty results would compare equal, so the snapshot must first be shown to contain
    // something.
    EXPECT_NE(first.find("Swimmer"), std::string::npos);
    EXPECT_TRUE(first == worldtest::InChild(build));
}

// Seeding draws, in order: two values per pellet attempt (1113 attempts per dispenser), then per spike its angle,
// radius and rotation, then per swimmer its angle, radius, default genome and rotation. The spikes and swimmers must
// stand where that sequence puts them, and the engine must end where it does.
TEST_F(UniverseTest, SeedingFollowsItsOrderOfDraws)
{
    auto const line = [](std::string_view kind, Transform const& at, std::shared_ptr<Genome> const& genome)
    {
        // Hexadecimal floats keep every bit of the position and rotation, so the comparison is
        // exact and not subject to decimal rounding.
        return fmt::format("{} {:a} {:a} {:a} {:x}\n", kind, at.x, at.y, at.rotation,
                           std::hash<std::string>{}(Genome::Serialise(genome).dump()));
    };
    auto const sorted = [](std::vector<std::string> lines)
    {
        // The tree visits entities in its own order and the replay creates them in drawing order,
        // so both lists are sorted before comparing. The engine's next value is appended to reveal
        // a draw too many or too few, even where the positions agree.
        std::ranges::sort(lines);
        return fmt::format("{}next {}\n", fmt::join(lines, ""), Random::entropy_());
    };
    auto const seeded = [&]
    {
        Random::entropy_.seed(123);
        Universe const universe(WORLD);
        std::vector<std::string> lines;
        // Pellets are left out of the lines. Their draws still count, since a different number of
        // them would shift every spike and swimmer that follows.
        universe.quadTree_.ForEach(
            [&](std::shared_ptr<Entity> const& entity)
            {
                if (dynamic_cast<Spike const*>(entity.get()))
                {
                    lines.push_back(line("spike", entity->transform_, nullptr));
                }
                else if (auto const* swimmer = dynamic_cast<Swimmer const*>(entity.get()))
                {
                    lines.push_back(line("swimmer", swimmer->transform_, swimmer->genome_));
                }
            });
        return sorted(std::move(lines));
    };
    auto const replayed = [&]
    {
        Random::entropy_.seed(123);
        double const fullTurn = 2.0 * std::numbers::pi;
        auto const spot = [&](double centreX)
        {
            // Angle and radius are drawn in separate statements because the evaluation order of
            // function arguments is unspecified. The square root spreads points evenly over the
            // area: u = 0.25 gives a distance of 475, and that inner circle holds a quarter of the
            // disc.
            double const angle = Random::Number<double>(0.0, fullTurn);
            double const u = Random::Number<double>(0.0, 1.0);
            double const distance = 950.0 * std::sqrt(u);
            return Point{centreX + std::cos(angle) * distance, std::sin(angle) * distance};
        };
        // Attempts for both dispensers come before the first spike. The points are discarded, so
        // the centre passed in does not matter, just the two values each attempt consumes.
        for (int attempt = 0; attempt < 2 * 1113; ++attempt)
        {
            spot(0.0);
        }
        std::vector<std::string> lines;
        for (int spike = 0; spike < 75; ++spike)
        {
            Point const at = spot(1000.0);
            double const rotation = Random::Number<double>(0.0, fullTurn);
            lines.push_back(line("spike", Transform{at.x, at.y, rotation}, nullptr));
        }
        for (double const centreX : {1000.0, -1000.0})
        {
            for (int swimmer = 0; swimmer < 12; ++swimmer)
            {
                Point const at = spot(centreX);
                // The genome is drawn between the position and the rotation. Moving it would
                // change both the genome and the rotation, and everything drawn after them.
                std::shared_ptr<Genome> const genome = GeneFactory::Get().GenerateDefaultGenome(7);
                double const rotation = Random::Number<double>(0.0, fullTurn);
                lines.push_back(line("swimmer", Transform{at.x, at.y, rotation}, genome));
            }
        }
        return sorted(std::move(lines));
    };
    std::string const world = worldtest::InChild(seeded);
    EXPECT_NE(world.find("swimmer"), std::string::npos);
    EXPECT_TRUE(world == worldtest::InChild(replayed));
}

TEST_F(UniverseTest, TickRunsTheTreeAndTheDispensers)
{
    Universe universe(WORLD);
    universe.Tick();
    for (auto const& dispenser : universe.feedDispensers_)
    {
        // Each spawned once on its first tick: the wait for its fill, less the tick counted down.
        double const fill = static_cast<double>(dispenser->pelletCount_) / dispenser->maxPellets_;
        // The wait grows with the fill: an empty dispenser would have 10 * 0.1 - 1 = 0 ticks left,
        // a full one 10 * 0.9 - 1 = 8.
        EXPECT_DOUBLE_EQ(dispenser->ticksTillNextPellet_,
                         10.0 * (0.1 + 0.8 * fill * fill * (fill - 2.0) * (fill - 2.0)) - 1.0);
    }
    EXPECT_EQ(universe.tickCount_, 1u);
    EXPECT_TRUE(universe.quadTree_.Validate());
}

TEST_F(UniverseTest, TasksRunAfterEachTickWithItsNumberWhileTheirTokenIsHeld)
{
    Universe universe(WORLD);
    // Two ticks run before the task is added, so its first call must receive 2, which tells the
    // world's tick number apart from a count of the task's own calls.
    universe.Tick();
    universe.Tick();

    std::vector<unsigned long long> seen;
    size_t pelletsSeen = 0;
    auto token = universe.AddTask(
        [&](unsigned long long tick)
        {
            seen.push_back(tick);
            pelletsSeen = universe.feedDispensers_[0]->pelletCount_;
        });
    universe.Tick();
    universe.Tick();
    EXPECT_EQ(seen, (std::vector<unsigned long long>{2, 3}));
    EXPECT_EQ(pelletsSeen, universe.feedDispensers_[0]->pelletCount_) << "tasks see the world after the dispensers";

    token.reset();
    // Dropping the token does not remove the entry at once. The next tick finds it expired, skips
    // the call and erases it.
    EXPECT_EQ(universe.tasks_.size(), 1u);
    universe.Tick();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(universe.tasks_.empty());
}

TEST_F(UniverseTest, TaskThatDropsItsOwnTokenCompletesAndIsErasedNextTick)
{
    Universe universe(WORLD);
    // Declared ahead of the task so that the callback can capture it by reference and release it
    // from inside its own call.
    std::shared_ptr<int> token;
    int calls = 0;
    bool completed = false;
    token = universe.AddTask(
        [&](unsigned long long)
        {
            ++calls;
            token.reset();
            // Writing through a capture after the reset checks that the running callback outlives
            // its token.
            completed = true;
        });
    universe.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(universe.tasks_.size(), 1u);
    universe.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(universe.tasks_.empty());
}

TEST_F(UniverseTest, TwoLiveTasksRunOncePerTickInKeyOrder)
{
    Universe universe(WORLD);
    std::vector<int> order;
    auto const first = universe.AddTask([&](unsigned long long) { order.push_back(1); });
    auto const second = universe.AddTask([&](unsigned long long) { order.push_back(2); });
    // Tasks run in the ownership order of their tokens, not in order of addition. That order can
    // differ between runs, so the expected sequence is worked out here: if the second token sorts
    // lower, the result is 2, 1, 2, 1.
    bool const firstKeyIsLower = std::owner_less<std::shared_ptr<int>>()(first, second);
    universe.Tick();
    universe.Tick();
    std::vector<int> const once = firstKeyIsLower ? std::vector<int>{1, 2} : std::vector<int>{2, 1};
    EXPECT_EQ(order, (std::vector<int>{once[0], once[1], once[0], once[1]}));
}

// Tick numbers beyond what a double holds exactly still reach the tasks unchanged.
TEST_F(UniverseTest, TasksReceiveTheExactTickCount)
{
    Universe universe(WORLD);
    // This is 9007199254740993, which a double would round to 9007199254740992, so a detour
    // through floating point would lose the last unit.
    universe.tickCount_ = (1ull << 53) + 1;
    unsigned long long seen = 0;
    auto const token = universe.AddTask([&](unsigned long long tick) { seen = tick; });
    universe.Tick();
    EXPECT_EQ(seen, (1ull << 53) + 1);
}

TEST_F(UniverseTest, SetEntityTargetPerQuadClampsThroughTheTree)
{
    Universe universe(WORLD);
    // A target of 0 is raised to 1, and the leeway of 3 drops to 0 with it. The later pair, 40 and
    // 10, passes through unchanged.
    universe.SetEntityTargetPerQuad(0, 3);
    EXPECT_EQ(universe.quadTree_.entityTargetPerQuad_, 1u);
    EXPECT_EQ(universe.quadTree_.entityLeeway_, 0u);
    universe.SetEntityTargetPerQuad(40, 10);
    EXPECT_EQ(universe.quadTree_.entityTargetPerQuad_, 40u);
    EXPECT_EQ(universe.quadTree_.entityLeeway_, 10u);
}

TEST_F(UniverseTest, PickFeedDispenserFindsTheDiscUnderAPointAndCanRemoveIt)
{
    Universe universe(WORLD);
    // Both are copied before the removal, after which index 0 refers to the western dispenser.
    auto const east = universe.feedDispensers_[0];
    auto const west = universe.feedDispensers_[1];
    EXPECT_EQ(universe.PickFeedDispenser(Point{1000.0, 950.0}, false), east) << "the rim belongs to the disc";
    // The origin is 1000 from either centre, 50 beyond each rim, so nothing is found.
    EXPECT_EQ(universe.PickFeedDispenser(Point{0.0, 0.0}, false), nullptr);
    EXPECT_EQ(universe.feedDispensers_.size(), 2u);

    EXPECT_EQ(universe.PickFeedDispenser(Point{1500.0, 10.0}, true), east);
    ASSERT_EQ(universe.feedDispensers_.size(), 1u);
    EXPECT_EQ(universe.feedDispensers_[0], west);
}

TEST_F(UniverseTest, RenderDrawsTheDispensersBeneathTheTree)
{
    Universe& universe = FreshUniverse();
    // At 40 units per pixel, 100 pixels cover exactly the 4000 units of the region rendered below.
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before any pixel of the image is read.
        QPainter painter(&image);
        // 1 pixel per 40 world units, the world's origin at the image's centre.
        painter.translate(50.0, 50.0);
        painter.scale(1.0 / 40.0, 1.0 / 40.0);
        universe.Render(painter, Rect{-2000.0, -2000.0, 2000.0, 2000.0});
    }
    // Inside the eastern disc, but away from its pellets and the quads' outlines the colour is the dispenser's.
    QColor const inside = image.pixelColor(72, 58);
    // Pixel (72, 58) maps to about (880, 320), some 342 units from the eastern centre. Bare white
    // has equal green and red, so it would fail this check.
    EXPECT_GT(inside.green(), inside.red());
    EXPECT_GT(inside.green(), 150);
    // Far outside both discs and the tree nothing is painted.
    EXPECT_EQ(image.pixelColor(50, 2), QColor(Qt::white));
}
