#pragma once

#include "foundation/NeuralNetwork.h"
#include "foundation/Random.h"
#include "foundation/Transform.h"
#include "genetics/ChromosomePair.h"
#include "genetics/Gene.h"
#include "genetics/Genome.h"
#include "world/Swimmer.h"
#include "world/support/Makers.h"

#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace GenomeTesting
{

// A gene that logs its expression and counts the mutations along its line of copies, so tests can tell which
// allele was expressed, in what order, and how many gene mutations reached it.
class RecordingGene : public Gene
{
public:
    RecordingGene(int id, double dominance, std::vector<int>* log = nullptr,
                  std::shared_ptr<NeuralNetwork> brain = nullptr, double cost = 0.0, unsigned mutations = 0)
        : Gene(dominance), id_(id), log_(log), brain_(std::move(brain)), cost_(cost), mutations_(mutations)
    {
        AddMutation(BASE_WEIGHT, [this]() { ++mutations_; });
    }

    std::string GetName() const override { return "RecordingGene"; }
    nlohmann::json Serialise() const override
    {
        return {{KEY_DOMINANCE, dominance_}, {"id", id_}, {"mutations", mutations_}};
    }
    void ExpressGene(Swimmer& /*swimmer*/, Phenotype& phenotype) const override
    {
        if (log_)
        {
            log_->push_back(id_);
        }
        if (brain_)
        {
            phenotype.brain = brain_;
        }
        phenotype.baseMetabolism += cost_;
    }
    std::shared_ptr<Gene> Copy() const override
    {
        return std::make_shared<RecordingGene>(id_, dominance_, log_, brain_, cost_, mutations_);
    }

    int id_;
    std::vector<int>* log_;
    std::shared_ptr<NeuralNetwork> brain_;
    double cost_;
    unsigned mutations_;
};

using Alleles = std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>>;

// A pair whose chromosomes both span first..last.
inline ChromosomePair MakePair(unsigned first, unsigned last, std::map<unsigned, Alleles> alleles = {})
{
    Zoan::Range<unsigned> const range{first, last};
    return ChromosomePair(range, range, std::move(alleles));
}

// Both alleles the same gene, as in a pair fresh from a gene list.
inline Alleles Homozygous(std::shared_ptr<Gene> gene)
{
    return {gene, gene};
}

// True when the last call consumed exactly count engine outputs since before.
inline bool Consumed(std::mt19937 before, unsigned count)
{
    before.discard(count);
    return before == Random::entropy_;
}

// Normal distributions keep the second value of each pair they generate, across reseeding. Spends the kept value of
// every program-wide normal distribution, telling them apart by the engine outputs a draw consumes and, for the
// two peaks, by drawing from narrow peaks at 0 and at 10.
inline void SpendKeptNormals()
{
    for (;;)
    {
        auto const before = Random::entropy_;
        Random::Gaussian(0.0, 1.0);
        if (Consumed(before, 0))
        {
            break;
        }
    }
    bool spent[2] = {false, false};
    while (!spent[0] || !spent[1])
    {
        auto const before = Random::entropy_;
        double const value = Random::DualPeakGaussians<double>(1, 0.0, 1e-9, 10.0, 1e-9).at(0);
        spent[value < 5.0 ? 0 : 1] = Consumed(before, 2); // only the coin was drawn
    }
}

// Reseeds the engine with no normal value kept, so that runs from one seed repeat.
inline void Reseed(unsigned seed)
{
    SpendKeptNormals();
    Random::entropy_.seed(seed);
}

// Genes never use the swimmer they are expressed into beyond keeping a reference.
using worldtest::MakeSwimmer;

} // namespace GenomeTesting
