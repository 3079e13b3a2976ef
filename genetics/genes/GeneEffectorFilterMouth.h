#pragma once

#include "genetics/genes/GeneEffectorBase.h"

// Gives its swimmer a filter mouth, whose network has no outputs.
class GeneEffectorFilterMouth : public GeneEffectorBase
{
public:
    // A fresh gene reading inputCount brain outputs; the network always starts without layers, whatever
    // hiddenLayers says.
    GeneEffectorFilterMouth(unsigned hiddenLayers, unsigned inputCount);
    // A gene sharing the given objects.
    GeneEffectorFilterMouth(std::shared_ptr<NeuralNetwork> const& network,
                            std::shared_ptr<NeuralNetworkConnector> const& inputConnections, double dominance);

    // A random gene reading brainWidth brain outputs.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    // "GeneEffectorFilterMouth".
    std::string GetName() const override;
    // "Inputs", "Network", "dominance".
    nlohmann::json Serialise() const override;
    // Appends an EffectorFilterMouth for the swimmer and adds the gene's cost (0).
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    using Gene::Copy;
    // An unmutated copy sharing the network and connector.
    std::shared_ptr<Gene> Copy() const override;
};
