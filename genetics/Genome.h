#pragma once

#include "genetics/ChromosomePair.h"

#include <QColor>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Effector;
class Gene;
class NeuralNetwork;
class Sense;
class Swimmer;
struct UniverseParameters;

// What expressing a genome yields for one swimmer; the swimmer copies the members and drops the record.
struct Phenotype
{
    QColor colour;                                    // invalid until a pigment gene paints it
    double baseMetabolism = 0.00002;                  // joules per tick; every expressed gene adds its cost
    std::vector<std::shared_ptr<Sense>> senses;       // in expression order
    std::shared_ptr<NeuralNetwork> brain;             // the last expressed brain gene's network
    std::vector<std::shared_ptr<Effector>> effectors; // in expression order
};

// The heritable description of a swimmer: an ordered list of chromosome pairs and the lineage's mutation
// counters. A genome is finished when constructed (a child one after its single mutation inside CreateOffspring)
// and is never changed once shared.
class Genome
{
public:
    static inline const std::string KEY_GENE_MUTATION_COUNT = "GeneMutations";
    static inline const std::string KEY_CHROMOSOME_MUTATION_COUNT = "ChromosomeMutations";
    static inline const std::string KEY_CHROMOSOMES = "Chromosomes";

    // One pair holding the genes at random loci of one random range, both counters 0.
    explicit Genome(std::vector<std::shared_ptr<Gene>>&& genes);
    // Adopts the pairs and the counters as they are.
    Genome(std::vector<ChromosomePair>&& chromosomes, std::uint64_t geneMutationCount,
           std::uint64_t chromosomeMutationCount);

    // The child of a and b, recombined pair by pair and mutated once; empty when the parents do not fit together
    // or the child loses every pair.
    static std::shared_ptr<Genome> CreateOffspring(Genome const& a, Genome const& b,
                                                   UniverseParameters const& parameters);
    // Draws the numbers of gene and chromosome mutations from the parameters and applies them in place.
    void Mutate(UniverseParameters const& parameters);

    // Calls action with the dominant allele of every occupied locus, pair by pair, loci ascending.
    void ForEach(std::function<void(Gene const&)> const& action) const;
    // The number of occupied loci over all pairs.
    std::uint64_t GetGeneCount() const;
    // Expresses every dominant allele for the swimmer under construction; without a brain gene the default brain.
    Phenotype GetPhenoType(Swimmer& swimmer) const;

    // The genome document; an empty object for an empty pointer.
    static nlohmann::json Serialise(std::shared_ptr<Genome> const& genome);

    std::uint64_t geneMutationCount_;
    std::uint64_t chromosomeMutationCount_;
    std::vector<ChromosomePair> chromosomes_;
};

// "{pairs} chromosomes, {genes} genes, {mutations} mutations"; takes no format options.
template <> struct fmt::formatter<Genome>
{
    constexpr auto parse(format_parse_context& context) { return context.begin(); }
    format_context::iterator format(Genome const& genome, format_context& context) const;
};
