#pragma once

#include "world/organs/SenseTraitsBase.h"

// Detects the owner itself, once per tick.
class SenseTraitsSelf : public SenseTraitsBase
{
public:
    SenseTraitsSelf(std::shared_ptr<NeuralNetwork> const& network,
                    std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                    std::vector<TraitNormaliser>&& normalisers);

    std::string_view GetName() const override { return "TraitsSelf"; }
    std::string GetDescription() const override;
    void FilterEntities(EntityContainerInterface const& container,
                        std::function<void(Entity const&)> const& callback) const override;
};
