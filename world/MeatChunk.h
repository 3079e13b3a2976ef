#pragma once

#include "world/Entity.h"

#include <string_view>
#include <vector>

// What a dead swimmer leaves behind: energy that drifts off, shrinks as it rots and vanishes when nearly spent.
class MeatChunk : public Entity
{
public:
    // A chunk holding energy, placed at transform and drifting along its heading at velocity.
    MeatChunk(double const& energy, Transform const& transform, double const& velocity);

    // The chunk's radius for an energy, clamped into 0.5 to 3.5.
    static double GetMeatChunkRadius(double const& energy);

    std::string_view GetName() const override;
    std::string_view GetDescription() const override;

protected:
    // Loses a five-hundredth of its energy, shrinks to match and ends once below a millijoule.
    void TickImpl(EntityContainerInterface& container, UniverseParameters const& parameters) override;
    void DrawImpl(QPainter& painter) override;
    std::vector<Property> CollectProperties() const override;
};
