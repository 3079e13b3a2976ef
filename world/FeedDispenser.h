#pragma once

#include "foundation/Geometry.h"

#include <cstdint>
#include <memory>

class QPainter;
class QuadTree;
struct UniverseParameters;

// Keeps a disc of the world stocked with food pellets, never on an occupied spot, slowing as its budget fills.
// Always created as a shared object: every pellet holds its dispenser.
class FeedDispenser : public std::enable_shared_from_this<FeedDispenser>
{
public:
    // The energy of every pellet a dispenser spawns.
    static constexpr double pelletEnergyContent_ = 0.03;
    // Failed spawn attempts in a row after which a tick gives up, so a disc with no free spot cannot hang it.
    static constexpr unsigned MAX_FAILED_ATTEMPTS_PER_TICK = 100;

    // A dispenser over the disc at (x, y) whose budget is (radius × π)² × density pellets, truncated.
    FeedDispenser(QuadTree& quadTree, double x, double y, double radius, double density);

    // Spawns while the countdown has run out and the budget allows, then counts down by the spawn rate.
    void Tick(UniverseParameters const& parameters);
    // One attempt to place a pellet at a random spot of the disc; true when one was placed, false on an occupied spot.
    bool SpawnPellet();
    // Makes count spawn attempts whatever their outcome and restarts the countdown from 0.
    void AddPelletsImmediately(unsigned count);
    // Releases one pellet's place in the budget.
    void PelletEaten();
    // Paints the disc.
    void Draw(QPainter& painter) const;

    // A spot drawn uniformly over the disc's area: the angle first, then the distance.
    Point RandomSpot() const;

    QuadTree& quadTree_;
    double x_;
    double y_;
    double radius_;
    uint32_t maxPellets_;
    double ticksTillNextPellet_ = 0.0;
    uint32_t pelletCount_ = 0;
};
