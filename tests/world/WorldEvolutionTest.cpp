#include "world/Universe.h"

#include "support/CrowdedWorld.h"
#include "support/WorldSnapshot.h"

#include "foundation/Random.h"
#include "world/Egg.h"
#include "world/FoodPellet.h"
#include "world/MeatChunk.h"
#include "world/Spike.h"
#include "world/Swimmer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// World-level guards: the whole model ticking together, seeded from the random source.

namespace
{
Rect const WORLD{-500.0, -500.0, 500.0, 500.0};

std::string SnapshotAfter(uint32_t seed, unsigned ticks)
{
    Random::entropy_.seed(seed);
    Universe universe(WORLD);
    for (unsigned tick = 0; tick < ticks; ++tick)
    {
        universe.Tick();
    }
    return worldtest::Snapshot(universe);
}

struct Census
{
    unsigned swimmers = 0;
    unsigned eggs = 0;
    unsigned pellets = 0;
    unsigned meat = 0;
    unsigned spikes = 0;
    double energy = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    bool finite = true;
};

Census TakeCensus(Universe const& universe)
{
    Census census;
    universe.quadTree_.ForEach(
        [&](std::shared_ptr<Entity> const& entity)
        {
            Entity const* e = entity.get();
            census.swimmers += dynamic_cast<Swimmer const*>(e) != nullptr;
            census.eggs += dynamic_cast<Egg const*>(e) != nullptr;
            census.pellets += dynamic_cast<FoodPellet const*>(e) != nullptr;
            census.meat += dynamic_cast<MeatChunk const*>(e) != nullptr;
            census.spikes += dynamic_cast<Spike const*>(e) != nullptr;
            census.energy += e->energy_;
            census.sumX += e->transform_.x;
            census.sumY += e->transform_.y;
            census.finite = census.finite && std::isfinite(e->energy_) && std::isfinite(e->transform_.x) &&
                            std::isfinite(e->transform_.y) && std::isfinite(e->velocity_);
            if (auto const* swimmer = dynamic_cast<Swimmer const*>(e))
            {
                census.finite = census.finite && std::isfinite(swimmer->health_);
            }
        });
    return census;
}
} // namespace

TEST(WorldEvolution, SameSeedGivesTheSameWorldAfterTwoThousandTicks)
{
    std::string const first = worldtest::InChild([] { return SnapshotAfter(31337, 2000); });
    std::string const second = worldtest::InChild([] { return SnapshotAfter(31337, 2000); });
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the two runs part ways";
}

namespace
{
// The checksum figures of the world after a fixed run from a fixed seed.
std::string ChecksumAfterAFixedRun()
{
    Random::entropy_.seed(4242);
    Universe universe(WORLD);
    for (int tick = 0; tick < 1000; ++tick)
    {
        universe.Tick();
    }
    Census const census = TakeCensus(universe);
    return fmt::format("swimmers {} eggs {} pellets {} meat {} spikes {} energy {:.17g} x {:.17g} y {:.17g}",
                       census.swimmers, census.eggs, census.pellets, census.meat, census.spikes, census.energy,
                       census.sumX, census.sumY);
}
} // namespace

// A checksum of the world after a fixed run from a fixed seed. Work meant only to make the model faster must leave it
// unchanged; change the pinned figures only with the reason in the commit message. The run happens in a freshly
// started copy of this program (the death tests' "threadsafe" style), because the random source's distributions keep
// state across tests that reseeding does not clear. A failure shows the new figures under "Actual msg".
TEST(WorldEvolutionDeathTest, PinnedChecksumAfterAFixedRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "[%s]\n", ChecksumAfterAFixedRun().c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "\\[swimmers 50 eggs 2 pellets 2999 meat 70 spikes 75 energy 99.796567596771254 x 174289.96052687013 y "
        "34032.270036752692\\]");
}

namespace
{
// The entity and swimmer counts and an FNV-1a hash of the bits of every entity's position and energy, in the order
// the tree visits them.
std::string PositionAndEnergyChecksum(Universe const& universe)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto const mix = [&hash](double value)
    {
        std::uint64_t const bits = std::bit_cast<std::uint64_t>(value);
        for (int shift = 0; shift < 64; shift += 8)
        {
            hash = (hash ^ ((bits >> shift) & 0xffu)) * 1099511628211ull;
        }
    };
    unsigned entities = 0;
    unsigned swimmers = 0;
    universe.quadTree_.ForEach(
        [&](std::shared_ptr<Entity> const& entity)
        {
            ++entities;
            swimmers += dynamic_cast<Swimmer const*>(entity.get()) != nullptr;
            mix(entity->transform_.x);
            mix(entity->transform_.y);
            mix(entity->energy_);
        });
    return fmt::format("tick {} entities {} swimmers {} hash {:016x}", universe.tickCount_, entities, swimmers, hash);
}

// The checksums of a crowded world after each of the checkpoint ticks, in brackets.
std::string ChecksumsOfACrowdedRun(std::vector<unsigned> const& checkpoints)
{
    Random::entropy_.seed(9001);
    Universe universe(WORLD);
    worldtest::Crowd(universe, 300);
    std::string checksums;
    for (unsigned const checkpoint : checkpoints)
    {
        while (universe.tickCount_ < checkpoint)
        {
            universe.Tick();
        }
        checksums += fmt::format("[{}]", PositionAndEnergyChecksum(universe));
    }
    return checksums;
}

// The sanitised build runs the model many times slower, so it stops at the first checkpoint.
#ifdef __SANITIZE_ADDRESS__
std::vector<unsigned> const CROWDED_RUN_CHECKPOINTS{300};
#else
std::vector<unsigned> const CROWDED_RUN_CHECKPOINTS{300, 2000};
#endif
} // namespace

// A few hundred swimmers crowding the default world, run for 2,000 ticks: every entity's position and energy, bit for
// bit, must match the checksums pinned before the model was reworked for speed. Like the pinned checksum above, it
// runs in a freshly started copy of this program and shows new figures under "Actual msg".
TEST(WorldEvolutionDeathTest, PinnedChecksumOfACrowdedWorld)
{
    std::string const pinned[] = {
        "\\[tick 300 entities 2168 swimmers 547 hash 9e9df4a7ba3f07ec\\]",
        "\\[tick 2000 entities 2163 swimmers 341 hash 37235df4f1f3e44d\\]",
    };
    std::string expected;
    for (std::size_t i = 0; i < CROWDED_RUN_CHECKPOINTS.size(); ++i)
    {
        expected += pinned[i];
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "%s\n", ChecksumsOfACrowdedRun(CROWDED_RUN_CHECKPOINTS).c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), expected);
}

// Several thousand ticks of the default world: no fault (the sanitisers watch), every entity in its right leaf and
// every figure finite along the way.
TEST(WorldEvolution, SoakRunKeepsTheTreeValidAndTheFiguresFinite)
{
    Random::entropy_.seed(777);
    Universe universe(WORLD);
    for (int tick = 1; tick <= 5000; ++tick)
    {
        universe.Tick();
        if (tick % 250 == 0)
        {
            ASSERT_TRUE(universe.quadTree_.Validate()) << "after tick " << tick;
            ASSERT_TRUE(TakeCensus(universe).finite) << "after tick " << tick;
        }
    }
}
