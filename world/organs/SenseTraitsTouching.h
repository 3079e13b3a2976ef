#pragma once

#include "foundation/Geometry.h"
#include "world/organs/SenseTraitsBase.h"

// Detects every entity, the owner aside, whose body covers a point placed by the offset.
class SenseTraitsTouching : public SenseTraitsBase
{
public:
    // Senses the point where the offset places it.
    SenseTraitsTouching(std::shared_ptr<NeuralNetwork> const& network,
                        std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                        Transform offset, std::vector<TraitNormaliser>&& normalisers);

    // The kind's short name.
    std::string_view GetName() const override { return "TraitsTouching"; }
    // HTML describing the kind and its settings, numbers with two decimals.
    std::string GetDescription() const override;
    // Marks the sensed point with a small red ring.
    void Draw(QPainter& painter) const override;
    // Calls back for every entity this kind detects.
    void FilterEntities(EntityContainerInterface const& container, DetectionCallback const& callback) const override;

    // The sensed point at the owner's current position and heading.
    Point GetPoint() const;
};
