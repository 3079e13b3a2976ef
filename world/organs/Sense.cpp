/*
 * Runs the tick shared by all senses: a kind's readings go through the sense's own network and the
 * connector into the brain inputs. One vector, inputs_, holds first the readings and then the
 * network's outputs, so it must be cleared before each priming.
 */
#include "world/organs/Sense.h"

#include "foundation/Prefetch.h"
#include "foundation/Utility.h"

#include <span>

Sense::Sense(std::shared_ptr<NeuralNetwork> const& network,
             std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner)
    : owner_(owner), network_(network), outputConnections_(outputConnections),
      inputs_(outputConnections->GetInputCount(), 0.0), networkWeights_(network->GetPacked()),
      outputWeights_(outputConnections->GetPacked())
{
}

Sense::~Sense() = default;

void Sense::Draw(QPainter& /*painter*/) const {}

void Sense::Tick(std::vector<double>& brainInputs, EntityContainerInterface const& container,
                 UniverseParameters const& parameters)
{
    // The previous tick left the network's outputs here.
    Zoan::SetToZero(inputs_);
    // Must come before priming, which is const and reads the state advanced here.
    PrepareToPrime();
    PrimeInputs(inputs_, container, parameters);
    networkWeights_.ForwardPropogate(inputs_);
    outputWeights_.PassForward(inputs_, brainInputs);
}

void Sense::PrefetchTickData() const
{
    Zoan::Prefetch(std::span(inputs_));
}

std::size_t Sense::GetTickWeightCount() const
{
    return networkWeights_.GetWeightCount() + outputWeights_.GetWeightCount();
}

void Sense::MoveTickWeightsTo(double*& cursor)
{
    // CopyTo moves the cursor on, so the connector's weights land right behind the network's;
    // together they fill GetTickWeightCount doubles.
    networkWeights_ = networkWeights_.CopyTo(cursor);
    outputWeights_ = outputWeights_.CopyTo(cursor);
}

void Sense::PrepareToPrime() {}
