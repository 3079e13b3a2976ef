#pragma once

#include "foundation/Geometry.h"
#include "world/organs/SenseTraitsBase.h"

// Detects the one entity on a ray whose centre is nearest the ray's start.
class SenseTraitsRaycast : public SenseTraitsBase
{
public:
    // Senses along a ray of the given length, starting where the offset places it and turned by rotation.
    SenseTraitsRaycast(std::shared_ptr<NeuralNetwork> const& network,
                       std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                       std::vector<TraitNormaliser>&& normalisers, Transform const& offset, double distance,
                       double rotation);

    // The kind's short name.
    std::string_view GetName() const override { return "TraitsRaycast"; }
    // HTML describing the kind and its settings, numbers with two decimals.
    std::string GetDescription() const override;
    // Draws the ray.
    void Draw(QPainter& painter) const override;
    // Calls back for every entity this kind detects.
    void FilterEntities(EntityContainerInterface const& container, DetectionCallback const& callback) const override;

    // The ray at the owner's current position and heading, turned by the ray's own rotation.
    Line GetLine() const;

private:
    double distance_;
    double rotation_;
};
