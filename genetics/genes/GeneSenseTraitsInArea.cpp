/*
 * Adds a radius to the common trait sense gene, giving the sense a circular area. Generation picks
 * the radius before the offset, since the radius limits how far the circle's centre may lie from
 * its owner. The base constructor registers the shared mutations and this class then appends one
 * for the radius, which changes independently of the offset. Expression passes on both values with
 * a duplicate of the normalisers.
 */
#include "genetics/genes/GeneSenseTraitsInArea.h"

#include "foundation/Random.h"
#include "world/organs/SenseTraitsInArea.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double RADIUS_NUDGE_FACTOR = 1.0 / 3.0;
constexpr double MIN_RADIUS = 0.1;
} // namespace

GeneSenseTraitsInArea::GeneSenseTraitsInArea(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers,
                                             unsigned outputCount, Transform const& transform, double radius)
    : GeneSenseTraitsBase(std::move(normalisers), hiddenLayers, outputCount, transform), radius_(radius)
{
    // Calls this class's own AddMutations, which hides the private one of the base; the base
    // constructor has already run its own.
    AddMutations();
}

GeneSenseTraitsInArea::GeneSenseTraitsInArea(std::vector<TraitNormaliser>&& normalisers,
                                             std::shared_ptr<NeuralNetwork> const& network,
                                             std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                             Transform const& transform, double radius, double dominance)
    : GeneSenseTraitsBase(std::move(normalisers), network, outputConnections, transform, dominance), radius_(radius)
{
    AddMutations();
}

void GeneSenseTraitsInArea::AddMutations()
{
    AddMutation(BASE_WEIGHT,
                [this]()
                {
                    // The spread grows with the radius: at 30 it is 10, at 3 it is 1. The absolute
                    // value keeps it from being negative if the gene was built with a negative
                    // radius.
                    double const step = Random::Gaussian(0.0, std::abs(radius_) * RADIUS_NUDGE_FACTOR);
                    double const radius = radius_ + step;
                    // A radius of 0.2 with a step of -0.15 would give 0.05 and is raised to 0.1.
                    // The constructors apply no such floor, so a smaller radius passed in stays
                    // until this mutation runs.
                    radius_ = radius > MIN_RADIUS ? radius : MIN_RADIUS;
                });
}

std::shared_ptr<Gene> GeneSenseTraitsInArea::Generate(unsigned brainWidth)
{
    auto [normalisers, hiddenLayers] = DrawRandomShape();
    double const radius = Random::Number(5.0, 30.0);
    // Bounded by the radius just drawn, so the owner starts inside the circle or on its edge: with
    // a radius of 12, the offset is at most 12.
    double const y = Random::Number(0.0, radius);
    double const rotation = Random::Number(0.0, 2.0 * std::numbers::pi);
    return std::make_shared<GeneSenseTraitsInArea>(std::move(normalisers), hiddenLayers, brainWidth,
                                                   Transform{0.0, y, rotation}, radius);
}

std::string GeneSenseTraitsInArea::GetName() const
{
    return "GeneSenseTraitsInArea";
}

nlohmann::json GeneSenseTraitsInArea::Serialise() const
{
    nlohmann::json serialised = SerialiseCommonMembers();
    serialised[KEY_TRANSFORM] = Transform::Serialise(transform_);
    serialised[KEY_RADIUS] = radius_;
    return serialised;
}

void GeneSenseTraitsInArea::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    // The duplicate is moved into the sense, so the gene keeps its normalisers and can be
    // expressed again.
    std::vector<TraitNormaliser> normalisers = normalisers_;
    AddToPhenotype(std::make_shared<SenseTraitsInArea>(network_, outputConnections_, swimmer, radius_, transform_,
                                                       std::move(normalisers)),
                   phenotype);
}

std::shared_ptr<Gene> GeneSenseTraitsInArea::Copy() const
{
    std::vector<TraitNormaliser> normalisers = normalisers_;
    return std::make_shared<GeneSenseTraitsInArea>(std::move(normalisers), network_, outputConnections_, transform_,
                                                   radius_, dominance_);
}
