/*
 * Fits the shared effector gene to a tail organ: the base does the construction, serialisation and
 * phenotype bookkeeping, while the output count, the name and the organ type are settled here.
 */
#include "genetics/genes/GeneEffectorTail.h"

#include "foundation/Random.h"
#include "world/organs/EffectorTail.h"

// The 3 sets the number of outputs of a fresh network; the sharing constructor below takes the
// network as given and does not check its width.
GeneEffectorTail::GeneEffectorTail(unsigned hiddenLayers, unsigned inputCount)
    : GeneEffectorBase(hiddenLayers, inputCount, 3)
{
}

GeneEffectorTail::GeneEffectorTail(std::shared_ptr<NeuralNetwork> const& network,
                                   std::shared_ptr<NeuralNetworkConnector> const& inputConnections, double dominance)
    : GeneEffectorBase(network, inputConnections, dominance)
{
}

std::shared_ptr<Gene> GeneEffectorTail::Generate(unsigned brainWidth)
{
    unsigned const hiddenLayers = Random::Number<unsigned int>(0, 2);
    return std::make_shared<GeneEffectorTail>(hiddenLayers, brainWidth);
}

std::string GeneEffectorTail::GetName() const
{
    return "GeneEffectorTail";
}

nlohmann::json GeneEffectorTail::Serialise() const
{
    return SerialiseCommon();
}

void GeneEffectorTail::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    AddToPhenotype(std::make_shared<EffectorTail>(network_, inputConnections_, swimmer), phenotype);
}

std::shared_ptr<Gene> GeneEffectorTail::Copy() const
{
    // Going through the sharing constructor hands on the same network and connector objects.
    return std::make_shared<GeneEffectorTail>(network_, inputConnections_, dominance_);
}
