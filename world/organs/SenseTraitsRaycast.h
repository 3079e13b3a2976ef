#pragma once

#include "foundation/Geometry.h"
#include "world/organs/SenseTraitsBase.h"

// Detects the one entity on a ray whose centre is nearest the ray's start.
class SenseTraitsRaycast : public SenseTraitsBase
{
public:
    SenseTraitsRaycast(std::shared_ptr<NeuralNetwork> const& network,
                       std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                       std::vector<TraitNormaliser>&& normalisers, Transform const& offset, double distance,
                       double rotation);

    std::string_view GetName() const override { return "TraitsRaycast"; }
    std::string GetDescription() const override;
    // Draws the ray.
    void Draw(QPainter& painter) const override;
    void FilterEntities(EntityContainerInterface const& container,
                        std::function<void(Entity const&)> const& callback) const override;

    // The ray at the owner's current position and heading, turned by the ray's own rotation.
    Line GetLine() const;

private:
    double distance_;
    double rotation_;
};
