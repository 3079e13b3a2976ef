#include "genetics/Gene.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Random.h"

Gene::Gene(double dominance) : dominance_(dominance) {}

std::shared_ptr<Gene> Gene::Copy(unsigned count) const
{
    std::shared_ptr<Gene> copy = Copy();
    copy->Mutate(count);
    return copy;
}

std::shared_ptr<Gene>& Gene::GetMostDominant(std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>>& alleles)
{
    auto const& chosen = GetMostDominant(std::as_const(alleles));
    return &chosen == &alleles.first ? alleles.first : alleles.second;
}

std::shared_ptr<Gene> const&
Gene::GetMostDominant(std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>> const& alleles)
{
    auto const& [a, b] = alleles;
    if (a && (!b || a->dominance_ > b->dominance_))
    {
        return a;
    }
    return b;
}

std::shared_ptr<Gene>& Gene::GetRandom(std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>>& alleles)
{
    return Random::Boolean() ? alleles.first : alleles.second;
}

void Gene::AddOrganNetworkMutations(std::shared_ptr<NeuralNetwork>& network,
                                    std::shared_ptr<NeuralNetworkConnector>& connector)
{
    // The members outlive the mutations: genes are neither copied nor moved, and mutations die with their gene.
    AddMutation(15.0,
                [&network]()
                {
                    // An identity layer at 0 to n, n appending.
                    std::uint64_t const layers = network->layers_.size();
                    auto const index = Random::Number<unsigned long long>(0, layers);
                    network = network->WithRowAdded(index, NeuralNetwork::InitialWeights::PassThrough);
                });
    AddMutation(30.0,
                [&network]()
                {
                    // Only from two layers up, so a network with layers keeps at least one. Index n lies past the
                    // end and takes the last layer too.
                    std::uint64_t const layers = network->layers_.size();
                    if (layers <= 1)
                    {
                        return;
                    }
                    auto const index = Random::Number<unsigned long long>(0, layers);
                    network = network->WithRowRemoved(index);
                });
    AddMutation(BASE_WEIGHT, [&network]() { network = network->WithMutatedConnections(); });
    AddMutation(BASE_WEIGHT, [&connector]() { connector = connector->WithMutatedConnections(); });
}

void Gene::AddMutation(double const& weight, std::function<void()>&& mutation)
{
    mutations_.push_back(std::move(mutation));
    mutationWeights_.push_back(weight);
    mutationDistribution_ = std::discrete_distribution<std::size_t>(mutationWeights_.begin(), mutationWeights_.end());
}

void Gene::Mutate(unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
    {
        // With fewer than two mutations the distribution answers 0 without drawing.
        std::size_t const index = mutationDistribution_(Random::entropy_);
        mutations_.at(index)();
        dominance_ += Random::Gaussian(0.0, 5.0);
    }
}
