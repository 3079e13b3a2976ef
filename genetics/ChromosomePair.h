#pragma once

#include "foundation/RangeConverter.h"
#include "genetics/Gene.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Two homologous chromosomes laid over one space of 32-bit loci. Each locus holds an allele
// pair (A first, B second), either possibly empty. A range's minimum and maximum are the
// smaller and the larger of its bounds, whichever of First and Last that is.
class ChromosomePair
{
public:
    using AllelePair = std::pair<std::shared_ptr<Gene>, std::shared_ptr<Gene>>;
    using AlleleMap = std::map<unsigned, AllelePair>;

    inline static const std::string KEY_A_CHROMOSOME_RANGE = "ARange";
    inline static const std::string KEY_B_CHROMOSOME_RANGE = "BRange";
    inline static const std::string KEY_ALLELES = "Alleles";
    inline static const std::string KEY_ALLELE_LOCUS = "Locus";
    inline static const std::string KEY_ALLELE_GENE_A_NAME = "NameA";
    inline static const std::string KEY_ALLELE_GENE_A = "GeneA";
    inline static const std::string KEY_ALLELE_GENE_B_NAME = "NameB";
    inline static const std::string KEY_ALLELE_GENE_B = "GeneB";

    // One random range for both chromosomes; each gene, homozygous, at a random locus in list
    // order. A gene whose locus is already taken is dropped.
    explicit ChromosomePair(std::vector<std::shared_ptr<Gene>>&& genes);
    // Adopts the ranges and the allele map as they are.
    ChromosomePair(Zoan::Range<unsigned> const& aRange, Zoan::Range<unsigned> const& bRange, AlleleMap&& alleles);

    // Calls back with the expressed gene of every occupied locus, in ascending locus order.
    void ForEach(std::function<void(Gene const&)> const& callback) const;

    // Replaces one randomly chosen allele by a once-mutated copy of it.
    void MutateGene();

    // Applies one of six structural mutations with equal chance, then restores the invariants.
    void MutateStructure();

    // The child's pair from one chromosome of each parent, or nothing when they do not pair.
    static std::optional<ChromosomePair> Recombine(ChromosomePair const& a, ChromosomePair const& b);

    // The pair's JSON object: both ranges and one record per locus in ascending order.
    static nlohmann::json Serialise(ChromosomePair const& pair);

    // True when every A allele lies in the A range, every B allele in the B range, and no
    // locus is without alleles. Holds after construction from genes and structural mutation.
    bool IsValid() const;

    // The loci allowed on chromosome A, on chromosome B, and the occupied loci in ascending order.
    Zoan::Range<unsigned> const& GetARange() const { return aRange_; }
    Zoan::Range<unsigned> const& GetBRange() const { return bRange_; }
    AlleleMap const& GetAlleles() const { return alleles_; }

private:
    // The entry at a uniformly drawn position; the map must not be empty.
    AlleleMap::iterator RandomLocus();
    // A slot on a chromosome chosen by a coin, at a locus drawn within its range; created when new.
    std::shared_ptr<Gene>& RandomSlot();
    // Copies a randomly chosen present allele to a random slot, and on removeSource clears its old slot.
    void CopyAllele(bool removeSource);
    // Drops alleles outside their chromosome's range and loci left without alleles.
    void RemoveStrayAlleles();

    Zoan::Range<unsigned> aRange_;
    Zoan::Range<unsigned> bRange_;
    AlleleMap alleles_;
};
