/*
 * Pins down the behaviour that the trait sense genes share. Tests build a probe from fixed
 * normalisers, run one registered mutation by index and compare the outcome exactly. To know the
 * outcome of a random step, a test copies Random's engine just before the run and repeats the
 * expected draws on the copy, so the order and the kind of draws are part of what is checked.
 * Normal draws also need the kept Gaussian value cleared first, or gene and copy fall out of step.
 */
#include "TraitSenseGeneSupport.h"

#include "genetics/genes/GeneSenseTraitsTouching.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TraitSenseTesting;

namespace
{
// The touching gene adds nothing to its bases, so it shows the base's behaviour alone.
using BaseProbe = Probe<GeneSenseTraitsTouching>;

// The first normaliser's source range runs downwards, 10 to 2, which lets a test see whether a
// range is kept as given or put in order. Genes take the list over, so a second call supplies the
// untouched values to compare with.
std::vector<Normaliser> TwoNormalisers()
{
    return {MakeNormaliser(Trait::Energy, {10.0, 2.0}, {0.0, -1.0}),
            MakeNormaliser(Trait::Green, {0.0, 0.9}, {0.0, 1.0})};
}

void ExpectSameNormaliser(Normaliser const& actual, Normaliser const& expected)
{
    ExpectSameNormalisers({actual}, {expected});
}
} // namespace

TEST(GeneSenseTraitsBase, KeysDifferFromEachOtherAndFromTheOtherMembers)
{
    EXPECT_EQ(GeneSenseTraitsBase::KEY_TRANSFORM, "Transform");
    EXPECT_EQ(GeneSenseTraitsBase::KEY_TRAIT_NORMALISERS, "TraitNormalisers");
    for (char const* other : {"dominance", "Network", "Outputs", "Radius", "Distance", "Rotation"})
    {
        EXPECT_NE(GeneSenseTraitsBase::KEY_TRANSFORM, other);
        EXPECT_NE(GeneSenseTraitsBase::KEY_TRAIT_NORMALISERS, other);
    }
}

TEST(GeneSenseTraitsBase, FreshGeneDrawsDominanceThenConnectorAndIsAsWideAsItsList)
{
    // Repeats the constructor's draws in its own order: dominance, then the connector's weights.
    // Drawing them the other way round from the same seed would change both.
    Reseed(11);
    double const dominance = Random::Number(0.0, 100.0);
    NeuralNetworkConnector const connector(2, 7);

    Reseed(11);
    BaseProbe const gene(TwoNormalisers(), 3, 7, {0.0, 5.0, 1.0});
    EXPECT_EQ(gene.GetDominance(), dominance);
    EXPECT_EQ(gene.GetOutputConnections()->connections_, connector.connections_);
    EXPECT_EQ(gene.GetNetwork()->width_, 2u);
    EXPECT_EQ(gene.GetNetwork()->layers_, NeuralNetwork::CreatePassThroughLayers(3, 2));
    EXPECT_TRUE(gene.IsValid());
}

// Steps scale with the value: one thirtieth of it is the spread, so y = 24 moves with a spread of
// 0.8 and rotation 0.6 with 0.02. An x of 0 has a spread of 0 and stays put, yet still uses up a
// draw.
TEST(GeneSenseTraitsBase, TransformNudgeDrawsXYRotationAndNeverMovesAZero)
{
    Reseed(5);
    BaseProbe gene(TwoNormalisers(), 0, 7, {0.0, 24.0, 0.6});
    DrainKeptGaussian();
    std::mt19937 mirror = Random::entropy_;
    gene.Run(TRANSFORM_NUDGE);

    // One distribution serves the three draws because it may make values in pairs and keep the
    // second; a new object per draw would take other numbers from the engine.
    std::normal_distribution<double> normal(0.0, 1.0);
    normal(mirror); // the draw for x, whose spread is 0
    double const y = 24.0 + normal(mirror) * (24.0 * (1.0 / 30.0));
    double const rotation = 0.6 + normal(mirror) * (0.6 * (1.0 / 30.0));
    EXPECT_EQ(gene.GetTransform().x, 0.0);
    EXPECT_EQ(gene.GetTransform().y, y);
    EXPECT_EQ(gene.GetTransform().rotation, rotation);
}

