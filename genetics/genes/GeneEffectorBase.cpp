/*
 * Supplies what effector genes have in common: a network, the connector feeding it, their
 * mutations, their cost and their JSON. The network's width and the connector's output count start
 * equal, and column mutations change both at the same index to keep them so. A derived gene builds
 * its organ from the two shared pointers and passes it to AddToPhenotype, which also charges the
 * cost.
 */
#include "genetics/genes/GeneEffectorBase.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Random.h"
#include "genetics/Genome.h"

#include <cstdint>

GeneEffectorBase::GeneEffectorBase(unsigned hiddenLayers, unsigned inputCount, unsigned outputCount)
    // The base is built before the members, so the dominance is drawn before the connector's links; the
    // pass-through network draws nothing.
    : Gene(Random::Number<double>(0.0, 100.0)),
      network_(std::make_shared<NeuralNetwork>(hiddenLayers, outputCount, NeuralNetwork::InitialWeights::PassThrough)),
      inputConnections_(std::make_shared<NeuralNetworkConnector>(inputCount, outputCount))
{
    AddOrganNetworkMutations(network_, inputConnections_);
}

GeneEffectorBase::GeneEffectorBase(std::shared_ptr<NeuralNetwork> const& network,
                                   std::shared_ptr<NeuralNetworkConnector> const& inputConnections, double dominance)
    : Gene(dominance), network_(network), inputConnections_(inputConnections)
{
    // The members are passed rather than the parameters, because the gene's own pointers are what
    // the mutations replace.
    AddOrganNetworkMutations(network_, inputConnections_);
}

// Members go in reverse order: the connector, then the network; organs and copies keep their own shares.
GeneEffectorBase::~GeneEffectorBase() = default;

double GeneEffectorBase::GetMetabolicCost() const
{
    // Two layers of width 2 count as 3 x 2 = 6 nodes and cost 3e-7. A network of width 0 costs
    // nothing, however many layers it has.
    std::uint64_t const nodes = (network_->layers_.size() + 1) * static_cast<std::uint64_t>(network_->width_);
    return static_cast<double>(nodes) * 5e-8;
}

void GeneEffectorBase::AddColumnInsertedAndRemovedMutations(double insertWeight,
                                                            std::function<void(unsigned int)>&& onInserted,
                                                            double removeWeight,
                                                            std::function<void(unsigned int)>&& onRemoved)
{
    // Reads the width when a mutation runs, not when it is registered, since earlier mutations may
    // have changed the network. Each mutation captures its own copy of this helper.
    auto firstLayerWidth = [this]() -> unsigned int
    { return network_->layers_.empty() ? 0u : static_cast<unsigned int>(network_->layers_.front().size()); };
    AddMutation(insertWeight,
                [this, firstLayerWidth, onInserted = std::move(onInserted)]()
                {
                    // The top of the range is the width itself, which puts the new node after the
                    // last; a network without layers gives index 0.
                    unsigned int const index = Random::Number<unsigned int>(0, firstLayerWidth());
                    network_ = network_->WithColumnAdded(index, NeuralNetwork::InitialWeights::Random);
                    inputConnections_ = inputConnections_->WithOutputAdded(index);
                    // Called once both pointers are replaced, so the callback finds the network
                    // and connector already matching.
                    onInserted(index);
                });
    AddMutation(removeWeight,
                [this, firstLayerWidth, onRemoved = std::move(onRemoved)]()
                {
                    unsigned int const width = firstLayerWidth();
                    // Leaves without calling onRemoved, so a derived gene must not count on a
                    // report for every removal drawn.
                    if (width <= 1)
                    {
                        return;
                    }
                    // The width is at least 2 here, so the subtraction cannot wrap.
                    unsigned int const index = Random::Number<unsigned int>(0, width - 1);
                    network_ = network_->WithColumnRemoved(index);
                    inputConnections_ = inputConnections_->WithOutputRemoved(index);
                    onRemoved(index);
                });
}

nlohmann::json GeneEffectorBase::SerialiseCommon() const
{
    return {{KEY_DOMINANCE, dominance_},
            {KEY_NETWORK, NeuralNetwork::Serialise(network_)},
            {KEY_INPUT_CONNECTIONS, NeuralNetworkConnector::Serialise(inputConnections_)}};
}

void GeneEffectorBase::AddToPhenotype(std::shared_ptr<Effector>&& effector, Phenotype& phenotype) const
{
    // The organ is moved into the list, which leaves the caller's pointer empty.
    phenotype.effectors.push_back(std::move(effector));
    phenotype.baseMetabolism += GetMetabolicCost();
}
