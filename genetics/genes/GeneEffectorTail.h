#pragma once

#include "genetics/genes/GeneEffectorBase.h"

// Gives its swimmer a tail: a network of three outputs for acceleration and two turns.
class GeneEffectorTail : public GeneEffectorBase
{
public:
    // A fresh gene reading inputCount brain outputs through hiddenLayers pass-through layers.
    GeneEffectorTail(unsigned hiddenLayers, unsigned inputCount);
    // A gene sharing the given objects.
    GeneEffectorTail(std::shared_ptr<NeuralNetwork> const& network,
                     std::shared_ptr<NeuralNetworkConnector> const& inputConnections, double dominance);

    // A random gene with 0 to 2 hidden layers reading brainWidth brain outputs.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    // "GeneEffectorTail".
    std::string GetName() const override;
    // "Inputs", "Network", "dominance".
    nlohmann::json Serialise() const override;
    // Appends an EffectorTail for the swimmer and adds the gene's cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    using Gene::Copy;
    // An unmutated copy sharing the network and connector.
    std::shared_ptr<Gene> Copy() const override;
};
