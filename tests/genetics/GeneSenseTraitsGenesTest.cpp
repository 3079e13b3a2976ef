/*
 * Holds the four trait sense genes to their shared contract and to what each adds. Tests that
 * apply to the four alike loop over one table of ways to make a gene, its expected weights and
 * JSON members, and a check that survives mutation. Generation is tested by drawing the expected
 * values first, then reseeding and generating, so exact equality also fixes the order of draws.
 * The later tests follow a gene into a Phenotype and check the sense that comes out: its place,
 * its cost and what it reads.
 */
#include "TraitSenseGeneSupport.h"

#include "genetics/genes/GeneSenseTraitsInArea.h"
#include "genetics/genes/GeneSenseTraitsRaycast.h"
#include "genetics/genes/GeneSenseTraitsSelf.h"
#include "genetics/genes/GeneSenseTraitsTouching.h"
#include "world/EntityContainerInterface.h"
#include "world/UniverseParameters.h"
#include "world/organs/SenseTraitsInArea.h"
#include "world/organs/SenseTraitsRaycast.h"
#include "world/organs/SenseTraitsSelf.h"
#include "world/organs/SenseTraitsTouching.h"
#include "world/support/FakeContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>

using namespace TraitSenseTesting;

namespace
{
constexpr double TWO_PI = 2.0 * std::numbers::pi;

std::vector<Normaliser> OneNormaliser()
{
    return {MakeNormaliser(Trait::Presence, {0.0, 10.0}, {0.0, 1.0})};
}

// One row per gene type: how to make one from fixed values and at random, and what must hold of it for ever.
struct GeneKind
{
    std::string name;
    // Makes the gene from given normalisers with seven outputs; the kind's other values are fixed
    // inside the row's function.
    std::function<std::shared_ptr<GeneSenseTraitsBase>(std::vector<Normaliser>&&, unsigned hiddenLayers)> make;
    std::function<std::shared_ptr<Gene>(unsigned)> generate;
    // Weights the kind registers after the ten of its bases, in order of registration; empty if it
    // adds none.
    std::vector<double> ownWeights;
    std::set<std::string> ownKeys;
    // Runs on generated genes and again after each of hundreds of mutated copies, so it may only
    // ask for what no mutation can undo. Bounds that hold at generation alone are tested
    // separately.
    std::function<void(GeneSenseTraitsBase const&)> expectInvariant;
};

// For kinds without an offset of their own. Transform steps are scaled by the current value, so a
// zero stays exactly zero however often the gene mutates, and exact comparison is right.
void ExpectZeroTransform(GeneSenseTraitsBase const& gene)
{
    EXPECT_EQ(gene.GetTransform().x, 0.0);
    EXPECT_EQ(gene.GetTransform().y, 0.0);
    EXPECT_EQ(gene.GetTransform().rotation, 0.0);
}

// Built once, on the first call, and shared by the tests. The order is area, ray, self, touching,
// and the weights test pairs its own list with it by index.
std::vector<GeneKind> const& Kinds()
{
    static std::vector<GeneKind> const kinds = {
        {"GeneSenseTraitsInArea",
         [](std::vector<Normaliser>&& normalisers, unsigned layers) {
             return std::make_shared<GeneSenseTraitsInArea>(std::move(normalisers), layers, 7,
                                                            Transform{0.0, 24.0, 0.6}, 20.0);
         },
         GeneSenseTraitsInArea::Generate,
         {100.0},
         {"Transform", "Radius"},
         [](GeneSenseTraitsBase const& gene)
         {
             // The x starts at 0 and so has a step spread of 0; the radius may shrink far below
             // its generated minimum of 5, but not below 0.1.
             EXPECT_EQ(gene.GetTransform().x, 0.0);
             EXPECT_GE(dynamic_cast<GeneSenseTraitsInArea const&>(gene).GetRadius(), 0.1);
         }},
        {"GeneSenseTraitsRaycast",
         [](std::vector<Normaliser>&& normalisers, unsigned layers)
         {
             return std::make_shared<GeneSenseTraitsRaycast>(std::move(normalisers), layers, 7,
                                                             Transform{0.0, 0.0, 0.0}, 30.0, 0.0);
         },
         GeneSenseTraitsRaycast::Generate,
         {100.0, 100.0},
         {"Transform", "Distance", "Rotation"},
         ExpectZeroTransform},
        {"GeneSenseTraitsSelf",
         [](std::vector<Normaliser>&& normalisers, unsigned layers)
         { return std::make_shared<GeneSenseTraitsSelf>(std::move(normalisers), layers, 7); },
         GeneSenseTraitsSelf::Generate,
         {},
         {},
         ExpectZeroTransform},
        {"GeneSenseTraitsTouching",
         [](std::vector<Normaliser>&& normalisers, unsigned layers) {
             return std::make_shared<GeneSenseTraitsTouching>(std::move(normalisers), layers, 7,
                                                              Transform{0.0, 7.5, 0.0});
         },
         GeneSenseTraitsTouching::Generate,
         {},
         {"Transform"},
         [](GeneSenseTraitsBase const& gene) { EXPECT_EQ(gene.GetTransform().x, 0.0); }},
    };
    return kinds;
}

// A gene of another type fails the expectation and comes back as null. Otherwise the result shares
// ownership with the argument.
std::shared_ptr<GeneSenseTraitsBase> AsTraitGene(std::shared_ptr<Gene> const& gene)
{
    auto traitGene = std::dynamic_pointer_cast<GeneSenseTraitsBase>(gene);
    EXPECT_TRUE(traitGene);
    return traitGene;
}

// A world with nothing in it besides the owner, which is never in a container.
EntityContainerInterface const& EmptyWorld()
{
    static worldtest::FakeContainer const world;
    return world;
}

std::set<std::string> KeysOf(nlohmann::json const& object)
{
    std::set<std::string> keys;
    for (auto const& [key, value] : object.items())
    {
        keys.insert(key);
    }
    return keys;
}
} // namespace

