#pragma once

#include "foundation/Random.h"
#include "genetics/Gene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NeuralNetwork;
class NeuralNetworkConnector;
class Sense;
struct Phenotype;

// The base of the sense genes: the sense's own network and the connector that adds its outputs into the brain's
// inputs, the four mutations every sense gene shares and the metabolic cost of expressing one. The gene, its copies
// and the senses expressed from it share the network and connector objects; a mutation replaces the gene's pointer
// with a new object and never changes a shared one.
// Invariant: the network's width equals the connector's row count (the sense's input count) and is at least 1.
class GeneSenseBase : public Gene
{
public:
    static inline const std::string KEY_NETWORK = "Network";
    static inline const std::string KEY_OUTPUT_CONNECTIONS = "Outputs";

    // A fresh gene: a random dominance, then a random one-to-one connector of inputCount rows and outputCount
    // (brain input) columns, then a pass-through network of hiddenLayers layers of width inputCount.
    GeneSenseBase(unsigned hiddenLayers, unsigned inputCount, unsigned outputCount);
    // A gene sharing the given objects; registers the four common mutations, bound to this gene.
    GeneSenseBase(std::shared_ptr<NeuralNetwork> const& network,
                  std::shared_ptr<NeuralNetworkConnector> const& outputConnections, double dominance);
    ~GeneSenseBase() override;

    // The energy per tick that expressing the gene adds: (layers + 1) × width × 5e-8.
    double GetMetabolicCost() const;

    // Registers two mutations that insert or remove one sense input (a network node and its connector row), then
    // report the input's index so the gene can insert or erase its record there. Insertion takes index 0 while the
    // network has no layers; removal does nothing without layers or with at most one node.
    void AddColumnInsertedAndRemovedMutations(double insertWeight, std::function<void(unsigned)>&& onInserted,
                                              double removeWeight, std::function<void(unsigned)>&& onRemoved);

    // True when both objects are present and well formed, the network is as wide as the connector has rows and
    // both match inputCount, which is at least 1.
    bool ValidateInputs(std::size_t inputCount) const;

    // The sense's network, shared with every copy and sense.
    std::shared_ptr<NeuralNetwork> const& GetNetwork() const { return network_; }
    // The connector from the sense's inputs to the brain's inputs, shared with every copy and sense.
    std::shared_ptr<NeuralNetworkConnector> const& GetOutputConnections() const { return outputConnections_; }

protected:
    // A fresh network and connector, drawn in the order fresh genes draw them: the connector's links, then the
    // pass-through network (which draws nothing).
    struct SharedObjects
    {
        std::shared_ptr<NeuralNetwork> network;
        std::shared_ptr<NeuralNetworkConnector> outputConnections;
    };
    static SharedObjects CreateSharedObjects(unsigned hiddenLayers, unsigned inputCount, unsigned outputCount);

    // The JSON object of the common members ("dominance", "Network", "Outputs"), to which a gene adds its own.
    nlohmann::json SerialiseCommon() const;
    // Appends the sense to the phenotype's senses and adds the gene's metabolic cost.
    void AddToPhenotype(std::shared_ptr<Sense>&& sense, Phenotype& phenotype) const;

    // The share of a value's own size that one standard deviation of a nudge spans (the double nearest 1/30).
    static constexpr double NUDGE_FACTOR = 0.03333333333333333;
    // value moved by one normal draw of deviation |value| × NUDGE_FACTOR; 0 stays 0 (the draw is still taken).
    static double Nudged(double value) { return value + Random::Gaussian<double>(0.0, std::abs(value) * NUDGE_FACTOR); }

    // A record position uniform over [0, count - 1]; count must be at least 1.
    static std::size_t PickRecord(std::size_t count)
    {
        return static_cast<std::size_t>(Random::Number<std::uint64_t>(0, count - 1));
    }
    // Puts the records into a uniformly random order; fewer than two are left alone without a draw.
    template <typename Record> static void ShuffleRecords(std::vector<Record>& records)
    {
        if (records.size() >= 2)
        {
            std::shuffle(records.begin(), records.end(), Random::entropy_);
        }
    }
    // Exchanges the records at two independently drawn positions (possibly the same one); fewer than two are left
    // alone without a draw.
    template <typename Record> static void SwapRecords(std::vector<Record>& records)
    {
        if (records.size() >= 2)
        {
            std::size_t const a = PickRecord(records.size());
            std::size_t const b = PickRecord(records.size());
            std::swap(records[a], records[b]);
        }
    }

    std::shared_ptr<NeuralNetwork> network_;
    std::shared_ptr<NeuralNetworkConnector> outputConnections_;

private:
    // A fresh gene's random parts, the dominance drawn first.
    struct FreshParts
    {
        double dominance;
        SharedObjects objects;
    };
    static FreshParts DrawFreshParts(unsigned hiddenLayers, unsigned inputCount, unsigned outputCount);
    explicit GeneSenseBase(FreshParts&& parts);
};
