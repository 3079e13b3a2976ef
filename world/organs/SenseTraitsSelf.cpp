/*
 * Hands the owner straight to the detection callback instead of searching for entities, so a
 * swimmer's own traits are what gets sensed.
 */
#include "world/organs/SenseTraitsSelf.h"

#include "world/Swimmer.h"

SenseTraitsSelf::SenseTraitsSelf(std::shared_ptr<NeuralNetwork> const& network,
                                 std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                                 std::vector<TraitNormaliser>&& normalisers)
    : SenseTraitsBase(network, outputConnections, owner, Transform{0.0, 0.0, 0.0}, std::move(normalisers))
{
}

void SenseTraitsSelf::FilterEntities(EntityContainerInterface const& /*container*/,
                                     DetectionCallback const& callback) const
{
    // Runs exactly once per call, even with an empty container, because the container is never
    // consulted.
    callback(owner_);
}

std::string SenseTraitsSelf::GetDescription() const
{
    return "<p>This sense detects the owner's own traits.</p>" + DescribeInputs();
}
