#pragma once

#include "genetics/genes/GeneEffectorBase.h"

// Gives its swimmer a proboscis of a heritable length; the network has no outputs.
class GeneEffectorProboscisMouth : public GeneEffectorBase
{
public:
    static inline const std::string KEY_LENGTH = "Length";

    // A fresh gene reading inputCount brain outputs; any length is taken, the floor of 1 only comes with mutation.
    GeneEffectorProboscisMouth(unsigned inputCount, double length);
    // A gene sharing the given objects.
    GeneEffectorProboscisMouth(std::shared_ptr<NeuralNetwork> const& network,
                               std::shared_ptr<NeuralNetworkConnector> const& inputConnections, double dominance,
                               double length);

    // A random gene reading brainWidth brain outputs, its length drawn around 15.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    // "GeneEffectorProboscisMouth".
    std::string GetName() const override;
    // "Inputs", "Length", "Network", "dominance".
    nlohmann::json Serialise() const override;
    // Appends an EffectorProboscisMouth of the gene's length for the swimmer and adds the gene's cost (0).
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    using Gene::Copy;
    // An unmutated copy sharing the network and connector.
    std::shared_ptr<Gene> Copy() const override;

    // The proboscis length handed to the organ.
    double GetLength() const { return length_; }

private:
    // Registers the length mutation after the common ones.
    void AddMutations();

    double length_;
};
