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

// A sense gene whose registered mutations can be run one at a time and read back.
template <typename G> class Probe : public G
{
public:
    using G::G;

    // Runs the mutation registered at index (0-based, registration order) without the dominance drift.
    void Run(std::size_t index) { this->mutations_.at(index)(); }
    std::vector<double> Weights() const { return this->mutationWeights_; }
};

// Runs action on a random source in a known state: seeded, with no normal value kept from an earlier pair.
template <typename Action> auto FromSeed(unsigned seed, Action&& action)
{
    DrainGaussian();
    Random::entropy_.seed(seed);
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

} // namespace GeneSenseTestSupport
