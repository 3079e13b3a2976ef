#pragma once

#include "genetics/genes/GeneSenseTraitsBase.h"

#include <memory>
#include <string>
#include <vector>

// The gene of a sense that reads its own swimmer's traits. Its offset is zero in every instance, and since the
// transform nudge scales with the value it stays zero through mutation.
class GeneSenseTraitsSelf : public GeneSenseTraitsBase
{
public:
    // A fresh gene: the base's draws with a zero offset.
    GeneSenseTraitsSelf(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers, unsigned outputCount);
    // Shares the network and the connector.
    GeneSenseTraitsSelf(std::vector<TraitNormaliser>&& normalisers, std::shared_ptr<NeuralNetwork> const& network,
                        std::shared_ptr<NeuralNetworkConnector> const& outputConnections, double dominance);

    // A random gene of 1 to 4 normalisers.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    std::string GetName() const override;
    // The common trait sense members; no transform.
    nlohmann::json Serialise() const override;
    // Adds a SenseTraitsSelf sharing this gene's network and connector, and its cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    std::shared_ptr<Gene> Copy() const override;
    using Gene::Copy;
};
