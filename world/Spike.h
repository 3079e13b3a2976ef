#pragma once

#include "world/Entity.h"

#include <string_view>
#include <vector>

// A fixed hazard: every swimmer touching it loses health by the square of its own speed, every tick.
class Spike : public Entity
{
public:
    // A spike of radius 12 at transform, without energy or speed.
    explicit Spike(Transform const& transform);

    std::string_view GetName() const override;
    std::string_view GetDescription() const override;

protected:
    // Wounds every swimmer whose circle meets the spike's, never below 0 health.
    void TickImpl(EntityContainerInterface& container, UniverseParameters const& parameters) override;
    // Seventeen spokes, then a hub over their inner half.
    void DrawImpl(QPainter& painter) override;
    // The "Damage" row.
    std::vector<Property> CollectProperties() const override;
};
