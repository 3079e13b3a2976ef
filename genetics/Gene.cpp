#include "genetics/Gene.h"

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