TEST(GeneSenseTraits, EveryKindRegistersTheBasesMutationsThenItsOwn)
{
    // Ten weights for the mutations the bases register, at indices 0 to 9; a kind's own follow
    // them. Tests pick mutations by index, so a new one placed among these would shift the later
    // ones.
    std::vector<double> const bases = {15.0, 30.0, 100.0, 100.0, 100.0, 100.0, 10.0, 100.0, 15.0, 15.0};
    auto const inArea = Probe<GeneSenseTraitsInArea>(OneNormaliser(), 0, 7, {0.0, 1.0, 0.0}, 5.0);
    auto const raycast = Probe<GeneSenseTraitsRaycast>(OneNormaliser(), 0, 7, {0.0, 0.0, 0.0}, 5.0, 0.0);
    auto const self = Probe<GeneSenseTraitsSelf>(OneNormaliser(), 0, 7);
    auto const touching = Probe<GeneSenseTraitsTouching>(OneNormaliser(), 0, 7, {0.0, 1.0, 0.0});
    // Must stay in the order of Kinds(), because the loop matches the two by position.
    std::vector<std::vector<double>> const weights = {inArea.Weights(), raycast.Weights(), self.Weights(),
                                                      touching.Weights()};
    for (std::size_t i = 0; i < Kinds().size(); ++i)
    {
        SCOPED_TRACE(Kinds()[i].name);
        std::vector<double> expected = bases;
        expected.insert(expected.end(), Kinds()[i].ownWeights.begin(), Kinds()[i].ownWeights.end());
        EXPECT_EQ(weights[i], expected);
    }
}

TEST(GeneSenseTraits, NamesAreTheClassNames)
{
    for (GeneKind const& kind : Kinds())
    {
        EXPECT_EQ(kind.make(OneNormaliser(), 0)->GetName(), kind.name);
        EXPECT_EQ(kind.generate(7)->GetName(), kind.name);
    }
}

TEST(GeneSenseTraits, InAreaGenerateDrawsShapeRadiusOffsetThenDominance)
{
    for (unsigned seed : {1u, 2u, 3u})
    {
        Reseed(seed);
        Shape const shape = DrawShape();
        double const radius = Random::Number(5.0, 30.0);
        // The radius bounds the offset and so has to be drawn first: a radius of 12 allows a y
        // from 0 to 12.
        double const y = Random::Number(0.0, radius);
        double const rotation = Random::Number(0.0, TWO_PI);
        std::mt19937 const afterOwn = Random::entropy_;

        Reseed(seed);
        auto const gene = std::dynamic_pointer_cast<GeneSenseTraitsInArea>(GeneSenseTraitsInArea::Generate(7));
        // Returns the source to the point just after the radius and offset draws, so that
        // ExpectFreshParts continues with the draws the gene made next. Without this it would
        // start after the gene's last draw.
        Random::entropy_ = afterOwn;
        ExpectFreshParts(*gene, shape);
        EXPECT_EQ(gene->GetRadius(), radius);
        EXPECT_EQ(gene->GetTransform().x, 0.0);
        EXPECT_EQ(gene->GetTransform().y, y);
        EXPECT_EQ(gene->GetTransform().rotation, rotation);
    }
}

