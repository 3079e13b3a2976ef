#pragma once

#include "genetics/genes/GeneSenseBase.h"
#include "world/organs/SenseSine.h"

#include <memory>
#include <string>
#include <vector>

// Gives its swimmer inner rhythms: one input per sine wave.
// Invariant: one wave per sense input, in input order, at least one; every wave's phase is 0 in the gene (only
// the expressed sense advances its own copy), while amplitude and frequency are unbounded.
class GeneSenseSine : public GeneSenseBase
{
public:
    static inline const std::string KEY_SINE_WAVES = "Waves";

    // A fresh gene of inputCount random waves feeding outputCount brain inputs, without hidden layers.
    GeneSenseSine(unsigned inputCount, unsigned outputCount);
    // A gene sharing the given objects and taking over the waves.
    GeneSenseSine(std::shared_ptr<NeuralNetwork> const& network,
                  std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                  std::vector<SenseSine::SineWave>&& sineWaves, double dominance);

    // A random gene of 1 to 3 waves feeding brainWidth brain inputs.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);
    // count fresh waves of phase 0, each an amplitude drawn around 0.75 and then a frequency around 0.01.
    static std::vector<SenseSine::SineWave> CreateRandomWaves(unsigned count);

    // "GeneSenseSine".
    std::string GetName() const override;
    // "Network", "Outputs", "Waves" (one object per wave), "dominance".
    nlohmann::json Serialise() const override;
    // Appends a SenseSine with a copy of the waves for the swimmer and adds the gene's cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    using Gene::Copy;
    // An unmutated copy sharing the network and connector.
    std::shared_ptr<Gene> Copy() const override;

    // True while there is one wave per input and every phase is 0.
    bool Validate() const;

    std::vector<SenseSine::SineWave> const& GetSineWaves() const { return sineWaves_; }

private:
    struct FreshParts
    {
        double dominance;
        std::vector<SenseSine::SineWave> sineWaves;
        SharedObjects objects;
    };
    static FreshParts DrawFreshParts(unsigned inputCount, unsigned outputCount);
    explicit GeneSenseSine(FreshParts&& parts);

    // Registers the wave nudge, swap and shuffle, then the input insertion and removal.
    void AddMutations();
    // Amplitude and frequency of one random wave moved by a share of their own size; the phase back to 0.
    void NudgeWave();

    std::vector<SenseSine::SineWave> sineWaves_;
};
