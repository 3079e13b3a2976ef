/*
 * Makes a filter mouth heritable, leaving the mutations, cost and JSON entirely to the effector
 * base.
 */
#include "genetics/genes/GeneEffectorFilterMouth.h"

#include "world/organs/EffectorFilterMouth.h"

// Zero outputs make the network's width 0, so the cost is (0 + 1) x 0 x 5e-8 = 0.
GeneEffectorFilterMouth::GeneEffectorFilterMouth(unsigned /*hiddenLayers*/, unsigned inputCount)
    : GeneEffectorBase(0, inputCount, 0)
{
}

GeneEffectorFilterMouth::GeneEffectorFilterMouth(std::shared_ptr<NeuralNetwork> const& network,
                                                 std::shared_ptr<NeuralNetworkConnector> const& inputConnections,
                                                 double dominance)
    : GeneEffectorBase(network, inputConnections, dominance)
{
}

std::shared_ptr<Gene> GeneEffectorFilterMouth::Generate(unsigned brainWidth)
{
    // The 0 only fills the layer parameter, which the constructor ignores.
    return std::make_shared<GeneEffectorFilterMouth>(0, brainWidth);
}

std::string GeneEffectorFilterMouth::GetName() const
{
    return "GeneEffectorFilterMouth";
}

nlohmann::json GeneEffectorFilterMouth::Serialise() const
{
    return SerialiseCommon();
}

void GeneEffectorFilterMouth::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    // The organ receives the gene's current pointers; a later mutation of the gene replaces its
    // own and leaves the organ's alone.
    AddToPhenotype(std::make_shared<EffectorFilterMouth>(network_, inputConnections_, swimmer), phenotype);
}

std::shared_ptr<Gene> GeneEffectorFilterMouth::Copy() const
{
    return std::make_shared<GeneEffectorFilterMouth>(network_, inputConnections_, dominance_);
}
