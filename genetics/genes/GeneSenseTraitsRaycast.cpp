/*
 * Adds a ray's distance and rotation to the common trait sense gene. Both values are stored apart
 * from the inherited offset and have mutations of their own, registered after the shared ones. A
 * generated gene starts with a zero offset, so its variety comes from the ray values and the
 * normalisers. Expression and copying pass on the current values together with the shared network
 * and connector.
 */
#include "genetics/genes/GeneSenseTraitsRaycast.h"

#include "foundation/Random.h"
#include "world/organs/SenseTraitsRaycast.h"

#include <numbers>

namespace
{
constexpr double DISTANCE_STEP = 5.0;
// A fiftieth of a full turn, 7.2 degrees, used as the spread of a rotation mutation.
constexpr double ROTATION_STEP = 2.0 * std::numbers::pi / 50.0;
} // namespace

// The two doubles arrive by reference but are copied into members, so the caller's variables need
// not outlive the call.
GeneSenseTraitsRaycast::GeneSenseTraitsRaycast(std::vector<TraitNormaliser>&& normalisers, unsigned hiddenLayers,
                                               unsigned outputCount, Transform const& transform, double const& distance,
                                               double const& rotation)
    : GeneSenseTraitsBase(std::move(normalisers), hiddenLayers, outputCount, transform), distance_(distance),
      rotation_(rotation)
{
    AddMutations();
}

GeneSenseTraitsRaycast::GeneSenseTraitsRaycast(std::vector<TraitNormaliser>&& normalisers,
                                               std::shared_ptr<NeuralNetwork> const& network,
                                               std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                               Transform const& transform, double const& distance,
                                               double const& rotation, double dominance)
    : GeneSenseTraitsBase(std::move(normalisers), network, outputConnections, transform, dominance),
      distance_(distance), rotation_(rotation)
{
    AddMutations();
}

// Both steps have a fixed spread, unlike mutations that scale with the value: a distance of 2 and
// one of 50 move by similar amounts. The sums are stored without clamping or wrapping, so the
// rotation can pass 2 pi or drop below 0.
void GeneSenseTraitsRaycast::AddMutations()
{
    AddMutation(BASE_WEIGHT, [this]() { distance_ += Random::Gaussian(0.0, DISTANCE_STEP); });
    AddMutation(BASE_WEIGHT, [this]() { rotation_ += Random::Gaussian(0.0, ROTATION_STEP); });
}

std::shared_ptr<Gene> GeneSenseTraitsRaycast::Generate(unsigned brainWidth)
{
    // The shape is drawn before distance and rotation; changing this order would change which gene
    // a given random sequence produces.
    auto [normalisers, hiddenLayers] = DrawRandomShape();
    double const distance = Random::Number(1.0, 50.0);
    double const rotation = Random::Number(0.0, 2.0 * std::numbers::pi);
    return std::make_shared<GeneSenseTraitsRaycast>(std::move(normalisers), hiddenLayers, brainWidth,
                                                    Transform{0.0, 0.0, 0.0}, distance, rotation);
}

std::string GeneSenseTraitsRaycast::GetName() const
{
    return "GeneSenseTraitsRaycast";
}

nlohmann::json GeneSenseTraitsRaycast::Serialise() const
{
    nlohmann::json serialised = SerialiseCommonMembers();
    // The offset has a rotation of its own, so the ray's rotation is written under a separate key
    // beside it.
    serialised[KEY_TRANSFORM] = Transform::Serialise(transform_);
    serialised[KEY_DISTANCE] = distance_;
    serialised[KEY_ROTATION] = rotation_;
    return serialised;
}

void GeneSenseTraitsRaycast::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    std::vector<TraitNormaliser> normalisers = normalisers_;
    AddToPhenotype(std::make_shared<SenseTraitsRaycast>(network_, outputConnections_, swimmer, std::move(normalisers),
                                                        transform_, distance_, rotation_),
                   phenotype);
}

std::shared_ptr<Gene> GeneSenseTraitsRaycast::Copy() const
{
    // The constructor takes the list by rvalue, so a duplicate is moved in and this gene stays
    // unchanged. Going through the constructor also registers mutations bound to the new object.
    std::vector<TraitNormaliser> normalisers = normalisers_;
    return std::make_shared<GeneSenseTraitsRaycast>(std::move(normalisers), network_, outputConnections_, transform_,
                                                    distance_, rotation_, dominance_);
}
