/*
 * Builds the starting world from random draws and advances it tick by tick. Food comes first,
 * because spikes and swimmers are placed at random spots of the dispensers. A tick sets the lunar
 * cycle, then runs the entities in the tree, the dispensers and the registered tasks, and raises
 * the tick count last.
 */
#include "world/Universe.h"

#include "foundation/Random.h"
#include "genetics/GeneFactory.h"
#include "world/Spike.h"
#include "world/Swimmer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// The field of spikes, all around the first dispenser: the second one stays a safer place.
constexpr int SPIKE_COUNT = 75;
// The first population, shared out evenly between the dispensers.
constexpr size_t SWIMMER_COUNT = 25;
// Equal to the laying threshold of a swimmer, which must be exceeded, so a first swimmer has to
// gain energy before its first egg.
constexpr double SWIMMER_ENERGY = 0.3;
constexpr unsigned BRAIN_WIDTH = 7;

// A rhythm of period 64π ticks whose amplitude swings between 0.5 and 1 over 1280π ticks.
double LunarCycleAt(uint64_t tick)
{
    double const t = static_cast<double>(tick);
    // At tick 50, for instance, the amplitude is about 0.73 and the fast sine almost 1, giving
    // about 0.73.
    return (0.75 - 0.25 * std::sin(t / 640.0)) * std::sin(0.03125 * t);
}
} // namespace

Universe::Universe(Rect rect) : quadTree_(rect)
{
    Populate();
}

// The order of the steps, and of the draws inside them, decides the world that a seed gives.
void Universe::Populate()
{
    SeedFood();
    SeedSpikes();
    // Set once pellets and spikes are in the tree, so the swimmers enter one already balanced for
    // this target.
    quadTree_.SetEntityTargetPerQuad(25, 5);
    SeedSwimmers();
}

void Universe::SeedFood()
{
    // The dispenser added first is the one SeedSpikes surrounds with spikes.
    feedDispensers_.push_back(std::make_shared<FeedDispenser>(quadTree_, 1000.0, 0.0, 950.0, 0.001));
    feedDispensers_.push_back(std::make_shared<FeedDispenser>(quadTree_, -1000.0, 0.0, 950.0, 0.001));
    for (auto const& dispenser : feedDispensers_)
    {
        // Starts with an eighth of the maximum, rounded down.
        dispenser->AddPelletsImmediately(dispenser->maxPellets_ >> 3);
    }
}

void Universe::SeedSpikes()
{
    // Relies on SeedFood having run, since front() on an empty list is undefined.
    FeedDispenser const& around = *feedDispensers_.front();
    for (int placed = 0; placed < SPIKE_COUNT; ++placed)
    {
        // Spot and rotation are drawn in separate statements, which fixes the sequence of random
        // numbers.
        Point const spot = around.RandomSpot();
        double const rotation = Random::Number<double>(0.0, 2.0 * std::numbers::pi);
        quadTree_.root_->RehomeRecursive(std::make_shared<Spike>(Transform{spot.x, spot.y, rotation}), false);
    }
}

void Universe::SeedSwimmers()
{
    for (auto const& dispenser : feedDispensers_)
    {
        // The division rounds down: two dispensers get 12 swimmers each, 24 in all. The lower
        // bound of 1 would still populate every dispenser if there were more than 25.
        for (size_t placed = 0; placed < std::max<size_t>(1, SWIMMER_COUNT / feedDispensers_.size()); ++placed)
        {
            Point const spot = dispenser->RandomSpot();
            std::shared_ptr<Genome> genome = GeneFactory::Get().GenerateDefaultGenome(BRAIN_WIDTH);
            double const rotation = Random::Number<double>(0.0, 2.0 * std::numbers::pi);
            quadTree_.root_->RehomeRecursive(
                std::make_shared<Swimmer>(SWIMMER_ENERGY, Transform{spot.x, spot.y, rotation}, std::move(genome)),
                false);
        }
    }
}

void Universe::Tick()
{
    // Written before anything moves, so the whole tick works with one value.
    parameters_.lunarCycle = LunarCycleAt(tickCount_);
    quadTree_.Tick(parameters_);
    for (auto const& dispenser : feedDispensers_)
    {
        dispenser->Tick(parameters_);
    }
    RunTasks();
    // Raised last, so tasks receive the number of the tick that just ran.
    ++tickCount_;
}

// A task may add further tasks while it runs, because inserting into a map leaves the current
// iterator valid.
void Universe::RunTasks()
{
    for (auto entry = tasks_.begin(); entry != tasks_.end();)
    {
        // Held for the whole call, so a task that drops its own token still completes.
        if (std::shared_ptr<int> const token = entry->first.lock())
        {
            entry->second(tickCount_);
            ++entry;
        }
        else
        {
            entry = tasks_.erase(entry);
        }
    }
}

// The token's number means nothing; only its ownership counts. A caller that discards it loses the
// task at the next pass. Keys are ordered by owner, so an expired token keeps its place in the
// map.
std::shared_ptr<int> Universe::AddTask(Task&& task)
{
    auto token = std::make_shared<int>(0);
    tasks_.emplace(token, std::move(task));
    return token;
}

void Universe::Render(QPainter& painter, Rect const& view) const
{
    for (auto const& dispenser : feedDispensers_)
    {
        dispenser->Draw(painter);
    }
    quadTree_.Draw(painter, view);
}

void Universe::SetEntityTargetPerQuad(uint64_t target, uint64_t leeway)
{
    quadTree_.SetEntityTargetPerQuad(target, leeway);
}

// Between ticks this is the value the next tick will use.
double Universe::GetLunarCycle() const
{
    return LunarCycleAt(tickCount_);
}

std::shared_ptr<FeedDispenser> Universe::PickFeedDispenser(Point const& point, bool remove)
{
    for (auto dispenser = feedDispensers_.begin(); dispenser != feedDispensers_.end(); ++dispenser)
    {
        double const dx = point.x - (*dispenser)->x_;
        double const dy = point.y - (*dispenser)->y_;
        if ((*dispenser)->radius_ * (*dispenser)->radius_ >= dx * dx + dy * dy)
        {
            // Copied before the erase, which destroys the list's own pointer and invalidates the
            // iterator; returning at once keeps the loop from using it again.
            std::shared_ptr<FeedDispenser> picked = *dispenser;
            if (remove)
            {
                feedDispensers_.erase(dispenser);
            }
            return picked;
        }
    }
    return nullptr;
}
