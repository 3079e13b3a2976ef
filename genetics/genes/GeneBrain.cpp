/*
 * Holds a brain network as a heritable gene and lets it mutate. All constructors end in the one
 * that adopts a network, which registers the mutations. Each mutation points this gene at another
 * network, so copies and swimmers that share the old one keep it.
 */
#include "genetics/genes/GeneBrain.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/Random.h"
#include "genetics/Genome.h"

#include <cstdint>

GeneBrain::GeneBrain(unsigned layerCount, unsigned width)
    : GeneBrain(Random::Number<double>(0.0, 100.0), layerCount, width)
{
}

// Separate from the public constructor so that the dominance is drawn before the weights.
GeneBrain::GeneBrain(double dominance, unsigned layerCount, unsigned width)
    : GeneBrain(std::make_shared<NeuralNetwork>(layerCount, width, NeuralNetwork::InitialWeights::Random), dominance)
{
}

// The mutations capture this, so every gene has to register its own; Copy therefore builds a new
// gene through this constructor.
GeneBrain::GeneBrain(std::shared_ptr<NeuralNetwork> const& brain, double dominance) : Gene(dominance), brain_(brain)
{
    AddMutation(BASE_WEIGHT, [this]() { brain_ = brain_->WithMutatedConnections(); });
    AddMutation(1.0,
                [this]()
                {
                    // The layer count itself is a valid position: with 2 layers the new one goes
                    // in at 0, 1 or 2, the last being the end.
                    auto const index = Random::Number<unsigned long long>(0ull, brain_->layers_.size());
                    brain_ = brain_->WithRowAdded(index, NeuralNetwork::InitialWeights::PassThrough);
                });
    AddMutation(1.0,
                [this]()
                {
                    auto const layerCount = brain_->layers_.size();
                    // A lone layer is kept, and the mutation passes without effect.
                    if (layerCount <= 1)
                    {
                        return;
                    }
                    // Up to the layer count itself, which removes the last layer like the index before it.
                    auto const index = Random::Number<unsigned long long>(0ull, layerCount);
                    // With 3 layers the indices 2 and 3 both remove the last one, so even draws
                    // hit it half the time.
                    brain_ = brain_->WithRowRemoved(index);
                });
}

std::shared_ptr<GeneBrain> GeneBrain::Generate(unsigned brainWidth)
{
    int const layerCount = Random::Number<int>(1, 5);
    return std::make_shared<GeneBrain>(static_cast<unsigned>(layerCount), brainWidth);
}

std::string GeneBrain::GetName() const
{
    return "GeneBrain";
}

nlohmann::json GeneBrain::Serialise() const
{
    return {{KEY_DOMINANCE, dominance_}, {KEY_BRAIN, NeuralNetwork::Serialise(brain_)}};
}

void GeneBrain::ExpressGene(Swimmer& /*swimmer*/, Phenotype& phenotype) const
{
    phenotype.brain = brain_;
    // Widened before multiplying, so the product is formed in 64 bits. Five layers of width 7 make
    // 6 x 7 = 42 nodes and cost 6.3e-6; a brain replaced by a later gene has still added its cost.
    std::uint64_t const nodes = (static_cast<std::uint64_t>(brain_->layers_.size()) + 1) * brain_->width_;
    phenotype.baseMetabolism += static_cast<double>(nodes) * 1.5e-7;
}

std::shared_ptr<Gene> GeneBrain::Copy() const
{
    return std::make_shared<GeneBrain>(brain_, dominance_);
}
