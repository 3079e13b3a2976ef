#pragma once

#include "genetics/genes/GeneSenseTraitsBase.h"

#include <memory>
#include <string>
#include <vector>

// The gene of a sense that reads traits of the nearest entity on a ray. Neither the ray's length nor its angle is
// bounded: a negative length casts the ray backwards and the angle is never wrapped.
class GeneSenseTraitsRaycast : public GeneSenseTraitsBase
{
public:
    static inline const std::string KEY_DISTANCE = "Distance";
    static inline const std::string KEY_ROTATION = "Rotation";

    // A fresh gene: the base's draws, then the distance and rotation mutations.
    GeneSenseTraitsRaycast(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers, unsigned outputCount,
                           Transform const& transform, double const& distance, double const& rotation);
    // Shares the network and the connector.
    GeneSenseTraitsRaycast(std::vector<TraitNormaliser>&& normalisers, std::shared_ptr<NeuralNetwork> const& network,
                           std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Transform const& transform,
                           double const& distance, double const& rotation, double dominance);

    // A random gene: 1 to 4 normalisers, a ray of 1 to 50 at any angle, cast from the owner's centre.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    std::string GetName() const override;
    // The common trait sense members, the transform, "Distance" and "Rotation".
    nlohmann::json Serialise() const override;
    // Adds a SenseTraitsRaycast sharing this gene's network and connector, and its cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    std::shared_ptr<Gene> Copy() const override;
    using Gene::Copy;

    // The length of the ray.
    double GetDistance() const { return distance_; }
    // The ray's angle relative to the sense direction.
    double GetRotation() const { return rotation_; }

private:
    void AddMutations();

    double distance_;
    double rotation_;
};