TEST(GeneSenseTraits, RaycastGenerateDrawsShapeDistanceRotationThenDominance)
{
    for (unsigned seed : {1u, 2u, 3u})
    {
        Reseed(seed);
        Shape const shape = DrawShape();
        double const distance = Random::Number(1.0, 50.0);
        double const rotation = Random::Number(0.0, TWO_PI);
        std::mt19937 const afterOwn = Random::entropy_;

        Reseed(seed);
        auto const gene = std::dynamic_pointer_cast<GeneSenseTraitsRaycast>(GeneSenseTraitsRaycast::Generate(7));
        Random::entropy_ = afterOwn;
        ExpectFreshParts(*gene, shape);
        EXPECT_EQ(gene->GetDistance(), distance);
        EXPECT_EQ(gene->GetRotation(), rotation);
        ExpectZeroTransform(*gene);
    }
}

TEST(GeneSenseTraits, SelfAndTouchingGenerateDrawShapeAndOffsetThenDominance)
{
    for (unsigned seed : {1u, 2u, 3u})
    {
        Reseed(seed);
        Shape const selfShape = DrawShape();
        std::mt19937 const afterSelf = Random::entropy_;
        Reseed(seed);
        auto const self = AsTraitGene(GeneSenseTraitsSelf::Generate(7));
        Random::entropy_ = afterSelf;
        ExpectFreshParts(*self, selfShape);
        ExpectZeroTransform(*self);

        Reseed(seed);
        Shape const touchingShape = DrawShape();
        double const y = Random::Number(0.0, 20.0);
        // Unlike the angles of the area and the ray, this one is normal with a spread of pi, so it
        // has no bounds and can be negative.
        double const rotation = Random::Gaussian(0.0, std::numbers::pi);
        // A normal draw can leave the second value of its pair waiting. Clearing it before the
        // engine is noted, and again after the gene's own draw, keeps it from reaching a later
        // draw.
        DrainKeptGaussian();
        std::mt19937 const afterTouching = Random::entropy_;
        Reseed(seed);
        auto const touching = AsTraitGene(GeneSenseTraitsTouching::Generate(7));
        DrainKeptGaussian();
        Random::entropy_ = afterTouching;
        ExpectFreshParts(*touching, touchingShape);
        EXPECT_EQ(touching->GetTransform().x, 0.0);
        EXPECT_EQ(touching->GetTransform().y, y);
        EXPECT_EQ(touching->GetTransform().rotation, rotation);
    }
}

TEST(GeneSenseTraits, GeneratedGenesStayWithinTheirRanges)
{
    Reseed(17);
    std::set<std::size_t> counts;
    for (int i = 0; i < 200; ++i)
    {
        for (GeneKind const& kind : Kinds())
        {
            auto const gene = AsTraitGene(kind.generate(7));
            std::size_t const count = gene->GetNormalisers().size();
            counts.insert(count);
            ASSERT_GE(count, 1u);
            ASSERT_LE(count, 4u);
            EXPECT_LE(gene->GetNetwork()->layers_.size(), count);
            EXPECT_EQ(gene->GetOutputConnections()->GetOutputCount(), 7u);
            EXPECT_GE(gene->GetDominance(), 0.0);
            EXPECT_LE(gene->GetDominance(), 100.0);
            EXPECT_TRUE(gene->IsValid());
            kind.expectInvariant(*gene);
        }
        // Limits that hold only for a fresh gene. Separate mutations move radius and offset, so an
        // offset within the radius is not asked for in the table's checks.
        auto const inArea = std::dynamic_pointer_cast<GeneSenseTraitsInArea>(GeneSenseTraitsInArea::Generate(7));
        EXPECT_GE(inArea->GetRadius(), 5.0);
        EXPECT_LE(inArea->GetRadius(), 30.0);
        EXPECT_GE(inArea->GetTransform().y, 0.0);
        EXPECT_LE(inArea->GetTransform().y, inArea->GetRadius());
        EXPECT_GE(inArea->GetTransform().rotation, 0.0);
        EXPECT_LE(inArea->GetTransform().rotation, TWO_PI);
        auto const raycast = std::dynamic_pointer_cast<GeneSenseTraitsRaycast>(GeneSenseTraitsRaycast::Generate(7));
        EXPECT_GE(raycast->GetDistance(), 1.0);
        EXPECT_LE(raycast->GetDistance(), 50.0);
        EXPECT_GE(raycast->GetRotation(), 0.0);
        EXPECT_LE(raycast->GetRotation(), TWO_PI);
        auto const touching = AsTraitGene(GeneSenseTraitsTouching::Generate(7));
        EXPECT_GE(touching->GetTransform().y, 0.0);
        EXPECT_LE(touching->GetTransform().y, 20.0);
    }
    // With 800 genes drawn from the table, each count from 1 to 4 must turn up, which also catches
    // a range that is too narrow.
    EXPECT_EQ(counts, (std::set<std::size_t>{1, 2, 3, 4}));
}

