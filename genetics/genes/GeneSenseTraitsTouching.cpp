/*
 * Builds, copies and expresses a trait sense gene whose offset places the point it senses at.
 * Generate draws a shape and an offset and goes through the first constructor, while Copy uses the
 * second and so keeps the network, connector, transform and dominance. ExpressGene passes the
 * offset on to the organ.
 */
#include "genetics/genes/GeneSenseTraitsTouching.h"

#include "foundation/Random.h"
#include "world/organs/SenseTraitsTouching.h"

#include <numbers>

GeneSenseTraitsTouching::GeneSenseTraitsTouching(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers,
                                                 unsigned outputCount, Transform const& transform)
    : GeneSenseTraitsBase(std::move(normalisers), hiddenLayers, outputCount, transform)
{
}

GeneSenseTraitsTouching::GeneSenseTraitsTouching(std::vector<TraitNormaliser>&& normalisers,
                                                 std::shared_ptr<NeuralNetwork> const& network,
                                                 std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                                 Transform const& transform, double dominance)
    : GeneSenseTraitsBase(std::move(normalisers), network, outputConnections, transform, dominance)
{
}

std::shared_ptr<Gene> GeneSenseTraitsTouching::Generate(unsigned brainWidth)
{
    auto [normalisers, hiddenLayers] = DrawRandomShape();
    // Shape, offset and rotation are drawn in separate statements, which fixes the order in which
    // they use up the random engine.
    double const y = Random::Number(0.0, 20.0);
    // The spread has no bounds, so angles beyond half a turn either way do occur and are stored
    // unwrapped.
    double const rotation = Random::Gaussian(0.0, std::numbers::pi);
    return std::make_shared<GeneSenseTraitsTouching>(std::move(normalisers), hiddenLayers, brainWidth,
                                                     Transform{0.0, y, rotation});
}

std::string GeneSenseTraitsTouching::GetName() const
{
    return "GeneSenseTraitsTouching";
}

nlohmann::json GeneSenseTraitsTouching::Serialise() const
{
    nlohmann::json serialised = SerialiseCommonMembers();
    // Added on top of the common members, which leave the transform out.
    serialised[KEY_TRANSFORM] = Transform::Serialise(transform_);
    return serialised;
}

void GeneSenseTraitsTouching::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    // The organ takes over this copy, since a const gene must keep its list for later expressions
    // and copies.
    std::vector<TraitNormaliser> normalisers = normalisers_;
    AddToPhenotype(std::make_shared<SenseTraitsTouching>(network_, outputConnections_, swimmer, transform_,
                                                         std::move(normalisers)),
                   phenotype);
}

std::shared_ptr<Gene> GeneSenseTraitsTouching::Copy() const
{
    // A copy to move from; the network and connector are passed on as shared pointers.
    std::vector<TraitNormaliser> normalisers = normalisers_;
    return std::make_shared<GeneSenseTraitsTouching>(std::move(normalisers), network_, outputConnections_, transform_,
                                                     dominance_);
}
