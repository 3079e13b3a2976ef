/*
 * Breeds, mutates, expresses and serialises genomes. An offspring starts as index-matched pairs
 * recombined from both parents, takes the averages of their mutation counters, and is then mutated
 * in place before anyone else holds it. Counting and expression both go through ForEach, so they
 * see the same alleles in the same order. The pair index helpers need at least one pair, which is
 * why mutation checks for an empty list before calling them.
 */
#include "genetics/Genome.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/Random.h"
#include "genetics/ChromosomePair.h"
#include "genetics/Gene.h"
#include "world/UniverseParameters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace
{
// Every gene generator is given this brain width, so a swimmer without a brain gene gets one of it.
constexpr unsigned DEFAULT_BRAIN_WIDTH = 7;

// The enumerators stand in the order of the weights in DrawChromosomeMutation, which casts the
// drawn index straight to this type; reordering one list without the other changes the odds.
enum class ChromosomeMutation
{
    Structure,
    DuplicatePair,
    DeletePair,
    DuplicateGenome,
};

// A Gaussian count truncated toward zero; negative draws and NaN give 0, and draws past the unsigned range are held
// at its top so the conversion stays defined.
unsigned ToCount(double draw)
{
    // The negated test is what catches NaN: a plain draw <= 0.0 would be false for it and let it
    // reach the cast.
    if (!(draw > 0.0))
    {
        return 0;
    }
    // The fraction is dropped, so 2.9 gives 2 and 0.7 gives 0.
    return static_cast<unsigned>(std::min(draw, static_cast<double>(std::numeric_limits<unsigned>::max())));
}

ChromosomeMutation DrawChromosomeMutation()
{
    // The weights sum to 0.982 and the distribution normalises them, so a structure change comes
    // up about 91.6% of the time, a pair duplication or deletion about 4.1% each and a genome
    // duplication about 0.2%.
    static std::discrete_distribution<int> kinds{0.9, 0.04, 0.04, 0.002};
    return static_cast<ChromosomeMutation>(kinds(Random::entropy_));
}

std::size_t DrawPairIndex(std::size_t pairCount)
{
    // Needs pairCount of at least 1, since 0 - 1 would wrap to the largest unsigned value.
    return Random::Number<unsigned long long>(0ull, pairCount - 1);
}

// Two nested draws on purpose: pairs near the front are deleted more often than pairs near the back.
std::size_t DrawDeletionIndex(std::size_t pairCount)
{
    // With 3 pairs and even draws the bound is 0, 1 or 2, which gives index 0 a chance of 11/18,
    // index 1 of 5/18 and index 2 of 2/18.
    int const bound = Random::Number<int>(0, static_cast<int>(pairCount) - 1);
    int const index = Random::Number<int>(0, bound);
    return static_cast<std::size_t>(index);
}
} // namespace

Genome::Genome(std::vector<std::shared_ptr<Gene>>&& genes) : geneMutationCount_(0), chromosomeMutationCount_(0)
{
    // An empty gene list still makes one pair, so such a genome has no genes but is not without
    // chromosomes.
    chromosomes_.emplace_back(std::move(genes));
}

Genome::Genome(std::vector<ChromosomePair>&& chromosomes, std::uint64_t geneMutationCount,
               std::uint64_t chromosomeMutationCount)
    : geneMutationCount_(geneMutationCount), chromosomeMutationCount_(chromosomeMutationCount),
      chromosomes_(std::move(chromosomes))
{
}

std::shared_ptr<Genome> Genome::CreateOffspring(Genome const& a, Genome const& b, UniverseParameters const& parameters)
{
    // Pairs are matched by position, so the counts must agree. Two parents without pairs pass this
    // test and are turned away by the check after mutation.
    if (a.chromosomes_.size() != b.chromosomes_.size())
    {
        return nullptr;
    }

    std::vector<ChromosomePair> chromosomes;
    chromosomes.reserve(a.chromosomes_.size());
    for (std::size_t i = 0; i < a.chromosomes_.size(); ++i)
    {
        // One pair that cannot be recombined abandons the whole child; the pairs built so far are
        // dropped.
        std::optional<ChromosomePair> child = ChromosomePair::Recombine(a.chromosomes_[i], b.chromosomes_[i]);
        if (!child)
        {
            return nullptr;
        }
        chromosomes.push_back(std::move(*child));
    }

    // Halves taken apart so that the sum of two large counters cannot wrap.
    auto const average = [](std::uint64_t x, std::uint64_t y) { return x / 2 + y / 2 + (x & y & 1u); };
    // The last term restores the 1 lost when both halves were odd: 5 and 7 give 2 + 3 + 1 = 6,
    // while 5 and 4 give 2 + 2 + 0 = 4, rounded down.
    auto child = std::make_shared<Genome>(std::move(chromosomes), average(a.geneMutationCount_, b.geneMutationCount_),
                                          average(a.chromosomeMutationCount_, b.chromosomeMutationCount_));
    child->Mutate(parameters);
    // Deletions during the mutation may have taken the last pair.
    if (child->chromosomes_.empty())
    {
        return nullptr;
    }
    return child;
}

