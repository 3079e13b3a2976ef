/*
 * Checks the pigment gene's four channels: how they are clamped, drawn, painted onto a phenotype,
 * mutated and written as JSON. ExpectChannels compares them exactly, which works because the
 * expected values are either given outright or drawn again from the same seed. Expression tests
 * start from a fresh Phenotype and read back both its colour and its metabolism. Mutation tests go
 * through Copy(n), which also shifts the dominance, or through PigmentProbe when a single mutation
 * has to run alone.
 */
#include "GenomeTestSupport.h"

#include "genetics/genes/GenePigment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

using namespace GenomeTesting;

namespace
{

// The order alpha, red, green, blue is that of the constructor, so a test can pass the same list
// to both.
void ExpectChannels(GenePigment const& gene, double alpha, double red, double green, double blue)
{
    EXPECT_EQ(gene.alpha_, alpha);
    EXPECT_EQ(gene.red_, red);
    EXPECT_EQ(gene.green_, green);
    EXPECT_EQ(gene.blue_, blue);
}

TEST(GenePigmentTest, ConstructorClampsEachChannelButNotTheDominance)
{
    GenePigment const gene(1.5, -0.2, 0.5, 0.5, 10.0);
    ExpectChannels(gene, 1.0, 0.0, 0.5, 0.5);
    EXPECT_EQ(gene.GetDominance(), 10.0);
    // A dominance far below zero is kept as given, even next to channels that do get clamped.
    EXPECT_EQ(GenePigment(0.5, 0.5, 2.0, -7.0, -300.0).GetDominance(), -300.0);
}

TEST(GenePigmentTest, RandomPigmentDrawsAlphaRedGreenBlueThenDominance)
{
    Reseed(99);
    // Each draw is a statement of its own because the order of evaluation of function arguments is
    // unspecified, and the order is what is being tested.
    double const alpha = Random::Number(0.0, 1.0);
    double const red = Random::Number(0.0, 1.0);
    double const green = Random::Number(0.0, 1.0);
    double const blue = Random::Number(0.0, 1.0);
    double const dominance = Random::Number(0.0, 100.0);

    Reseed(99);
    GenePigment const constructed;
    ExpectChannels(constructed, alpha, red, green, blue);
    EXPECT_EQ(constructed.GetDominance(), dominance);

    // Generate must consume the same five numbers as the default constructor, so a draw added to
    // either one alone would show up here.
    Reseed(99);
    auto const generated = GenePigment::Generate();
    ExpectChannels(*generated, alpha, red, green, blue);
    EXPECT_EQ(generated->GetDominance(), dominance);
}

TEST(GenePigmentTest, ExpressionLaysEachPigmentOverTheColourSoFar)
{
    struct Case
    {
        char const* name;
        // The pointers do not own anything; the pigments are declared ahead of the cases and
        // outlive them.
        std::vector<GenePigment const*> pigments;
        QColor expected;
        int tolerance; // the painter's own rounding of a half-covered channel
    };
    GenePigment const opaque(1.0, 0.2, 0.4, 0.6, 1.0);
    GenePigment const clear(0.0, 1.0, 1.0, 1.0, 1.0);
    GenePigment const halfWhite(0.5, 1.0, 1.0, 1.0, 1.0);
    GenePigment const opaqueRed(1.0, 1.0, 0.0, 0.0, 1.0);
    // A channel becomes its share of 255: 0.2, 0.4 and 0.6 give 51, 102 and 153. Half white over
    // black comes to 127.5, which has no exact integer, so that case alone allows a difference of
    // one.
    Case const cases[] = {
        {"opaque gives its own colour", {&opaque}, QColor(51, 102, 153), 0},
        {"transparent over the start gives black", {&clear}, QColor(0, 0, 0), 0},
        {"half white over black gives mid grey", {&halfWhite}, QColor(128, 128, 128), 1},
        {"the second opaque pigment covers the first", {&opaque, &opaqueRed}, QColor(255, 0, 0), 0},
        {"transparent leaves the colour so far", {&opaqueRed, &clear}, QColor(255, 0, 0), 0},
    };
    auto swimmer = MakeSwimmer();
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new phenotype for each case keeps the colour and cost of the previous case out of this
        // one.
        Phenotype phenotype;
        for (GenePigment const* pigment : c.pigments)
        {
            pigment->ExpressGene(*swimmer, phenotype);
        }
        // An invalid QColor also reads as black, so without this check the transparent case would
        // pass even if no colour had been set.
        ASSERT_TRUE(phenotype.colour.isValid());
        EXPECT_EQ(phenotype.colour.alpha(), 255);
        EXPECT_NEAR(phenotype.colour.red(), c.expected.red(), c.tolerance);
        EXPECT_NEAR(phenotype.colour.green(), c.expected.green(), c.tolerance);
        EXPECT_NEAR(phenotype.colour.blue(), c.expected.blue(), c.tolerance);
        // The charge is per expressed pigment, whether or not it can be seen: the case of red
        // followed by a transparent pigment pays 2e-7.
        EXPECT_DOUBLE_EQ(phenotype.baseMetabolism, 0.00002 + 1e-7 * static_cast<double>(c.pigments.size()));
    }
}

TEST(GenePigmentTest, OnlyTheDominantPigmentOfALocusColoursAndPays)
{
    auto const recessive = std::make_shared<GenePigment>(1.0, 0.0, 0.0, 1.0, 10.0);
    auto const dominant = std::make_shared<GenePigment>(1.0, 0.0, 1.0, 0.0, 20.0);
    std::vector<ChromosomePair> pairs;
    // The dominant green allele stands second, so simply taking the first would give blue.
    // Expressing both would add 2e-7 to the metabolism where 1e-7 is expected.
    pairs.push_back(MakePair(0, 100, {{3, {recessive, dominant}}}));
    Genome const genome(std::move(pairs), 0, 0);

    auto swimmer = MakeSwimmer();
    Phenotype const phenotype = genome.GetPhenoType(*swimmer);
    EXPECT_EQ(phenotype.colour, QColor(0, 255, 0));
    EXPECT_DOUBLE_EQ(phenotype.baseMetabolism, 0.00002 + 1e-7);
}

