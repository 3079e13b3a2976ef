/*
 * Passes the universe's lunarCycle value unchanged to the sense's network as its single input,
 * without looking at the owner or the container.
 */
#include "world/organs/SenseLunarCycle.h"

#include "world/UniverseParameters.h"

SenseLunarCycle::SenseLunarCycle(std::shared_ptr<NeuralNetwork> const& network,
                                 std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner)
    : Sense(network, outputConnections, owner)
{
}

std::string SenseLunarCycle::GetDescription() const
{
    return "<p>The lunar cycle is a steadily fluctuating value that is updated, each tick. This value will be the same "
           "for all swimmers with this sense, meaning that it could be possible for multiple swimmers to coordinate "
           "behaviour by all reacting to a specific moon phase.</p>";
}

void SenseLunarCycle::PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& /*container*/,
                                  UniverseParameters const& parameters) const
{
    // Access is checked: a connector without rows leaves the sense with no inputs, and the tick
    // then throws here instead of writing outside the vector.
    inputs.at(0) = parameters.lunarCycle;
}
