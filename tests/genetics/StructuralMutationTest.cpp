#include "GeneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
enum Kind : std::size_t
{
    RangeDrift = 0,
    DuplicateAllele = 1,
    DeleteAllele = 2,
    EraseLocus = 3,
    InsertRandomGene = 4,
    MoveAllele = 5,
};

std::size_t MirrorKind(std::mt19937& engine)
{
    return std::discrete_distribution<std::size_t>{1, 1, 1, 1, 1, 1}(engine);
}

// Seeds the random source, with no normal value kept, so that the next structural mutation is
// of the given kind and the rest of its draws satisfy wanted (given a copy of the engine after
// the kind was drawn).
template <typename Wanted> void SeedForKind(std::size_t kind, Wanted wanted)
{
    DrainKeptGaussian();
    for (unsigned seed = 1;; ++seed)
    {
        Random::entropy_.seed(seed);
        std::mt19937 mirror = Random::entropy_;
        if (MirrorKind(mirror) == kind && wanted(mirror))
        {
            Random::entropy_.seed(seed);
            return;
        }
    }
}

void SeedForKind(std::size_t kind)
{
    SeedForKind(kind, [](std::mt19937&) { return true; });
}

unsigned const locus = 50;

// One homozygous locus in ranges that hold nothing else, so every slot drawn is that locus.
ChromosomePair SingleLocus(std::shared_ptr<Gene> const& gene)
{
    return Homozygous({locus, locus}, {{locus, gene}});
}

int AlleleCount(ChromosomePair const& pair)
{
    int count = 0;
    for (auto const& [l, alleles] : pair.GetAlleles())
    {
        count += (alleles.first != nullptr) + (alleles.second != nullptr);
    }
    return count;
}
} // namespace

TEST(StructuralMutation, EachKindOnASingleLocus)
{
    auto const gene = MakeGene(5.0);
    struct Case
    {
        std::size_t kind;
        int alleles; // left at the locus afterwards
    };
    std::vector<Case> const cases = {
        {DuplicateAllele, 2},
        {DeleteAllele, 1},
        {EraseLocus, 0},
        {InsertRandomGene, 2},
    };
    for (auto const& [kind, alleles] : cases)
    {
        SeedForKind(kind);
        ChromosomePair pair = SingleLocus(gene);
        pair.MutateStructure();
        EXPECT_EQ(AlleleCount(pair), alleles) << "kind " << kind;
        EXPECT_TRUE(pair.IsValid()) << "kind " << kind;
    }
}

TEST(StructuralMutation, InsertedGeneTakesOneSlotOnly)
{
    SeedForKind(InsertRandomGene);
    auto const gene = MakeGene(5.0);
    ChromosomePair pair = SingleLocus(gene);
    pair.MutateStructure();
    auto const& [a, b] = pair.GetAlleles().at(locus);
    EXPECT_NE(a == gene, b == gene);
    EXPECT_NE((a == gene ? b : a)->GetName(), "TestGene");

    // On an empty pair with equal ranges the new gene sits on one chromosome, the other allele missing.
    SeedForKind(InsertRandomGene);
    ChromosomePair empty({10, 1000000}, {10, 1000000}, {});
    empty.MutateStructure();
    ASSERT_EQ(empty.GetAlleles().size(), 1u);
    EXPECT_EQ(AlleleCount(empty), 1);
}

TEST(StructuralMutation, MovedAlleleLeavesItsSlotUnlessItLandsThere)
{
    auto const gene = MakeGene(5.0);
    for (bool const sameSlot : {true, false})
    {
        // Past the kind: the locus index, the allele's coin, then the destination's coin and locus.
        SeedForKind(MoveAllele,
                    [&](std::mt19937& mirror)
                    {
                        std::uniform_int_distribution<unsigned long long>(0, 0)(mirror);
                        bool const source = Coin(mirror);
                        bool const destination = Coin(mirror);
                        return (source == destination) == sameSlot;
                    });
        ChromosomePair pair = SingleLocus(gene);
        pair.MutateStructure();
        EXPECT_EQ(AlleleCount(pair), sameSlot ? 2 : 1);
    }
}

TEST(StructuralMutation, RangeDriftWrapsAroundTheLocusSpace)
{
    Zoan::Range<unsigned> const aRange{10, 4294967290u};
    Zoan::Range<unsigned> const bRange{4294967290u, 10};
    long long steps[4] = {};
    // Steps that carry A's First below 0 and its Last above 4294967295.
    SeedForKind(RangeDrift,
                [&](std::mt19937& mirror)
                {
                    std::normal_distribution<double> normal(0.0, 1.0);
                    for (auto& step : steps)
                    {
                        step = std::llround(normal(mirror) * 50.0);
                    }
                    return steps[0] < -10 && steps[1] > 5;
                });
    ChromosomePair pair(aRange, bRange, {});
    pair.MutateStructure();

    auto const wrap = [](long long value)
    { return static_cast<unsigned>((value % 4294967296ll + 4294967296ll) % 4294967296ll); };
    EXPECT_EQ(pair.GetARange().First, wrap(10 + steps[0]));
    EXPECT_EQ(pair.GetARange().Last, wrap(4294967290ll + steps[1]));
    EXPECT_EQ(pair.GetBRange().First, wrap(4294967290ll + steps[2]));
    EXPECT_EQ(pair.GetBRange().Last, wrap(10 + steps[3]));
    EXPECT_GT(pair.GetARange().First, 4294967000u);
    EXPECT_LT(pair.GetARange().Last, 300u);
}

TEST(StructuralMutation, InvariantsHoldAfterAnySequenceOfMutations)
{
    Random::entropy_.seed(31);
    std::vector<std::pair<unsigned, std::shared_ptr<Gene>>> genes;
    for (unsigned l = 1000; l <= 1100; l += 10)
    {
        genes.emplace_back(l, MakeGene(l));
    }
    for (int run = 0; run < 20; ++run)
    {
        // Narrow ranges, so that drift pushes loci out of them.
        ChromosomePair pair = Homozygous({1000, 1100}, genes);
        for (int i = 0; i < 150; ++i)
        {
            pair.MutateStructure();
            if (i % 3 == 0)
            {
                pair.MutateGene();
            }
            ASSERT_TRUE(pair.IsValid()) << "run " << run << ", mutation " << i;
        }
    }
}
