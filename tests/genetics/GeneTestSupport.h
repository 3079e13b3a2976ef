#pragma once

#include "foundation/Random.h"
#include "genetics/ChromosomePair.h"
#include "genetics/Gene.h"
#include "support/RandomDraws.h"

#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

// A gene of kind G whose registered mutations can be run one at a time and read back.
template <typename G> class Probe : public G
{
public:
    using G::G;

    // Runs the mutation registered at index (0-based, registration order) without the dominance drift.
    void Run(std::size_t index) { this->mutations_.at(index)(); }
    std::vector<double> const& Weights() const { return this->mutationWeights_; }
};

// A gene with one number and mutations of the given weights. Mutation i records i and draws one
// uniform value, so tests can follow both the choice and the order of draws.
class TestGene : public Gene
{
public:
    explicit TestGene(double dominance, std::vector<double> weights = {Gene::BASE_WEIGHT}, int value = 0)
        : Gene(dominance), weights_(std::move(weights)), value_(value)
    {
        for (std::size_t i = 0; i < weights_.size(); ++i)
        {
            AddMutation(weights_[i],
                        [this, i]()
                        {
                            picks_.push_back(i);
                            draws_.push_back(Random::Number<double>(0.0, 1.0));
                            ++value_;
                        });
        }
    }

    std::string GetName() const override { return "TestGene"; }
    nlohmann::json Serialise() const override { return {{KEY_DOMINANCE, dominance_}, {"Value", value_}}; }
    void ExpressGene(Swimmer&, Phenotype&) const override {}
    std::shared_ptr<Gene> Copy() const override { return std::make_shared<TestGene>(dominance_, weights_, value_); }
    using Gene::Copy;

    std::vector<double> Probabilities() const { return mutationDistribution_.probabilities(); }

    std::vector<double> weights_;
    int value_;
    std::vector<std::size_t> picks_;
    std::vector<double> draws_;
};

inline std::shared_ptr<Gene> MakeGene(double dominance, int value = 0)
{
    return std::make_shared<TestGene>(dominance, std::vector<double>{Gene::BASE_WEIGHT}, value);
}

// A pair whose two chromosomes share the range and hold the same gene at each locus.
inline ChromosomePair Homozygous(Zoan::Range<unsigned> range,
                                 std::vector<std::pair<unsigned, std::shared_ptr<Gene>>> genes)
{
    ChromosomePair::AlleleMap alleles;
    for (auto const& [locus, gene] : genes)
    {
        alleles[locus] = {gene, gene};
    }
    return ChromosomePair(range, range, std::move(alleles));
}