// Both counts are drawn before anything changes. Chromosome mutations are applied first, so the
// gene mutations fall on the pairs that remain or were added.
void Genome::Mutate(UniverseParameters const& parameters)
{
    double const geneDraw = Random::Gaussian(parameters.meanGeneMutationCount, std::abs(parameters.geneMutationStdDev));
    double const chromosomeDraw =
        Random::Gaussian(parameters.meanChromosomeMutationCount, std::abs(parameters.chromosomeMutationStdDev));
    unsigned const geneMutations = ToCount(geneDraw);
    unsigned const chromosomeMutations = ToCount(chromosomeDraw);

    // The counters rise by the numbers drawn, so a mutation that finds nothing to act on is
    // counted as well.
    geneMutationCount_ += geneMutations;
    chromosomeMutationCount_ += chromosomeMutations;

    for (unsigned i = 0; i < chromosomeMutations; ++i)
    {
        ChromosomeMutation const kind = DrawChromosomeMutation();
        // Without pairs no kind has anything to act on (a duplicated empty genome stays empty).
        if (chromosomes_.empty())
        {
            continue;
        }
        switch (kind)
        {
        case ChromosomeMutation::Structure:
            chromosomes_[DrawPairIndex(chromosomes_.size())].MutateStructure();
            break;
        case ChromosomeMutation::DuplicatePair:
        {
            ChromosomePair copy = chromosomes_[DrawPairIndex(chromosomes_.size())];
            // The copy goes to the end and leaves the other indices alone, but the genome now fits
            // only partners with the new pair count.
            chromosomes_.push_back(std::move(copy));
            break;
        }
        case ChromosomeMutation::DeletePair:
            // Later pairs move down one place, which also changes which of a partner's pairs they
            // will meet in recombination.
            chromosomes_.erase(chromosomes_.begin() +
                               static_cast<std::ptrdiff_t>(DrawDeletionIndex(chromosomes_.size())));
            break;
        case ChromosomeMutation::DuplicateGenome:
        {
            // Copied first: inserting a vector's own range into it would read pairs its growth has moved.
            std::vector<ChromosomePair> copies = chromosomes_;
            // Pairs 0 1 2 become 0 1 2 0 1 2.
            chromosomes_.insert(chromosomes_.end(), copies.begin(), copies.end());
            break;
        }
        }
    }

    // The loop below would otherwise ask for an index into an empty list.
    if (chromosomes_.empty())
    {
        return;
    }
    for (unsigned i = 0; i < geneMutations; ++i)
    {
        chromosomes_[DrawPairIndex(chromosomes_.size())].MutateGene();
    }
}

void Genome::ForEach(std::function<void(Gene const&)> const& action) const
{
    for (ChromosomePair const& pair : chromosomes_)
    {
        pair.ForEach(action);
    }
}

std::uint64_t Genome::GetGeneCount() const
{
    std::uint64_t count = 0;
    ForEach([&count](Gene const&) { ++count; });
    return count;
}

Phenotype Genome::GetPhenoType(Swimmer& swimmer) const
{
    Phenotype phenotype;
    // Order matters here: costs add up over the genes, but a later brain gene replaces the network
    // of an earlier one.
    ForEach([&](Gene const& gene) { gene.ExpressGene(swimmer, phenotype); });
    // The fallback brain adds no metabolism, whereas a gene carrying the same single layer of
    // width 7 would add (1 + 1) x 7 x 1.5e-7 = 2.1e-6.
    if (!phenotype.brain)
    {
        phenotype.brain =
            std::make_shared<NeuralNetwork>(1u, DEFAULT_BRAIN_WIDTH, NeuralNetwork::InitialWeights::PassThrough);
    }
    return phenotype;
}

nlohmann::json Genome::Serialise(std::shared_ptr<Genome> const& genome)
{
    if (!genome)
    {
        return nlohmann::json::object();
    }
    nlohmann::json chromosomes = nlohmann::json::array();
    for (ChromosomePair const& pair : genome->chromosomes_)
    {
        chromosomes.push_back(ChromosomePair::Serialise(pair));
    }
    // Each inner list is a string followed by a value, which makes the JSON library read the
    // braces as an object rather than an array.
    return {
        {KEY_GENE_MUTATION_COUNT, genome->geneMutationCount_},
        {KEY_CHROMOSOME_MUTATION_COUNT, genome->chromosomeMutationCount_},
        {KEY_CHROMOSOMES, std::move(chromosomes)},
    };
}

fmt::format_context::iterator fmt::formatter<Genome>::format(Genome const& genome, format_context& context) const
{
    std::uint64_t const pairs = genome.chromosomes_.size();
    std::uint64_t const mutations = genome.geneMutationCount_ + genome.chromosomeMutationCount_;
    return fmt::format_to(context.out(), "{} chromosomes, {} genes, {} mutations", pairs, genome.GetGeneCount(),
                          mutations);
}
