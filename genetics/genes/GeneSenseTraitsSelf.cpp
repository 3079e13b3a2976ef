/*
 * Builds, copies and expresses a trait sense gene that has no placement of its own. Both
 * constructors hand the base a zero offset, so Generate and Copy pass no transform and Serialise
 * writes none. ExpressGene gives a new organ the network and connector that the gene keeps
 * holding.
 */
#include "genetics/genes/GeneSenseTraitsSelf.h"

#include "world/organs/SenseTraitsSelf.h"

namespace
{
constexpr Transform NO_OFFSET{0.0, 0.0, 0.0};
} // namespace

GeneSenseTraitsSelf::GeneSenseTraitsSelf(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers,
                                         unsigned outputCount)
    : GeneSenseTraitsBase(std::move(normalisers), hiddenLayers, outputCount, NO_OFFSET)
{
}

GeneSenseTraitsSelf::GeneSenseTraitsSelf(std::vector<TraitNormaliser>&& normalisers,
                                         std::shared_ptr<NeuralNetwork> const& network,
                                         std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                         double dominance)
    : GeneSenseTraitsBase(std::move(normalisers), network, outputConnections, NO_OFFSET, dominance)
{
}

std::shared_ptr<Gene> GeneSenseTraitsSelf::Generate(unsigned brainWidth)
{
    // The shape is drawn first; the constructor's own draws follow, so this order decides which
    // gene a seed gives.
    auto [normalisers, hiddenLayers] = DrawRandomShape();
    return std::make_shared<GeneSenseTraitsSelf>(std::move(normalisers), hiddenLayers, brainWidth);
}

std::string GeneSenseTraitsSelf::GetName() const
{
    return "GeneSenseTraitsSelf";
}

nlohmann::json GeneSenseTraitsSelf::Serialise() const
{
    return SerialiseCommonMembers();
}

void GeneSenseTraitsSelf::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    // Moving from a copy leaves the gene's own list intact for the next expression.
    std::vector<TraitNormaliser> normalisers = normalisers_;
    AddToPhenotype(std::make_shared<SenseTraitsSelf>(network_, outputConnections_, swimmer, std::move(normalisers)),
                   phenotype);
}

std::shared_ptr<Gene> GeneSenseTraitsSelf::Copy() const
{
    // Only this list is duplicated; the new gene holds the same network and connector.
    std::vector<TraitNormaliser> normalisers = normalisers_;
    return std::make_shared<GeneSenseTraitsSelf>(std::move(normalisers), network_, outputConnections_, dominance_);
}
