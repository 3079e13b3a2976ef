#include "world/organs/Effector.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"

#include <algorithm>

namespace
{

// The connector's output count is the length of its first row; a connector without rows feeds nothing.
std::size_t OutputCount(NeuralNetworkConnector const& connector)
{
    return connector.connections_.empty() ? 0 : connector.connections_.front().size();
}

} // namespace

Effector::Effector(std::shared_ptr<NeuralNetwork> const& network,
                   std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner)
    : owner_(owner), network_(network), inputConnections_(inputConnections),
      inputs_(OutputCount(*inputConnections), 0.0)
{
}

Effector::~Effector() = default;

double Effector::Tick(std::vector<double> const& brainOutputs, EntityContainerInterface const& container,
                      UniverseParameters const& parameters)
{
    // The previous tick left the network's outputs here.
    std::fill(inputs_.begin(), inputs_.end(), 0.0);
    inputConnections_->PassForward(brainOutputs, inputs_);
    network_->ForwardPropogate(inputs_);
    return PerformActions(inputs_, container, parameters);
}
