/*
 * Makes a proboscis mouth heritable by adding one mutable value, its length, to the effector base.
 * The length travels from Generate or Copy through the constructors to the organ, and mutation
 * alters it in the gene alone.
 */
#include "genetics/genes/GeneEffectorProboscisMouth.h"

#include "foundation/Random.h"
#include "world/organs/EffectorProboscisMouth.h"

#include <algorithm>

GeneEffectorProboscisMouth::GeneEffectorProboscisMouth(unsigned inputCount, double length)
    : GeneEffectorBase(0, inputCount, 0), length_(length)
{
    // Both constructors must register the length mutation; without it here, a fresh gene's length
    // could never change.
    AddMutations();
}

GeneEffectorProboscisMouth::GeneEffectorProboscisMouth(std::shared_ptr<NeuralNetwork> const& network,
                                                       std::shared_ptr<NeuralNetworkConnector> const& inputConnections,
                                                       double dominance, double length)
    : GeneEffectorBase(network, inputConnections, dominance), length_(length)
{
    AddMutations();
}

std::shared_ptr<Gene> GeneEffectorProboscisMouth::Generate(unsigned brainWidth)
{
    // Centred on 15 with a spread of 5, and used as drawn.
    double const length = Random::Gaussian<double>(15.0, 5.0);
    return std::make_shared<GeneEffectorProboscisMouth>(brainWidth, length);
}

std::string GeneEffectorProboscisMouth::GetName() const
{
    return "GeneEffectorProboscisMouth";
}

nlohmann::json GeneEffectorProboscisMouth::Serialise() const
{
    nlohmann::json json = SerialiseCommon();
    json[KEY_LENGTH] = length_;
    return json;
}

void GeneEffectorProboscisMouth::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    AddToPhenotype(std::make_shared<EffectorProboscisMouth>(network_, inputConnections_, swimmer, length_), phenotype);
}

std::shared_ptr<Gene> GeneEffectorProboscisMouth::Copy() const
{
    return std::make_shared<GeneEffectorProboscisMouth>(network_, inputConnections_, dominance_, length_);
}

void GeneEffectorProboscisMouth::AddMutations()
{
    // The nudge is added before the floor applies: a length of 2 nudged by -3 would be -1 and
    // becomes 1.
    AddMutation(BASE_WEIGHT, [this]() { length_ = std::max(length_ + Random::Gaussian<double>(0.0, 3.0), 1.0); });
}
