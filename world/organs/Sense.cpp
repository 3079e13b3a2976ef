#include "world/organs/Sense.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"

#include <algorithm>

Sense::Sense(std::shared_ptr<NeuralNetwork> const& network,
             std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner)
    : owner_(owner), network_(network), outputConnections_(outputConnections),
      inputs_(outputConnections->connections_.size(), 0.0)
{
}

Sense::~Sense() = default;

void Sense::Draw(QPainter& /*painter*/) const {}

void Sense::Tick(std::vector<double>& brainInputs, EntityContainerInterface const& container,
                 UniverseParameters const& parameters)
{
    // The previous tick left the network's outputs here.
    std::fill(inputs_.begin(), inputs_.end(), 0.0);
    PrepareToPrime();
    PrimeInputs(inputs_, container, parameters);
    network_->ForwardPropogate(inputs_);
    outputConnections_->PassForward(inputs_, brainInputs);
}

void Sense::PrepareToPrime() {}
