#pragma once

#include "genetics/genes/GeneSenseBase.h"

#include <memory>
#include <string>

// Gives its swimmer a sense of the universe-wide lunar cycle: one input, no parameters of its own, only the four
// common mutations.
class GeneSenseLunarCycle : public GeneSenseBase
{
public:
    // A fresh gene feeding outputCount brain inputs through hiddenLayers pass-through layers of width 1.
    GeneSenseLunarCycle(unsigned hiddenLayers, unsigned outputCount);
    // A gene sharing the given objects.
    GeneSenseLunarCycle(std::shared_ptr<NeuralNetwork> const& network,
                        std::shared_ptr<NeuralNetworkConnector> const& outputConnections, double dominance);

    // A random gene feeding brainWidth brain inputs, with 0 to 2 hidden layers.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    // "GeneSenseLunarCycle".
    std::string GetName() const override;
    // "Network", "Outputs", "dominance".
    nlohmann::json Serialise() const override;
    // Appends a SenseLunarCycle for the swimmer and adds the gene's cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    using Gene::Copy;
    // An unmutated copy sharing the network and connector.
    std::shared_ptr<Gene> Copy() const override;

    // True while the network and the connector carry exactly the one input.
    bool Validate() const;
};
