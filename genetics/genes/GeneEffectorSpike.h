#pragma once

#include "genetics/genes/GeneEffectorBase.h"

// Gives its swimmer a spike of a heritable direction and length; the network has no outputs.
class GeneEffectorSpike : public GeneEffectorBase
{
public:
    static inline const std::string KEY_BEARING = "Bearing";
    static inline const std::string KEY_LENGTH = "Length";

    // A fresh gene reading inputCount brain outputs; bearing is relative to the owner's heading.
    GeneEffectorSpike(unsigned inputCount, double bearing, double length);
    // A gene sharing the given objects.
    GeneEffectorSpike(std::shared_ptr<NeuralNetwork> const& network,
                      std::shared_ptr<NeuralNetworkConnector> const& inputConnections, double dominance, double bearing,
                      double length);

    // A random gene reading brainWidth brain outputs: a bearing from 0 to 2π, then a length from 3.5 to 15.5.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    // "GeneEffectorSpike".
    std::string GetName() const override;
    // "Bearing", "Inputs", "Length", "Network", "dominance".
    nlohmann::json Serialise() const override;
    // Appends an EffectorSpike of the gene's bearing and length for the swimmer and adds the gene's cost (0).
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    using Gene::Copy;
    // An unmutated copy sharing the network and connector.
    std::shared_ptr<Gene> Copy() const override;

    // The spike's direction relative to the owner's heading, in radians.
    double GetBearing() const { return bearing_; }
    // The spike's length beyond the body's edge.
    double GetLength() const { return length_; }

private:
    // Registers the bearing and the length mutations after the common ones.
    void AddMutations();

    double bearing_;
    double length_;
};
