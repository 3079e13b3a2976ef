#pragma once

#include "foundation/Geometry.h"
#include "world/FeedDispenser.h"
#include "world/QuadTree.h"
#include "world/UniverseParameters.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;

// The simulated world: the quad tree of every entity, the feed dispensers, the world parameters, the tick count and
// the tasks that run after every tick.
class Universe
{
public:
    // A task run after every tick with the number of that tick, counted from 0.
    using Task = std::function<void(unsigned long long)>;

    // A populated world whose tree starts over rect, which must be square.
    explicit Universe(Rect rect);

    // Advances the world by one tick, then runs every task whose token is still held.
    void Tick();
    // Registers a task; it runs after every tick for as long as somebody holds the returned token.
    std::shared_ptr<int> AddTask(Task&& task);
    // Draws the dispensers, then the quads and entities that meet view.
    void Render(QPainter& painter, Rect const& view) const;
    // Sets the tree's entities per leaf and leeway (clamped by the tree) and rebalances at once.
    void SetEntityTargetPerQuad(uint64_t target, uint64_t leeway);
    // The lunar value at the current tick count.
    double GetLunarCycle() const;
    // The first dispenser whose disc contains point, or null; with remove it is also taken out of the world.
    std::shared_ptr<FeedDispenser> PickFeedDispenser(Point const& point, bool remove);

    QuadTree quadTree_;
    std::vector<std::shared_ptr<FeedDispenser>> feedDispensers_;
    UniverseParameters parameters_;
    uint64_t tickCount_ = 0;
    std::map<std::weak_ptr<int>, Task, std::owner_less<std::weak_ptr<int>>> tasks_;

private:
    void Populate();
    void SeedFood();
    void SeedSpikes();
    void SeedSwimmers();
    void RunTasks();
};