TEST(GenePigmentTest, CopyHasTheSameValuesAndMutatesOnItsOwn)
{
    GenePigment const original(0.1, 0.2, 0.3, 0.4, 50.0);
    auto const copy = std::static_pointer_cast<GenePigment>(original.Copy());
    ExpectChannels(*copy, 0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(copy->GetDominance(), 50.0);

    // The registered mutations are callables without arguments, so each gene's must act on that
    // gene. If the copy's still acted on the original, the checks of the original below would
    // fail.
    auto const mutated = std::static_pointer_cast<GenePigment>(original.Copy(20));
    EXPECT_NE(mutated->GetDominance(), 50.0);
    ExpectChannels(original, 0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(original.GetDominance(), 50.0);
}

// A single mutation nudges one channel (400 of 426), or all four (25) or redraws all four (1).
TEST(GenePigmentTest, MutationsChangeOneChannelOrAllFourByTheirWeights)
{
    // The channels start in mid-range so that a nudge shows as a change. At 1.0, an upward nudge
    // would be clamped back and counted as no change.
    GenePigment const original(0.5, 0.5, 0.5, 0.5, 50.0);
    int const trials = 8000;
    int oneChanged = 0;
    int allChanged = 0;
    for (int trial = 0; trial < trials; ++trial)
    {
        auto const mutated = std::static_pointer_cast<GenePigment>(original.Copy(1));
        // Each comparison adds 0 or 1, so the sum is the number of channels that moved.
        int const changed =
            (mutated->alpha_ != 0.5) + (mutated->red_ != 0.5) + (mutated->green_ != 0.5) + (mutated->blue_ != 0.5);
        oneChanged += changed == 1;
        allChanged += changed == 4;
    }
    // The standard deviation of this share over 8000 trials is about 0.0027, so 0.012 allows over
    // four of them. In numbers, about 7512 single changes are expected, give or take 96.
    EXPECT_NEAR(oneChanged / double(trials), 400.0 / 426.0, 0.012);
    EXPECT_NEAR(allChanged / double(trials), 26.0 / 426.0, 0.012);
}

// Runs one registered mutation on its own, without the dominance drift that follows it in a full mutation.
class PigmentProbe : public GenePigment
{
public:
    using GenePigment::GenePigment;
    // The index is the position in which the mutation was registered; at() throws for one that
    // does not exist. The mutation changes this gene itself, not a copy.
    void Run(std::size_t index) { mutations_.at(index)(); }
};

// The mutations that change all four channels draw for them in the order alpha, red, green, blue.
TEST(GenePigmentTest, FourChannelMutationsDrawAlphaRedGreenBlue)
{
    struct Case
    {
        char const* name;
        std::size_t mutation;
        double (*draw)(double channel);
    };
    Case const cases[] = {
        {"nudge all", 4, [](double channel) { return std::clamp(channel + Random::Gaussian(0.0, 0.1), 0.0, 1.0); }},
        {"redraw all", 5, [](double) { return Random::Number(0.0, 1.0); }},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reseed(31);
        // The starting values match those given to the probe below, since a nudge depends on the
        // channel it starts from.
        double const alpha = c.draw(0.2);
        double const red = c.draw(0.4);
        double const green = c.draw(0.6);
        double const blue = c.draw(0.8);

        Reseed(31);
        // Building a gene from given values must draw nothing, or Run would start later in the
        // sequence than the four draws above.
        PigmentProbe gene(0.2, 0.4, 0.6, 0.8, 50.0);
        gene.Run(c.mutation);
        ExpectChannels(gene, alpha, red, green, blue);
    }
}

TEST(GenePigmentTest, MutatedChannelsStayWithinTheirBounds)
{
    // Each channel sits on a bound, so a nudge outwards has to be cut back: 1.0 plus 0.05 stays
    // 1.0, and 0.0 minus 0.05 stays 0.0.
    GenePigment const saturated(1.0, 0.0, 1.0, 0.0, 50.0);
    bool heldAtOne = false;
    bool heldAtZero = false;
    for (int trial = 0; trial < 500; ++trial)
    {
        auto const mutated = std::static_pointer_cast<GenePigment>(saturated.Copy(3));
        EXPECT_TRUE(mutated->IsValid());
        // One trial in which both upper channels end at exactly 1.0 is enough to set the flag; the
        // other flag does the same for the two channels at zero.
        heldAtOne |= mutated->alpha_ == 1.0 && mutated->green_ == 1.0;
        heldAtZero |= mutated->red_ == 0.0 && mutated->blue_ == 0.0;
    }
    EXPECT_TRUE(heldAtOne);
    EXPECT_TRUE(heldAtZero);
}

TEST(GenePigmentTest, JsonHoldsTheChannelsAndDominanceAsFloatingPointNumbers)
{
    GenePigment const gene(0.25, 0.25, 0.25, 0.25, 50.0);
    EXPECT_EQ(gene.GetName(), "GenePigment");
    // Keys come out sorted by byte, which puts dominance between b and g. The 50.0 keeps its
    // decimal part because it is stored as a floating-point number; an integer would print as 50.
    EXPECT_EQ(gene.Serialise().dump(), R"({"a":0.25,"b":0.25,"dominance":50.0,"g":0.25,"r":0.25})");
}

} // namespace
