/*
 * Predicts the parts of a freshly generated trait sense gene by repeating its random draws, then
 * compares the gene with the prediction. DrawShape has to run with the random source where the
 * gene's own make-up began, and ExpectFreshParts goes on drawing from wherever the source then
 * stands. An extra, missing or reordered draw in between shifts all later values and fails the
 * comparison.
 */
#pragma once

#include "GeneTestSupport.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "genetics/Genome.h"
#include "genetics/genes/GeneSenseTraitsBase.h"
#include "world/Swimmer.h"
#include "world/support/Makers.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace TraitSenseTesting
{
using Trait = SenseTraitsBase::Trait;
using Normaliser = SenseTraitsBase::TraitNormaliser;

// Positions of the mutations every trait sense gene registers, in registration order.
enum MutationIndex : std::size_t
{
    ADD_LAYER = 0,
    REMOVE_LAYER,
    NETWORK_WEIGHTS,
    CONNECTOR_WEIGHTS,
    TRANSFORM_NUDGE,
    SOURCE_NUDGE,
    TARGET_REDRAW,
    TRAIT_CHANGE,
    INSERT_INPUT,
    REMOVE_INPUT,
    // Values count up from zero, so this is 10, one past the ten shared mutations; a new shared
    // entry belongs before it, at its place in the registration order.
    FIRST_OWN_MUTATION,
};

inline Normaliser MakeNormaliser(Trait trait, Zoan::Range<double> from, Zoan::Range<double> to)
{
    return {trait, Zoan::RangeConverter(from, to)};
}

using worldtest::MakeSwimmer;

// What the genes' shared random make-up draws first, drawn here in the same order.
struct Shape
{
    std::vector<Normaliser> normalisers;
    unsigned hiddenLayers;
};
inline Shape DrawShape()
{
    auto const count = Random::Number<std::uint64_t>(1, 4);
    Shape shape{{}, 0};
    for (std::uint64_t i = 0; i < count; ++i)
    {
        // Repeats are not filtered out: the same trait may be drawn twice and then fills two
        // inputs, in draw order.
        auto const index = Random::Number<std::uint64_t>(0, 8);
        shape.normalisers.push_back(SenseTraitsBase::DefaultNormalisation(SenseTraitsBase::ALL_TRAITS[index]));
    }
    // Drawn last and bounded by count: a count of 3 means three trait draws, then a layer number
    // from 0 to 3.
    shape.hiddenLayers = static_cast<unsigned>(Random::Number<std::uint64_t>(0, count));
    return shape;
}

inline void ExpectSameNormalisers(std::vector<Normaliser> const& actual, std::vector<Normaliser> const& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].trait, expected[i].trait);
        EXPECT_EQ(actual[i].converter.GetFrom().First, expected[i].converter.GetFrom().First);
        EXPECT_EQ(actual[i].converter.GetFrom().Last, expected[i].converter.GetFrom().Last);
        EXPECT_EQ(actual[i].converter.GetTo().First, expected[i].converter.GetTo().First);
        EXPECT_EQ(actual[i].converter.GetTo().Last, expected[i].converter.GetTo().Last);
    }
}

// Checks a generated gene against the shape, then against the base's own draws, which follow the gene's.
inline void ExpectFreshParts(GeneSenseTraitsBase const& gene, Shape const& shape)
{
    // Dominance comes before the connector because both take from the one random source; swapping
    // them would change both values.
    double const dominance = Random::Number(0.0, 100.0);
    NeuralNetworkConnector const connector(static_cast<unsigned>(shape.normalisers.size()), 7);
    // A size mismatch ends only this helper, so the checks below still run.
    ExpectSameNormalisers(gene.GetNormalisers(), shape.normalisers);
    EXPECT_EQ(gene.GetNetwork()->layers_.size(), shape.hiddenLayers);
    EXPECT_EQ(gene.GetNetwork()->width_, shape.normalisers.size());
    EXPECT_EQ(gene.GetDominance(), dominance);
    EXPECT_EQ(gene.GetOutputConnections()->connections_, connector.connections_);
}

} // namespace TraitSenseTesting
