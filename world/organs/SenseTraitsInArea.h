#pragma once

#include "foundation/Geometry.h"
#include "world/organs/SenseTraitsBase.h"

// Detects every entity whose centre lies strictly inside a circle placed ahead of the owner by the offset.
class SenseTraitsInArea : public SenseTraitsBase
{
public:
    // Senses a circle of the given radius placed by the offset.
    SenseTraitsInArea(std::shared_ptr<NeuralNetwork> const& network,
                      std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                      double radius, Transform const& offset, std::vector<TraitNormaliser>&& normalisers);

    // The kind's short name.
    std::string_view GetName() const override { return "TraitsInArea"; }
    // HTML describing the kind and its settings, numbers with two decimals.
    std::string GetDescription() const override;
    // Outlines the sensed circle.
    void Draw(QPainter& painter) const override;
    // Calls back for every entity this kind detects.
    void FilterEntities(EntityContainerInterface const& container, DetectionCallback const& callback) const override;

    // The sensed circle at the owner's current position and heading.
    Circle GetArea() const;

private:
    double radius_;
};
