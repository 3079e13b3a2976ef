/*
 * Builds, mutates, recombines and writes out a pair of chromosomes whose alleles sit in one map
 * ordered by locus. A structural mutation applies one of six changes through random locus and slot
 * draws, then prunes whatever no longer fits the two ranges. Recombination takes one chromosome
 * from each parent, gives up when they overlap or match too little, and otherwise trades alleles
 * between crossover points. Slots, parents and children share genes by pointer, so a mutation
 * replaces a slot's pointer and leaves the gene itself alone.
 */
#include "genetics/ChromosomePair.h"

#include "foundation/Random.h"
#include "genetics/GeneFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace
{
unsigned Min(Zoan::Range<unsigned> const& range)
{
    return std::min(range.First, range.Last);
}
unsigned Max(Zoan::Range<unsigned> const& range)
{
    return std::max(range.First, range.Last);
}
bool Contains(Zoan::Range<unsigned> const& range, unsigned locus)
{
    return Min(range) <= locus && locus <= Max(range);
}

// The share of the two ranges' joint span that both cover. Ranges that meet in one locus
// count as fully overlapping; disjoint ranges give a negative share.
double OverlapRatio(Zoan::Range<unsigned> const& ra, Zoan::Range<unsigned> const& rb)
{
    // Signed 64-bit values keep a negative difference: 0 to 10 against 20 to 30 gives -10 over a
    // span of 30.
    std::int64_t const end = std::min(Max(ra), Max(rb));
    std::int64_t const start = std::max(Min(ra), Min(rb));
    // This also catches two identical one-locus ranges, whose span of 0 would otherwise be the
    // divisor.
    if (end == start)
    {
        return 1.0;
    }
    std::int64_t const span = std::int64_t{std::max(Max(ra), Max(rb))} - std::int64_t{std::min(Min(ra), Min(rb))};
    return static_cast<double>(end - start) / static_cast<double>(span);
}

// Bounds drift around the 32-bit locus space: below 0 continues from 4294967295.
unsigned Drift(unsigned bound, std::int64_t step)
{
    return static_cast<unsigned>(bound + static_cast<std::uint32_t>(step));
}

std::int64_t DriftStep()
{
    return std::llround(Random::Gaussian(0.0, 50.0));
}

void DriftRange(Zoan::Range<unsigned>& range)
{
    std::int64_t const firstStep = DriftStep();
    std::int64_t const lastStep = DriftStep();
    range.First = Drift(range.First, firstStep);
    range.Last = Drift(range.Last, lastStep);
}
} // namespace

ChromosomePair::ChromosomePair(std::vector<std::shared_ptr<Gene>>&& genes)
{
    unsigned const last = Random::Number<unsigned>(0u, 4294967295u);
    unsigned const first = Random::Number<unsigned>(0u, 4294967295u);
    aRange_ = {first, last};
    bRange_ = aRange_;
    for (auto const& gene : genes)
    {
        // A gene that finds its locus taken still uses up a draw, so collisions do not shift the
        // loci of later genes.
        unsigned const locus = Random::Number<unsigned>(Min(aRange_), Max(aRange_));
        // Both slots point to the same Gene object; a later mutation gives one slot its own copy
        // and leaves the other.
        alleles_.try_emplace(locus, gene, gene);
    }
}

ChromosomePair::ChromosomePair(Zoan::Range<unsigned> const& aRange, Zoan::Range<unsigned> const& bRange,
                               AlleleMap&& alleles)
    : aRange_(aRange), bRange_(bRange), alleles_(std::move(alleles))
{
}

void ChromosomePair::ForEach(std::function<void(Gene const&)> const& callback) const
{
    for (auto const& [locus, alleles] : alleles_)
    {
        if (auto const& gene = Gene::GetMostDominant(alleles))
        {
            callback(*gene);
        }
    }
}

void ChromosomePair::MutateGene()
{
    if (alleles_.empty())
    {
        return;
    }
    // The coin may land on an empty slot, so a locus with a single allele is left unmutated half
    // of the time.
    std::shared_ptr<Gene>& allele = Gene::GetRandom(RandomLocus()->second);
    if (allele)
    {
        allele = allele->Copy(1);
    }
}