TEST(GeneSenseTraits, InvariantsHoldAfterAnyNumberOfMutations)
{
    Reseed(23);
    for (GeneKind const& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        for (int lineage = 0; lineage < 4; ++lineage)
        {
            std::shared_ptr<Gene> gene = kind.generate(7);
            std::size_t largest = 0;
            for (int generation = 0; generation < 500; ++generation)
            {
                // Each generation is copied from the last, so changes add up over 500 steps
                // instead of starting afresh.
                gene = gene->Copy(1);
                auto const traitGene = AsTraitGene(gene);
                ASSERT_TRUE(traitGene->IsValid());
                ASSERT_GE(traitGene->GetNormalisers().size(), 1u);
                ASSERT_EQ(traitGene->GetOutputConnections()->GetOutputCount(), 7u);
                kind.expectInvariant(*traitGene);
                largest = std::max(largest, traitGene->GetNormalisers().size());
            }
            // Shows that the checks above also met genes with several inputs, not just one.
            EXPECT_GT(largest, 1u);
        }
    }
}

TEST(GeneSenseTraits, CopySharesNetworkAndConnectorAndKeepsTheSourceUnchanged)
{
    Reseed(31);
    for (GeneKind const& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        auto const source = AsTraitGene(kind.generate(7));
        nlohmann::json const before = source->Serialise();
        auto const copy = AsTraitGene(source->Copy());
        EXPECT_NE(copy, source);
        EXPECT_EQ(copy->Serialise(), before);
        // Compares pointers: a plain copy shares both parts. Mutation therefore has to replace a
        // shared part with a changed one, because editing it in place would alter the source as
        // well.
        EXPECT_EQ(copy->GetNetwork(), source->GetNetwork());
        EXPECT_EQ(copy->GetOutputConnections(), source->GetOutputConnections());

        // The mutated copies are thrown away; only the source matters here. A change made in place
        // to a shared network or connector would show in its JSON.
        for (int i = 0; i < 50; ++i)
        {
            source->Copy(20);
        }
        EXPECT_EQ(source->Serialise(), before);
    }
}

TEST(GeneSenseTraits, SerialiseWritesTheCommonMembersThenEachKindsOwn)
{
    for (GeneKind const& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        auto const gene = kind.make({MakeNormaliser(Trait::Green, {0.0, 0.9}, {0.0, -1.0})}, 1);
        nlohmann::json const serialised = gene->Serialise();
        std::set<std::string> expectedKeys = {"dominance", "Network", "Outputs", "TraitNormalisers"};
        expectedKeys.insert(kind.ownKeys.begin(), kind.ownKeys.end());
        EXPECT_EQ(KeysOf(serialised), expectedKeys);
        EXPECT_EQ(serialised["dominance"], gene->GetDominance());
        EXPECT_EQ(serialised["Network"], NeuralNetwork::Serialise(gene->GetNetwork()));
        EXPECT_EQ(serialised["Outputs"], NeuralNetworkConnector::Serialise(gene->GetOutputConnections()));
        EXPECT_EQ(serialised["TraitNormalisers"], nlohmann::json::parse(R"([{"Trait": 1, "Converter":
                  {"From": {"First": 0.0, "Last": 0.9}, "To": {"First": 0.0, "Last": -1.0}}}])"));
        // The self gene writes no transform although it has one, so the member is compared only
        // where present.
        if (serialised.contains("Transform"))
        {
            EXPECT_EQ(serialised["Transform"], Transform::Serialise(gene->GetTransform()));
        }
    }
    GeneSenseTraitsInArea const inArea(OneNormaliser(), 0, 7, {0.0, 24.0, -0.6}, 20.0);
    EXPECT_EQ(inArea.Serialise()["Radius"], 20.0);
    EXPECT_EQ(inArea.Serialise()["Transform"], nlohmann::json::parse(R"({"x": 0.0, "y": 24.0, "Rotation": -0.6})"));
    GeneSenseTraitsRaycast const raycast(OneNormaliser(), 0, 7, {0.0, 0.0, 0.0}, 30.0, 0.25);
    EXPECT_EQ(raycast.Serialise()["Distance"], 30.0);
    // The ray's own angle is a top level member, distinct from the Rotation nested in Transform.
    EXPECT_EQ(raycast.Serialise()["Rotation"], 0.25);
}

