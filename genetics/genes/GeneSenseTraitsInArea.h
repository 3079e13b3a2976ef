#pragma once

#include "genetics/genes/GeneSenseTraitsBase.h"

#include <memory>
#include <string>
#include <vector>

// The gene of a sense that sums traits of the entities inside a circle placed by the offset.
// Invariant: the radius stays at least 0.1 through mutation.
class GeneSenseTraitsInArea : public GeneSenseTraitsBase
{
public:
    static inline const std::string KEY_RADIUS = "Radius";

    // A fresh gene: the base's draws, then the radius mutation.
    GeneSenseTraitsInArea(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers, unsigned outputCount,
                          Transform const& transform, double radius);
    // Shares the network and the connector.
    GeneSenseTraitsInArea(std::vector<TraitNormaliser>&& normalisers, std::shared_ptr<NeuralNetwork> const& network,
                          std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Transform const& transform,
                          double radius, double dominance);

    // A random gene: 1 to 4 normalisers, radius 5 to 30, the circle's centre at most the radius ahead of the owner
    // in a random direction.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    std::string GetName() const override;
    // The common trait sense members, the transform and "Radius".
    nlohmann::json Serialise() const override;
    // Adds a SenseTraitsInArea sharing this gene's network and connector, and its cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    std::shared_ptr<Gene> Copy() const override;
    using Gene::Copy;

    // The radius of the sensed circle.
    double GetRadius() const { return radius_; }

private:
    void AddMutations();

    double radius_;
};
