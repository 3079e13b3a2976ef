#pragma once

#include "world/organs/Sense.h"

// Feeds the brain the universe-wide lunar cycle, the same value for every swimmer on a tick.
class SenseLunarCycle : public Sense
{
public:
    SenseLunarCycle(std::shared_ptr<NeuralNetwork> const& network,
                    std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner);

    std::string_view GetName() const override { return "SenseLunarCycle"; }
    std::string GetDescription() const override;
    // Writes the lunar cycle into inputs[0]; throws std::out_of_range for an empty vector.
    void PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& container,
                     UniverseParameters const& parameters) const override;
};
