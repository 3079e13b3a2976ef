#pragma once

#include "genetics/genes/GeneSenseTraitsBase.h"

#include <memory>
#include <string>
#include <vector>

// The gene of a sense that sums traits of the entities, other than its swimmer, covering a point placed by the
// offset.
class GeneSenseTraitsTouching : public GeneSenseTraitsBase
{
public:
    // A fresh gene: the base's draws.
    GeneSenseTraitsTouching(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers, unsigned outputCount,
                            Transform const& transform);
    // Shares the network and the connector.
    GeneSenseTraitsTouching(std::vector<TraitNormaliser>&& normalisers, std::shared_ptr<NeuralNetwork> const& network,
                            std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                            Transform const& transform, double dominance);

    // A random gene: 1 to 4 normalisers, the point 0 to 20 from the owner's centre at a normally spread angle.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    std::string GetName() const override;
    // The common trait sense members and the transform.
    nlohmann::json Serialise() const override;
    // Adds a SenseTraitsTouching sharing this gene's network and connector, and its cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    std::shared_ptr<Gene> Copy() const override;
    using Gene::Copy;
};