TEST(GeneSenseTraitsBase, SourceNudgeOrdersTheBoundsThenNudgesEach)
{
    Reseed(8);
    // Only the source range is put in order: {10, 2} becomes {2, 10} before the steps, so the
    // first draw belongs to 2 and the second to 10. The target stays {0, -1} as given.
    BaseProbe gene({MakeNormaliser(Trait::Energy, {10.0, 2.0}, {0.0, -1.0})}, 0, 7, {0.0, 0.0, 0.0});
    DrainKeptGaussian();
    std::mt19937 mirror = Random::entropy_;
    gene.Run(SOURCE_NUDGE);

    // The pick among one normaliser is repeated too, so the copy stays in step whether or not a
    // range of one value uses up a draw.
    std::uniform_int_distribution<std::uint64_t>(0, 0)(mirror);
    std::normal_distribution<double> normal(0.0, 1.0);
    double const first = 2.0 + normal(mirror) * (2.0 * (1.0 / 30.0));
    double const last = 10.0 + normal(mirror) * (10.0 * (1.0 / 30.0));
    auto const& converter = gene.GetNormalisers()[0].converter;
    EXPECT_EQ(converter.GetFrom().First, first);
    EXPECT_EQ(converter.GetFrom().Last, last);
    EXPECT_EQ(converter.GetTo().First, 0.0);
    EXPECT_EQ(converter.GetTo().Last, -1.0);
}

TEST(GeneSenseTraitsBase, TargetRedrawReplacesOneEndAndKeepsTheOtherOrderedEnd)
{
    // From {0, -1}: either {U(-1, 1), 0} (the larger end kept last) or {-1, U(-1, 1)} (the smaller kept first).
    bool sawFirstRedrawn = false;
    bool sawLastRedrawn = false;
    for (unsigned seed = 0; seed < 40; ++seed)
    {
        Reseed(seed);
        BaseProbe gene({MakeNormaliser(Trait::Size, {0.0, 30.0}, {0.0, -1.0})}, 0, 7, {0.0, 0.0, 0.0});
        gene.Run(TARGET_REDRAW);
        auto const to = gene.GetNormalisers()[0].converter.GetTo();
        EXPECT_EQ(gene.GetNormalisers()[0].converter.GetFrom().Last, 30.0);
        if (to.Last == 0.0)
        {
            sawFirstRedrawn = true;
            EXPECT_GE(to.First, -1.0);
            EXPECT_LE(to.First, 1.0);
        }
        else
        {
            sawLastRedrawn = true;
            EXPECT_EQ(to.First, -1.0);
            EXPECT_GE(to.Last, -1.0);
            EXPECT_LE(to.Last, 1.0);
        }
    }
    EXPECT_TRUE(sawFirstRedrawn);
    EXPECT_TRUE(sawLastRedrawn);
}

TEST(GeneSenseTraitsBase, TraitChangeKeepsTheConverter)
{
    Reseed(3);
    BaseProbe gene(TwoNormalisers(), 0, 7, {0.0, 0.0, 0.0});
    std::mt19937 mirror = Random::entropy_;
    gene.Run(TRAIT_CHANGE);

    std::uniform_int_distribution<std::uint64_t> index(0, 1);
    std::size_t const changed = index(mirror);
    // The trait comes from the same distribution with new bounds, 0 to 8, after the normaliser's
    // index. It may equal the old trait, which the expected value allows for.
    index.param(decltype(index)::param_type(0, 8));
    Trait const trait = SenseTraitsBase::ALL_TRAITS[index(mirror)];

    Normaliser expected = TwoNormalisers()[changed];
    expected.trait = trait;
    ExpectSameNormaliser(gene.GetNormalisers()[changed], expected);
    ExpectSameNormaliser(gene.GetNormalisers()[1 - changed], TwoNormalisers()[1 - changed]);
}

TEST(GeneSenseTraitsBase, RangeAndTraitMutationsOfAnEmptyListChangeNothing)
{
    BaseProbe gene({}, 0, 7, {0.0, 0.0, 0.0});
    for (std::size_t mutation : {SOURCE_NUDGE, TARGET_REDRAW, TRAIT_CHANGE})
    {
        // The mutations have to leave before drawing, since there is no index to pick from; an
        // unchanged engine shows that they did.
        std::mt19937 const before = Random::entropy_;
        gene.Run(mutation);
        EXPECT_TRUE(gene.GetNormalisers().empty());
        EXPECT_EQ(Random::entropy_, before);
    }
    EXPECT_EQ(gene.GetSerialisedTraitNormalisers(), nlohmann::json::array());
}