TEST(GeneSenseTraits, RadiusMutationNeverTakesTheRadiusBelowATenth)
{
    Reseed(41);
    // Starts at the floor, where a downward step has to be caught: a draw of -1 gives 0.1 - 0.1 /
    // 3, about 0.067, and the radius stays 0.1. The spread is a third of the radius, so a radius
    // of 0 could never grow again.
    Probe<GeneSenseTraitsInArea> gene(OneNormaliser(), 0, 7, {0.0, 1.0, 0.0}, 0.1);
    std::size_t const radiusMutation = FIRST_OWN_MUTATION;
    bool sawGrowth = false;
    for (int i = 0; i < 200; ++i)
    {
        double const before = gene.GetRadius();
        // Needed in each round, since the previous run may have left the second normal value of a
        // pair, which the new distribution below would not have.
        DrainKeptGaussian();
        std::mt19937 mirror = Random::entropy_;
        gene.Run(radiusMutation);
        double const drawn = before + std::normal_distribution<double>(0.0, 1.0)(mirror) * (before * (1.0 / 3.0));
        EXPECT_EQ(gene.GetRadius(), drawn > 0.1 ? drawn : 0.1);
        sawGrowth = sawGrowth || gene.GetRadius() > 0.1;
    }
    EXPECT_TRUE(sawGrowth);
}

TEST(GeneSenseTraits, RaycastDistanceAndRotationTakeUnboundedNormalSteps)
{
    Reseed(43);
    Probe<GeneSenseTraitsRaycast> gene(OneNormaliser(), 0, 7, {0.0, 0.0, 0.0}, 1.0, TWO_PI);
    std::size_t const distanceMutation = FIRST_OWN_MUTATION;
    std::size_t const rotationMutation = FIRST_OWN_MUTATION + 1;

    DrainKeptGaussian();
    std::mt19937 mirror = Random::entropy_;
    gene.Run(distanceMutation);
    gene.Run(rotationMutation);
    // One distribution for both runs: if the distance draw makes a pair, the rotation draw takes
    // its second value, just as the gene's two runs do. The spreads are fixed, 5 for distance, and
    // do not shrink with the value.
    std::normal_distribution<double> normal(0.0, 1.0);
    double const distance = 1.0 + normal(mirror) * 5.0;
    double const rotation = TWO_PI + normal(mirror) * 0.12566370614359174;
    EXPECT_EQ(gene.GetDistance(), distance);
    EXPECT_EQ(gene.GetRotation(), rotation);

    // Neither is bounded or wrapped: the gene keeps, writes and expresses whatever the steps give.
    while (gene.GetDistance() >= 0.0)
    {
        gene.Run(distanceMutation);
    }
    for (int i = 0; i < 100; ++i)
    {
        gene.Run(rotationMutation);
    }
    EXPECT_EQ(gene.Serialise()["Distance"], gene.GetDistance());
    EXPECT_EQ(gene.Serialise()["Rotation"], gene.GetRotation());
    auto const owner = MakeSwimmer();
    Phenotype phenotype;
    gene.ExpressGene(*owner, phenotype);
    Line const ray = dynamic_cast<SenseTraitsRaycast const&>(*phenotype.senses.at(0)).GetLine();
    // A rotation of 0 points along y. A negative distance puts the end on the opposite side: -2 at
    // rotation 0 ends at (0, -2).
    EXPECT_NEAR(ray.end.x, gene.GetDistance() * std::sin(gene.GetRotation()), 1e-9);
    EXPECT_NEAR(ray.end.y, gene.GetDistance() * std::cos(gene.GetRotation()), 1e-9);
}

