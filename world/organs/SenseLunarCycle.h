#pragma once

#include "world/organs/Sense.h"

// Feeds the brain the universe-wide lunar cycle, the same value for every swimmer on a tick.
class SenseLunarCycle : public Sense
{
public:
    // A sense of one input; reads nothing from the owner, which may still be under construction.
    SenseLunarCycle(std::shared_ptr<NeuralNetwork> const& network,
                    std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner);

    // The kind's short name.
    std::string_view GetName() const override { return "SenseLunarCycle"; }
    // HTML describing the kind and its settings, numbers with two decimals.
    std::string GetDescription() const override;
    // Writes the lunar cycle into inputs[0]; throws std::out_of_range for an empty vector.
    void PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& container,
                     UniverseParameters const& parameters) const override;
};
