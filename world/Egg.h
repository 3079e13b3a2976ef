#pragma once

#include "world/Entity.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class Genome;
class Swimmer;

// What a swimmer lays: it drifts off with the mother's speed, counts down, then hatches into a swimmer whose
// genome recombines and mutates its two genomes. It keeps its mother alive until the hatchling takes her over.
class Egg : public Entity
{
public:
    static constexpr double RADIUS = 7.0;

    // An egg at the transform moving at the mother's current speed; mother must be set.
    Egg(std::shared_ptr<Swimmer>&& mother, double energy, Transform const& transform, std::shared_ptr<Genome> genomeA,
        std::shared_ptr<Genome> genomeB, unsigned delay);

    // "Egg".
    std::string_view GetName() const override;
    // The fixed HTML text describing an egg.
    std::string_view GetDescription() const override;

    std::shared_ptr<Swimmer> mother_;
    std::shared_ptr<Genome> genomeA_;
    std::shared_ptr<Genome> genomeB_;
    std::uint32_t hatchDelay_;

protected:
    // Counts down; once at 0, hatches (or fails for incompatible genomes) and terminates.
    void TickImpl(EntityContainerInterface& container, UniverseParameters const& parameters) override;
    // A flat ellipse around the egg's position.
    void DrawImpl(QPainter& painter) override;
    // The "Delay" row.
    std::vector<Property> CollectProperties() const override;
};
