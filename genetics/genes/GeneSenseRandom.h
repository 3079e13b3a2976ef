#pragma once

#include "genetics/genes/GeneSenseBase.h"
#include "world/organs/SenseRandom.h"

#include <memory>
#include <string>
#include <vector>

// Gives its swimmer smoothed noise: one input per filtered random source.
// Invariant: one record per sense input, in input order, at least one; every beta lies in [0, 1], while min and
// max are neither bounded nor kept in order.
class GeneSenseRandom : public GeneSenseBase
{
public:
    static inline const std::string KEY_RAND_ARRAY = "Randoms";

    // A fresh gene of inputCount random sources feeding outputCount brain inputs, without hidden layers.
    GeneSenseRandom(unsigned inputCount, unsigned outputCount);
    // A gene sharing the given objects and taking over the records.
    GeneSenseRandom(std::shared_ptr<NeuralNetwork> const& network,
                    std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                    std::vector<SenseRandom::FilteredRandom>&& filteredRandoms, double dominance);

    // A random gene of 1 to 3 sources feeding brainWidth brain inputs.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);
    // count fresh sources from -1 to 1, each beta drawn around 0.5 and limited to [0, 1].
    static std::vector<SenseRandom::FilteredRandom> CreateRandomFilteredRandoms(unsigned count);

    // "GeneSenseRandom".
    std::string GetName() const override;
    // "Network", "Outputs", "Randoms" (one object per source), "dominance".
    nlohmann::json Serialise() const override;
    // Appends a SenseRandom with a copy of the records for the swimmer and adds the gene's cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    using Gene::Copy;
    // An unmutated copy sharing the network and connector.
    std::shared_ptr<Gene> Copy() const override;

    // True while there is one record per input and every beta lies in [0, 1].
    bool Validate() const;

    std::vector<SenseRandom::FilteredRandom> const& GetFilteredRandoms() const { return filteredRandoms_; }

private:
    struct FreshParts
    {
        double dominance;
        std::vector<SenseRandom::FilteredRandom> filteredRandoms;
        SharedObjects objects;
    };
    static FreshParts DrawFreshParts(unsigned inputCount, unsigned outputCount);
    explicit GeneSenseRandom(FreshParts&& parts);

    // Registers the record nudge, shuffle and swap, then the input insertion and removal.
    void AddMutations();
    // Every field of one random record moved by a share of its own size; beta kept within [0, 1].
    void NudgeRecord();

    std::vector<SenseRandom::FilteredRandom> filteredRandoms_;
};
