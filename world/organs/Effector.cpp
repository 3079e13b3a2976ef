/*
 * Turns the brain's outputs into an organ's action. One buffer, inputs_, takes the connected brain
 * outputs, is run through the organ's network in place and then goes to PerformActions, whose
 * result is the cost the swimmer pays.
 */
#include "world/organs/Effector.h"

#include "foundation/Prefetch.h"
#include "foundation/Utility.h"

#include <span>

Effector::Effector(std::shared_ptr<NeuralNetwork> const& network,
                   std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner)
    : owner_(owner), network_(network), inputConnections_(inputConnections),
      inputs_(inputConnections->GetOutputCount(), 0.0), inputWeights_(inputConnections->GetPacked()),
      networkWeights_(network->GetPacked())
{
}

Effector::~Effector() = default;

double Effector::Tick(std::vector<double> const& brainOutputs, EntityContainerInterface const& container,
                      UniverseParameters const& parameters)
{
    // The previous tick left the network's outputs here.
    Zoan::SetToZero(inputs_);
    inputWeights_.PassForward(brainOutputs, inputs_);
    networkWeights_.ForwardPropogate(inputs_);
    return PerformActions(inputs_, container, parameters);
}

void Effector::PrefetchTickData() const
{
    Zoan::Prefetch(std::span(inputs_));
}

std::size_t Effector::GetTickWeightCount() const
{
    return inputWeights_.GetWeightCount() + networkWeights_.GetWeightCount();
}

// Connector weights come before network weights, the order in which Tick reads them. The amount
// copied must match GetTickWeightCount, from which the swimmer sizes the block.
void Effector::MoveTickWeightsTo(double*& cursor)
{
    inputWeights_ = inputWeights_.CopyTo(cursor);
    networkWeights_ = networkWeights_.CopyTo(cursor);
}
