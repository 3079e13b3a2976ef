/*
 * Ties the shared sense gene to the lunar cycle organ, with the input count fixed at one. It adds
 * no state or mutations, so copying and serialising need only what the base holds.
 */
#include "genetics/genes/GeneSenseLunarCycle.h"

#include "foundation/Random.h"
#include "world/organs/SenseLunarCycle.h"

#include <cassert>

GeneSenseLunarCycle::GeneSenseLunarCycle(unsigned hiddenLayers, unsigned outputCount)
    : GeneSenseBase(hiddenLayers, 1, outputCount)
{
}

GeneSenseLunarCycle::GeneSenseLunarCycle(std::shared_ptr<NeuralNetwork> const& network,
                                         std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                         double dominance)
    : GeneSenseBase(network, outputConnections, dominance)
{
}

std::shared_ptr<Gene> GeneSenseLunarCycle::Generate(unsigned brainWidth)
{
    // Drawn before the constructor runs, so the layer count precedes the dominance and the
    // connector's links in the random sequence.
    unsigned const hiddenLayers = Random::Number<unsigned>(0, 2);
    return std::make_shared<GeneSenseLunarCycle>(hiddenLayers, brainWidth);
}

std::string GeneSenseLunarCycle::GetName() const
{
    return "GeneSenseLunarCycle";
}

nlohmann::json GeneSenseLunarCycle::Serialise() const
{
    return SerialiseCommon();
}

void GeneSenseLunarCycle::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    // The 1 here, in the fresh constructor and in Validate is the same input count; change all
    // three together.
    assert(ValidateInputs(1));
    AddToPhenotype(std::make_shared<SenseLunarCycle>(network_, outputConnections_, swimmer), phenotype);
}

std::shared_ptr<Gene> GeneSenseLunarCycle::Copy() const
{
    return std::make_shared<GeneSenseLunarCycle>(network_, outputConnections_, dominance_);
}

bool GeneSenseLunarCycle::Validate() const
{
    return ValidateInputs(1);
}