TEST(GeneSenseTraits, ExpressionAddsOneSenseOfTheKindPlacedByTheGene)
{
    auto const owner = MakeSwimmer({.transform = {100.0, 50.0, 0.5}});
    Phenotype phenotype;
    // A phenotype may start with a cost of its own, so the genes' share is measured as a
    // difference.
    double const startCost = phenotype.baseMetabolism;

    GeneSenseTraitsInArea const inArea(OneNormaliser(), 0, 7, {0.0, 24.0, 0.6}, 20.0);
    GeneSenseTraitsRaycast const raycast(OneNormaliser(), 1, 7, {0.0, 0.0, 0.0}, 30.0, 0.25);
    GeneSenseTraitsSelf const self(OneNormaliser(), 0, 7);
    GeneSenseTraitsTouching const touching(OneNormaliser(), 0, 7, {0.0, 7.5, -0.3});
    std::vector<GeneSenseTraitsBase const*> const genes = {&inArea, &raycast, &self, &touching};
    for (auto const* gene : genes)
    {
        gene->ExpressGene(*owner, phenotype);
    }
    ASSERT_EQ(phenotype.senses.size(), 4u);
    for (std::size_t i = 0; i < genes.size(); ++i)
    {
        // Senses come in the order of expression, so index i pairs sense and gene. Equal pointers
        // mean the sense uses the gene's network and connector, not copies.
        EXPECT_EQ(phenotype.senses[i]->GetNetwork(), genes[i]->GetNetwork());
        EXPECT_EQ(phenotype.senses[i]->GetOutputConnections(), genes[i]->GetOutputConnections());
    }
    // One input each, and a hidden layer on the ray only: (1 + 2 + 1 + 1) x 5e-8.
    EXPECT_NEAR(phenotype.baseMetabolism - startCost, 2.5e-7, 1e-18);

    // Gene and owner angles add up: 0.6 + 0.5 = 1.1. The offset of 24 is laid along that angle
    // from the owner's place, with sine for x and cosine for y.
    Circle const area = dynamic_cast<SenseTraitsInArea const&>(*phenotype.senses[0]).GetArea();
    EXPECT_DOUBLE_EQ(area.centre.x, 100.0 + 24.0 * std::sin(1.1));
    EXPECT_DOUBLE_EQ(area.centre.y, 50.0 + 24.0 * std::cos(1.1));
    EXPECT_EQ(area.radius, 20.0);
    Line const ray = dynamic_cast<SenseTraitsRaycast const&>(*phenotype.senses[1]).GetLine();
    EXPECT_DOUBLE_EQ(ray.end.x, 100.0 + 30.0 * std::sin(0.75));
    EXPECT_DOUBLE_EQ(ray.end.y, 50.0 + 30.0 * std::cos(0.75));
    EXPECT_NE(dynamic_cast<SenseTraitsSelf const*>(phenotype.senses[2].get()), nullptr);
    Point const point = dynamic_cast<SenseTraitsTouching const&>(*phenotype.senses[3]).GetPoint();
    EXPECT_DOUBLE_EQ(point.x, 100.0 + 7.5 * std::sin(0.2));
    EXPECT_DOUBLE_EQ(point.y, 50.0 + 7.5 * std::cos(0.2));
}

TEST(GeneSenseTraits, ExpressedSenseReadsWithACopyOfTheGenesNormalisers)
{
    // A self sense counts its owner once, so each input shows its own normaliser: 1 over {0, 10} to {0, 1} is 0.1,
    // 1 over {0, 4} to {0, -1} is -0.25.
    auto const owner = MakeSwimmer();
    Phenotype phenotype;
    GeneSenseTraitsSelf const gene({MakeNormaliser(Trait::Presence, {0.0, 10.0}, {0.0, 1.0}),
                                    MakeNormaliser(Trait::Presence, {0.0, 4.0}, {0.0, -1.0})},
                                   0, 7);
    gene.ExpressGene(*owner, phenotype);
    // The gene can be expressed again, so its own list must still be there afterwards.
    EXPECT_EQ(gene.GetNormalisers().size(), 2u);

    std::vector<double> inputs(2, 0.0);
    phenotype.senses.at(0)->PrimeInputs(inputs, EmptyWorld(), UniverseParameters{});
    EXPECT_DOUBLE_EQ(inputs[0], 0.1);
    EXPECT_DOUBLE_EQ(inputs[1], -0.25);
}
