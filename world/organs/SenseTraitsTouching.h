#pragma once

#include "foundation/Geometry.h"
#include "world/organs/SenseTraitsBase.h"

// Detects every entity, the owner aside, whose body covers a point placed by the offset.
class SenseTraitsTouching : public SenseTraitsBase
{
public:
    SenseTraitsTouching(std::shared_ptr<NeuralNetwork> const& network,
                        std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                        Transform offset, std::vector<TraitNormaliser>&& normalisers);

    std::string_view GetName() const override { return "TraitsTouching"; }
    std::string GetDescription() const override;
    // Marks the sensed point with a small red ring.
    void Draw(QPainter& painter) const override;
    void FilterEntities(EntityContainerInterface const& container,
                        std::function<void(Entity const&)> const& callback) const override;

    // The sensed point at the owner's current position and heading.
    Point GetPoint() const;
};
