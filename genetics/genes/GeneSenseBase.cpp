/*
 * Manages the network and output connector that a sense gene shares with its copies and senses.
 * Fresh genes draw their parts first and then join the same constructor as copies, which registers
 * the common mutations. Column mutations replace both objects together and afterwards tell the
 * derived gene which index changed, so its records can follow. Expression hands over a finished
 * sense and charges for the size of the network.
 */
#include "genetics/genes/GeneSenseBase.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Random.h"
#include "genetics/Genome.h"

#include <cassert>

// The parts are drawn in a helper because the dominance must be known before the Gene base is
// built, and it has to be drawn ahead of the connector's links.
GeneSenseBase::GeneSenseBase(unsigned hiddenLayers, unsigned inputCount, unsigned outputCount)
    : GeneSenseBase(DrawFreshParts(hiddenLayers, inputCount, outputCount))
{
}

GeneSenseBase::GeneSenseBase(std::shared_ptr<NeuralNetwork> const& network,
                             std::shared_ptr<NeuralNetworkConnector> const& outputConnections, double dominance)
    : Gene(dominance), network_(network), outputConnections_(outputConnections)
{
    // The members are passed, not the equal parameters, since a mutation has to replace this
    // gene's own pointers.
    AddOrganNetworkMutations(network_, outputConnections_);
}

GeneSenseBase::GeneSenseBase(FreshParts&& parts)
    : GeneSenseBase(parts.objects.network, parts.objects.outputConnections, parts.dominance)
{
}

// Members go in reverse order: the connector, then the network; senses and copies keep their own shares.
GeneSenseBase::~GeneSenseBase() = default;

GeneSenseBase::FreshParts GeneSenseBase::DrawFreshParts(unsigned hiddenLayers, unsigned inputCount,
                                                        unsigned outputCount)
{
    double const dominance = Random::Number<double>(0.0, 100.0);
    SharedObjects objects = CreateSharedObjects(hiddenLayers, inputCount, outputCount);
    return {dominance, std::move(objects)};
}

GeneSenseBase::SharedObjects GeneSenseBase::CreateSharedObjects(unsigned hiddenLayers, unsigned inputCount,
                                                                unsigned outputCount)
{
    auto outputConnections = std::make_shared<NeuralNetworkConnector>(inputCount, outputCount);
    auto network =
        std::make_shared<NeuralNetwork>(hiddenLayers, inputCount, NeuralNetwork::InitialWeights::PassThrough);
    return {std::move(network), std::move(outputConnections)};
}

double GeneSenseBase::GetMetabolicCost() const
{
    // Two layers of width 3 count as (2 + 1) × 3 = 9 nodes and cost 4.5e-7; without layers the
    // same width still costs 1.5e-7. The cast keeps the product in 64 bits.
    std::uint64_t const nodes = (network_->layers_.size() + 1) * static_cast<std::uint64_t>(network_->width_);
    return static_cast<double>(nodes) * 5e-8;
}

void GeneSenseBase::AddColumnInsertedAndRemovedMutations(double insertWeight,
                                                         std::function<void(unsigned)>&& onInserted,
                                                         double removeWeight, std::function<void(unsigned)>&& onRemoved)
{
    // The first layer's node count, not the width: a network without layers answers 0, so insertion goes to the
    // front and removal waits until a layer has been added.
    auto firstLayerWidth = [this]() -> unsigned
    { return network_->layers_.empty() ? 0u : static_cast<unsigned>(network_->layers_.front().size()); };
    AddMutation(insertWeight,
                [this, firstLayerWidth, onInserted = std::move(onInserted)]()
                {
                    // The upper bound is included: with 3 nodes the index runs from 0 to 3, and 3
                    // puts the new column after the last.
                    unsigned const index = Random::Number<unsigned>(0, firstLayerWidth());
                    network_ = network_->WithColumnAdded(index, NeuralNetwork::InitialWeights::Random);
                    // The connector must get the same index as the network, or its rows would no
                    // longer line up with the columns. The callback runs last, when both already
                    // have the new size.
                    outputConnections_ = outputConnections_->WithInputAdded(index);
                    onInserted(index);
                });
    AddMutation(removeWeight,
                [this, firstLayerWidth, onRemoved = std::move(onRemoved)]()
                {
                    unsigned const width = firstLayerWidth();
                    // This keeps the last input in place, and it also stops width - 1 from
                    // wrapping round to a huge unsigned number when there are no layers.
                    if (width <= 1)
                    {
                        return;
                    }
                    unsigned const index = Random::Number<unsigned>(0, width - 1);
                    network_ = network_->WithColumnRemoved(index);
                    outputConnections_ = outputConnections_->WithInputRemoved(index);
                    onRemoved(index);
                });
}

bool GeneSenseBase::ValidateInputs(std::size_t inputCount) const
{
    // The pointer tests come first so that short-circuiting keeps a null object from being
    // dereferenced.
    return network_ && outputConnections_ && network_->Validate() && outputConnections_->Validate() &&
           inputCount >= 1 && network_->width_ == inputCount && outputConnections_->GetInputCount() == inputCount;
}

nlohmann::json GeneSenseBase::SerialiseCommon() const
{
    return {{KEY_DOMINANCE, dominance_},
            {KEY_NETWORK, NeuralNetwork::Serialise(network_)},
            {KEY_OUTPUT_CONNECTIONS, NeuralNetworkConnector::Serialise(outputConnections_)}};
}

void GeneSenseBase::AddToPhenotype(std::shared_ptr<Sense>&& sense, Phenotype& phenotype) const
{
    // A sense whose network and connector disagree would fail inside a tick, far from the gene that built it.
    assert(network_->width_ == outputConnections_->GetInputCount());
    phenotype.senses.push_back(std::move(sense));
    phenotype.baseMetabolism += GetMetabolicCost();
}
