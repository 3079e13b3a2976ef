#pragma once

#include "GeneTestSupport.h"
#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Random.h"
#include "genetics/Genome.h"
#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"
#include "world/UniverseParameters.h"
#include "world/support/FakeContainer.h"
#include "world/support/Makers.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What the sense gene tests need around a gene: one registered mutation run on its own, the registered weights,
// a repeatable start for the random source, an owner to express into and a world that holds nothing.
namespace GeneSenseTestSupport
{

// Runs action on a random source in a known state: seeded, with no normal value kept from an earlier pair.
template <typename Action> auto FromSeed(unsigned seed, Action&& action)
{
    Reseed(seed);
    return action();
}

using worldtest::FakeContainer;
using worldtest::MakeSwimmer;

// The member names of a gene's JSON object, sorted.
inline std::set<std::string> Keys(nlohmann::json const& object)
{
    std::set<std::string> keys;
    for (auto const& [key, value] : object.items())
    {
        keys.insert(key);
    }
    return keys;
}

// A connector whose row i holds i + 1 in every column, so rows can be told apart after insertions and removals
// (an inserted row is all zero).
inline std::shared_ptr<NeuralNetworkConnector> TaggedConnector(unsigned inputs, unsigned outputs)
{
    NeuralNetworkConnector::Connections rows;
    for (unsigned i = 0; i < inputs; ++i)
    {
        rows.emplace_back(outputs, static_cast<double>(i + 1));
    }
    return std::make_shared<NeuralNetworkConnector>(std::move(rows));
}

// A gene of kind G over its records, with a pass-through network as wide as they are, a tagged connector to a brain
// of seven and a dominance of 50.
template <typename G, typename Record> std::shared_ptr<Probe<G>> MakeProbe(std::vector<Record> records)
{
    auto const width = static_cast<unsigned>(records.size());
    return std::make_shared<Probe<G>>(worldtest::PassThroughNetwork(width), TaggedConnector(width, 7),
                                      std::move(records), 50.0);
}

} // namespace GeneSenseTestSupport
