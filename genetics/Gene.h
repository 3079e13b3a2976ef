#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

class NeuralNetwork;
class NeuralNetworkConnector;

class Swimmer;
struct Phenotype;

// One allele at one locus. Genes are shared, immutable once placed in a chromosome, and
// mutate only as fresh copies. A gene's mutation functions are bound to that very object,
// which is why genes can be neither copied nor moved: a copy is always rebuilt through
// the gene type's constructor, which registers functions bound to the new object.
class Gene
{
public:
    static constexpr double BASE_WEIGHT = 100.0;
    inline static const std::string KEY_DOMINANCE = "dominance";

    Gene(Gene const&) = delete;
    Gene& operator=(Gene const&) = delete;
    virtual ~Gene() = default;

    // The gene type's class name, also its registry name and its name in chromosome JSON.
    virtual std::string GetName() const = 0;
    // The gene's JSON object: the dominance plus the type's own members.
    virtual nlohmann::json Serialise() const = 0;
    // Adds the gene's organ, brain or colour to the phenotype and raises its metabolism.
    virtual void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const = 0;
    // A new gene of the same type, parameters and dominance, sharing networks and connectors.
    virtual std::shared_ptr<Gene> Copy() const = 0;

    // A copy with count weighted mutations applied; this gene is left unchanged.
    std::shared_ptr<Gene> Copy(unsigned count) const;

    // The dominance that decides which allele of a locus is expressed.
    double GetDominance() const { return dominance_; }

    // The expressed allele: A when present and strictly more dominant than B (or B absent), else B.
    static std::shared_ptr<Gene>& GetMostDominant(std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>>& alleles);
    static std::shared_ptr<Gene> const&
    GetMostDominant(std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>> const& alleles);
    // One allele of the pair chosen by a fair coin (A on true); it may be empty.
    static std::shared_ptr<Gene>& GetRandom(std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>>& alleles);

protected:
    explicit Gene(double dominance);

    // Registers a mutation with its weight; gene types call it from their constructors only.
    void AddMutation(double const& weight, std::function<void()>&& mutation);

    // Registers the four mutations every organ gene shares, bound to its network and connector members: an identity
    // layer inserted (15), a layer removed from two layers up (30), then the network's and the connector's weights
    // perturbed (BASE_WEIGHT each).
    void AddOrganNetworkMutations(std::shared_ptr<NeuralNetwork>& network,
                                  std::shared_ptr<NeuralNetworkConnector>& connector);

    // Applies count weighted mutations, each followed by a drift of the dominance.
    void Mutate(unsigned count);

    double dominance_;
    std::vector<std::function<void()>> mutations_;
    std::vector<double> mutationWeights_;
    std::discrete_distribution<std::size_t> mutationDistribution_;
};
