#pragma once

#include "foundation/NeuralNetwork.h"
#include "foundation/Random.h"
#include "foundation/Transform.h"
#include "genetics/ChromosomePair.h"
#include "genetics/Gene.h"
#include "genetics/Genome.h"
#include "support/RandomDraws.h"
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

// Genes never use the swimmer they are expressed into beyond keeping a reference.
using worldtest::MakeSwimmer;

} // namespace GenomeTesting