TEST(GeneSenseTraitsBase, WithoutHiddenLayersInputsAreOnlyInsertedAtTheFront)
{
    Reseed(21);
    BaseProbe gene(TwoNormalisers(), 0, 7, {0.0, 0.0, 0.0});
    gene.Run(REMOVE_INPUT);
    ASSERT_EQ(gene.GetNormalisers().size(), 2u);

    gene.Run(INSERT_INPUT);
    auto const& normalisers = gene.GetNormalisers();
    ASSERT_EQ(normalisers.size(), 3u);
    // The new one is a default normalisation; the old ones follow in their order.
    auto const& inserted = normalisers[0].converter;
    EXPECT_EQ(inserted.GetFrom().First, 0.0);
    EXPECT_EQ(inserted.GetTo().First, 0.0);
    EXPECT_EQ(std::abs(inserted.GetTo().Last), 1.0);
    ExpectSameNormaliser(normalisers[1], TwoNormalisers()[0]);
    ExpectSameNormaliser(normalisers[2], TwoNormalisers()[1]);
    // The new row is zero, so the inserted input adds nothing to the outputs until a weight
    // changes.
    EXPECT_EQ(gene.GetOutputConnections()->connections_[0], std::vector<double>(7, 0.0));
    EXPECT_TRUE(gene.IsValid());
}

TEST(GeneSenseTraitsBase, InputInsertAndRemoveKeepListNetworkAndConnectorInStep)
{
    Reseed(4);
    BaseProbe gene(TwoNormalisers(), 1, 7, {0.0, 0.0, 0.0});
    auto const rowsBefore = gene.GetOutputConnections()->connections_;
    for (int i = 0; i < 30; ++i)
    {
        gene.Run(INSERT_INPUT);
        ASSERT_TRUE(gene.IsValid());
    }
    EXPECT_EQ(gene.GetNormalisers().size(), 32u);
    // The two original normalisers keep their relative order and stay paired with their connector rows.
    auto const& rows = gene.GetOutputConnections()->connections_;
    // Inserted rows are zero, so the drawn weights of the original rows identify them wherever
    // they have moved.
    auto const first = std::ranges::find(rows, rowsBefore[0]) - rows.begin();
    auto const second = std::ranges::find(rows, rowsBefore[1]) - rows.begin();
    ASSERT_LT(first, second);
    ExpectSameNormaliser(gene.GetNormalisers()[first], TwoNormalisers()[0]);
    ExpectSameNormaliser(gene.GetNormalisers()[second], TwoNormalisers()[1]);

    // Going from 32 inputs to 1 takes 31 removals; the runs left over find a single input and must
    // keep it.
    for (int i = 0; i < 40; ++i)
    {
        gene.Run(REMOVE_INPUT);
        ASSERT_TRUE(gene.IsValid());
    }
    EXPECT_EQ(gene.GetNormalisers().size(), 1u);
}

TEST(GeneSenseTraitsBase, SerialisedListHoldsOneObjectPerNormaliserInOrder)
{
    BaseProbe const gene(TwoNormalisers(), 0, 7, {0.0, 0.0, 0.0});
    // Traits are written as numbers, and the source range keeps its given direction, 10 to 2.
    // Array order counts in the comparison, member order within an object does not.
    nlohmann::json const expected = nlohmann::json::parse(R"([
        {"Converter": {"From": {"First": 10.0, "Last": 2.0}, "To": {"First": 0.0, "Last": -1.0}}, "Trait": 3},
        {"Converter": {"From": {"First": 0.0, "Last": 0.9}, "To": {"First": 0.0, "Last": 1.0}}, "Trait": 1}
    ])");
    EXPECT_EQ(gene.GetSerialisedTraitNormalisers(), expected);
}

TEST(GeneSenseTraitsBase, ValidationRefusesMismatchedListsAndUnknownTraits)
{
    auto const network = std::make_shared<NeuralNetwork>(1, 2, NeuralNetwork::InitialWeights::PassThrough);
    auto const connector = std::make_shared<NeuralNetworkConnector>(2, 7);
    EXPECT_TRUE(BaseProbe(TwoNormalisers(), network, connector, {0.0, 0.0, 0.0}, 1.0).IsValid());
#ifdef NDEBUG
    // Debug builds stop at construction instead, before such a gene can express a sense that would fail in a tick.
    auto const narrow = std::make_shared<NeuralNetworkConnector>(1, 7);
    EXPECT_FALSE(BaseProbe(TwoNormalisers(), network, narrow, {0.0, 0.0, 0.0}, 1.0).IsValid());
    auto unknown = TwoNormalisers();
    // Traits are picked by index 0 to 8, so 9 lies outside them.
    unknown[1].trait = static_cast<Trait>(9);
    EXPECT_FALSE(BaseProbe(std::move(unknown), network, connector, {0.0, 0.0, 0.0}, 1.0).IsValid());
#endif
}