void ChromosomePair::MutateStructure()
{
    enum Kind : std::size_t
    {
        RangeDrift,
        DuplicateAllele,
        DeleteAllele,
        EraseLocus,
        InsertRandomGene,
        MoveAllele,
    };
    static std::discrete_distribution<std::size_t> kinds{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    switch (kinds(Random::entropy_))
    {
    case RangeDrift:
        DriftRange(aRange_);
        DriftRange(bRange_);
        break;
    case DuplicateAllele:
        CopyAllele(false);
        break;
    case DeleteAllele:
        if (!alleles_.empty())
        {
            Gene::GetRandom(RandomLocus()->second).reset();
        }
        break;
    case EraseLocus:
        if (!alleles_.empty())
        {
            alleles_.erase(RandomLocus());
        }
        break;
    case InsertRandomGene:
    {
        // The gene is made before its slot is drawn.
        std::shared_ptr<Gene> gene = GeneFactory::Get().GenerateRandomGene(7);
        // The new gene replaces any allele already in the slot. With the gene in hand first, a
        // generator that throws leaves no empty locus behind.
        RandomSlot() = std::move(gene);
        break;
    }
    case MoveAllele:
        CopyAllele(true);
        break;
    }
    // Runs after every kind, because drift can put alleles out of range and deleting or moving can
    // empty a locus.
    RemoveStrayAlleles();
}

ChromosomePair::AlleleMap::iterator ChromosomePair::RandomLocus()
{
    // On an empty map size() - 1 would wrap to a huge index, hence the empty check in each caller.
    auto const index = Random::Number<unsigned long long>(0ull, alleles_.size() - 1);
    return std::next(alleles_.begin(), static_cast<std::ptrdiff_t>(index));
}

std::shared_ptr<Gene>& ChromosomePair::RandomSlot()
{
    bool const onA = Random::Boolean();
    Zoan::Range<unsigned> const& range = onA ? aRange_ : bRange_;
    unsigned const locus = Random::Number<unsigned>(Min(range), Max(range));
    // A new locus starts with both slots empty, so the caller has to fill the slot or prune
    // afterwards.
    AllelePair& alleles = alleles_[locus];
    return onA ? alleles.first : alleles.second;
}

void ChromosomePair::CopyAllele(bool removeSource)
{
    if (alleles_.empty())
    {
        return;
    }
    std::shared_ptr<Gene>& source = Gene::GetRandom(RandomLocus()->second);
    if (!source)
    {
        return;
    }
    // Map nodes stay put on insertion, so the source slot survives the destination's creation.
    std::shared_ptr<Gene>& destination = RandomSlot();
    destination = source;
    // If the drawn slot is the source itself, clearing it would lose the allele instead of moving
    // it.
    if (removeSource && &destination != &source)
    {
        source.reset();
    }
}

void ChromosomePair::RemoveStrayAlleles()
{
    // With A over 0 to 100 and B over 0 to 50, an entry at 70 loses only its B allele, while one
    // at 120 loses both and is erased. The loop goes on from the iterator erase returns.
    for (auto it = alleles_.begin(); it != alleles_.end();)
    {
        auto& [locus, alleles] = *it;
        if (!Contains(aRange_, locus))
        {
            alleles.first.reset();
        }
        if (!Contains(bRange_, locus))
        {
            alleles.second.reset();
        }
        it = (alleles.first || alleles.second) ? std::next(it) : alleles_.erase(it);
    }
}

std::optional<ChromosomePair> ChromosomePair::Recombine(ChromosomePair const& a, ChromosomePair const& b)
{
    // One coin per parent picks the chromosome passed on; its range here and its alleles below
    // must follow the same coin.
    bool const coinA = Random::Boolean();
    Zoan::Range<unsigned> ra = coinA ? a.aRange_ : a.bRange_;
    bool const coinB = Random::Boolean();
    Zoan::Range<unsigned> rb = coinB ? b.aRange_ : b.bRange_;

    double const overlapThreshold = Random::Number<double>(0.95, 0.99);
    if (overlapThreshold > OverlapRatio(ra, rb))
    {
        return std::nullopt;
    }

    // h counts the loci held by one side only.
    AlleleMap combined;
    std::int64_t h = 0;
    for (auto const& [locus, alleles] : a.alleles_)
    {
        if (auto const& allele = coinA ? alleles.first : alleles.second)
        {
            combined[locus].first = allele;
            ++h;
        }
    }
    for (auto const& [locus, alleles] : b.alleles_)
    {
        if (auto const& allele = coinB ? alleles.first : alleles.second)
        {
            AllelePair& entry = combined[locus];
            entry.second = allele;
            // A locus filled from a was counted as unpaired, so a match takes that 1 back. Loci
            // 10, 20, 30 against 20, 30, 40 give 3 after a, then 2, 1 and finally 2, for loci 10
            // and 40.
            h += entry.first ? -1 : 1;
        }
    }

    double const unpairedThreshold = Random::Number<double>(0.01, 0.05);
    // In that example 2 of 4 loci are unpaired, and 0.5 exceeds the drawn threshold, so there is
    // no child. Two chromosomes without genes pass, and the empty check spares them a division by
    // 0.
    if (!combined.empty() && static_cast<double>(h) / static_cast<double>(combined.size()) > unpairedThreshold)
    {
        return std::nullopt;
    }

    auto const crossoverCount = Random::Poisson<unsigned long long>(1ull);
    if (crossoverCount > 0)
    {
        unsigned const low = std::min(Min(ra), Min(rb));
        unsigned const high = std::max(Max(ra), Max(rb));
        std::vector<unsigned> points = Random::Numbers<unsigned>(crossoverCount, low, high);
        std::sort(points.begin(), points.end());

        bool swap = Random::Boolean();
        // An odd count trades the First bounds as stored and keeps the Last bounds: 0 to 100 and 2
        // to 99 become 2 to 100 and 0 to 99.
        if (crossoverCount % 2 == 1)
        {
            std::swap(ra.First, rb.First);
        }

        auto point = points.cbegin();
        for (auto& [locus, alleles] : combined)
        {
            // Points and loci are walked together in ascending order, which is why the points were
            // sorted. Each point at or before the locus flips the state: starting unswapped with
            // points 15 and 25, loci 10 and 30 stay as they are and locus 20 is swapped.
            for (; point != points.cend() && *point <= locus; ++point)
            {
                swap = !swap;
            }
            if (swap)
            {
                std::swap(alleles.first, alleles.second);
            }
        }
    }
    return ChromosomePair(ra, rb, std::move(combined));
}

nlohmann::json ChromosomePair::Serialise(ChromosomePair const& pair)
{
    // An absent allele still gets its name and gene members, the gene as an empty object, so
    // records share one shape.
    auto const name = [](std::shared_ptr<Gene> const& gene) { return gene ? gene->GetName() : std::string(); };
    auto const body = [](std::shared_ptr<Gene> const& gene)
    { return gene ? gene->Serialise() : nlohmann::json::object(); };

    nlohmann::json alleles = nlohmann::json::array();
    for (auto const& [locus, pairAlleles] : pair.alleles_)
    {
        alleles.push_back({
            {KEY_ALLELE_LOCUS, locus},
            {KEY_ALLELE_GENE_A_NAME, name(pairAlleles.first)},
            {KEY_ALLELE_GENE_A, body(pairAlleles.first)},
            {KEY_ALLELE_GENE_B_NAME, name(pairAlleles.second)},
            {KEY_ALLELE_GENE_B, body(pairAlleles.second)},
        });
    }
    return {
        {KEY_A_CHROMOSOME_RANGE, Zoan::Range<unsigned>::Serialise(pair.aRange_)},
        {KEY_B_CHROMOSOME_RANGE, Zoan::Range<unsigned>::Serialise(pair.bRange_)},
        {KEY_ALLELES, std::move(alleles)},
    };
}

bool ChromosomePair::IsValid() const
{
    return std::all_of(alleles_.begin(), alleles_.end(),
                       [this](auto const& entry)
                       {
                           auto const& [locus, alleles] = entry;
                           return (alleles.first || alleles.second) && (!alleles.first || Contains(aRange_, locus)) &&
                                  (!alleles.second || Contains(bRange_, locus));
                       });
}
