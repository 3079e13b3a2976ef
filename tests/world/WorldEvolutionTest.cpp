#include "world/Universe.h"

#include "foundation/Random.h"
#include "world/Egg.h"
#include "world/FoodPellet.h"
#include "world/MeatChunk.h"
#include "world/Spike.h"
#include "world/Swimmer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

// World-level guards: the whole model ticking together, seeded from the random source.

namespace
{
Rect const WORLD{-500.0, -500.0, 500.0, 500.0};

// Every entity the tree visits, one line each, with every double written exactly.
std::string Snapshot(Universe const& universe)
{
    std::string text = fmt::format("tick {}\n", universe.tickCount_);
    universe.quadTree_.ForEach(
        [&](std::shared_ptr<Entity> const& entity)
        {
            fmt::format_to(std::back_inserter(text), "{} {:a} {:a} {:a} {:a} {:a} {:a} {}", entity->GetName(),
                           entity->transform_.x, entity->transform_.y, entity->transform_.rotation, entity->energy_,
                           entity->velocity_, entity->radius_, entity->age_);
            if (auto const* swimmer = dynamic_cast<Swimmer const*>(entity.get()))
            {
                fmt::format_to(std::back_inserter(text), " {:a} {} {}", swimmer->health_, swimmer->generation_,
                               swimmer->eggsLaid_);
            }
            text += '\n';
        });
    return text;
}

// Runs work in a child process and answers what it returned. Each child starts from this process's exact state,
// the random source's distribution objects included, which reseeding the engine alone would not restore.
std::string InChild(std::function<std::string()> const& work)
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    std::fflush(nullptr);
    pid_t const child = fork();
    if (child == 0)
    {
        close(fds[0]);
        std::string const result = work();
        for (size_t written = 0; written < result.size();)
        {
            ssize_t const n = write(fds[1], result.data() + written, result.size() - written);
            if (n <= 0)
            {
                _exit(2);
            }
            written += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    {
        result.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return result;
}

std::string SnapshotAfter(uint32_t seed, unsigned ticks)
{
    Random::entropy_.seed(seed);
    Universe universe(WORLD);
    for (unsigned tick = 0; tick < ticks; ++tick)
    {
        universe.Tick();
    }
    return Snapshot(universe);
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
    std::string const first = InChild([] { return SnapshotAfter(31337, 2000); });
    std::string const second = InChild([] { return SnapshotAfter(31337, 2000); });
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the two runs part ways";
}

// A checksum of the world after a fixed run from a fixed seed. Work meant only to make the model faster must leave it
// unchanged; change the pinned figures only with the reason in the commit message.
TEST(WorldEvolution, PinnedChecksumAfterAFixedRun)
{
    Random::entropy_.seed(4242);
    Universe universe(WORLD);
    for (int tick = 0; tick < 1000; ++tick)
    {
        universe.Tick();
    }
    Census const census = TakeCensus(universe);
    std::string const figures = fmt::format(
        "swimmers {} eggs {} pellets {} meat {} spikes {} energy {:.17g} x {:.17g} y {:.17g}", census.swimmers,
        census.eggs, census.pellets, census.meat, census.spikes, census.energy, census.sumX, census.sumY);
    EXPECT_EQ(figures, "swimmers 0 eggs 0 pellets 3385 meat 0 spikes 75 energy 101.55000000000308 x "
                       "41275.623722576871 y 37351.653332961789");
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
