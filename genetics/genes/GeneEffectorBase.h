#pragma once

#include "genetics/Gene.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

class Effector;
class NeuralNetwork;
class NeuralNetworkConnector;
struct Phenotype;

// The base of the effector genes: the organ's own network and the connector that feeds it from the brain's
// outputs, the four mutations every effector gene shares and the metabolic cost of expressing one. The gene, its
// copies and the organs expressed from it share the network and connector objects; a mutation replaces the gene's
// pointer with a new object and never changes a shared one.
class GeneEffectorBase : public Gene
{
public:
    static inline const std::string KEY_NETWORK = "Network";
    static inline const std::string KEY_INPUT_CONNECTIONS = "Inputs";

    // A fresh gene: a random dominance, then a random one-to-one connector of inputCount rows (brain outputs) and
    // outputCount columns, and a pass-through network of hiddenLayers layers of width outputCount.
    GeneEffectorBase(unsigned hiddenLayers, unsigned inputCount, unsigned outputCount);
    // A gene sharing the given objects; registers the four common mutations, bound to this gene.
    GeneEffectorBase(std::shared_ptr<NeuralNetwork> const& network,
                     std::shared_ptr<NeuralNetworkConnector> const& inputConnections, double dominance);
    ~GeneEffectorBase() override;

    // The energy per tick that expressing the gene adds: (layers + 1) × width × 5e-8.
    double GetMetabolicCost() const;

    // Registers two mutations that insert or remove one network node together with its connector column, then
    // report the node's index. Removal does nothing for a network without layers or with at most one node.
    void AddColumnInsertedAndRemovedMutations(double insertWeight, std::function<void(unsigned int)>&& onInserted,
                                              double removeWeight, std::function<void(unsigned int)>&& onRemoved);

    // The organ's network, shared with every copy and organ.
    std::shared_ptr<NeuralNetwork> const& GetNetwork() const { return network_; }
    // The connector from the brain's outputs to the network, shared with every copy and organ.
    std::shared_ptr<NeuralNetworkConnector> const& GetInputConnections() const { return inputConnections_; }

protected:
    // The JSON object of the common members ("dominance", "Network", "Inputs"), to which a gene adds its own.
    nlohmann::json SerialiseCommon() const;
    // Appends the organ to the phenotype's effectors and adds the gene's metabolic cost.
    void AddToPhenotype(std::shared_ptr<Effector>&& effector, Phenotype& phenotype) const;

    std::shared_ptr<NeuralNetwork> network_;
    std::shared_ptr<NeuralNetworkConnector> inputConnections_;
};
