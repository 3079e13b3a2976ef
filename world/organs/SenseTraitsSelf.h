#pragma once

#include "world/organs/SenseTraitsBase.h"

// Detects the owner itself, once per tick.
class SenseTraitsSelf : public SenseTraitsBase
{
public:
    // Senses its owner; the offset is zero.
    SenseTraitsSelf(std::shared_ptr<NeuralNetwork> const& network,
                    std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                    std::vector<TraitNormaliser>&& normalisers);

    // The kind's short name.
    std::string_view GetName() const override { return "TraitsSelf"; }
    // HTML describing the kind and its settings, numbers with two decimals.
    std::string GetDescription() const override;
    // Calls back for every entity this kind detects.
    void FilterEntities(EntityContainerInterface const& container, DetectionCallback const& callback) const override;
};
