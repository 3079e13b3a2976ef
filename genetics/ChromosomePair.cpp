#include "genetics/ChromosomePair.h"

#include "foundation/Random.h"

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
    std::int64_t const end = std::min(Max(ra), Max(rb));
    std::int64_t const start = std::max(Min(ra), Min(rb));
    if (end == start)
    {
        return 1.0;
    }
    std::int64_t const span = std::int64_t{std::max(Max(ra), Max(rb))} - std::int64_t{std::min(Min(ra), Min(rb))};
    return static_cast<double>(end - start) / static_cast<double>(span);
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
        unsigned const locus = Random::Number<unsigned>(Min(aRange_), Max(aRange_));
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
    std::shared_ptr<Gene>& allele = Gene::GetRandom(RandomLocus()->second);
    if (allele)
    {
        allele = allele->Copy(1);
    }
}

ChromosomePair::AlleleMap::iterator ChromosomePair::RandomLocus()
{
    auto const index = Random::Number<unsigned long long>(0ull, alleles_.size() - 1);
    return std::next(alleles_.begin(), static_cast<std::ptrdiff_t>(index));
}

std::optional<ChromosomePair> ChromosomePair::Recombine(ChromosomePair const& a, ChromosomePair const& b)
{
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
            h += entry.first ? -1 : 1;
        }
    }

    double const unpairedThreshold = Random::Number<double>(0.01, 0.05);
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
        if (crossoverCount % 2 == 1)
        {
            std::swap(ra.First, rb.First);
        }

        auto point = points.cbegin();
        for (auto& [locus, alleles] : combined)
        {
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
