#pragma once

#include "foundation/Geometry.h"
#include "world/organs/SenseTraitsBase.h"

// Detects every entity whose centre lies strictly inside a circle placed ahead of the owner by the offset.
class SenseTraitsInArea : public SenseTraitsBase
{
public:
    SenseTraitsInArea(std::shared_ptr<NeuralNetwork> const& network,
                      std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                      double radius, Transform const& offset, std::vector<TraitNormaliser>&& normalisers);

    std::string_view GetName() const override { return "TraitsInArea"; }
    std::string GetDescription() const override;
    // Outlines the sensed circle.
    void Draw(QPainter& painter) const override;
    void FilterEntities(EntityContainerInterface const& container,
                        std::function<void(Entity const&)> const& callback) const override;

    // The sensed circle at the owner's current position and heading.
    Circle GetArea() const;

private:
    double radius_;
};
