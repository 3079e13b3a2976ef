#pragma once

#include "world/organs/Sense.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// Gives a swimmer inner rhythms: each input is a sine wave whose phase advances by a fixed step every tick.
class SenseSine : public Sense
{
public:
    // One wave: the input is amplitude * sin(x), clamped to [-1, 1]; x grows by frequency every tick, unwrapped.
    struct SineWave
    {
        double amplitude;
        double frequency;
        double x;

        static inline const std::string KEY_AMPLITUDE = "Amplitude";
        static inline const std::string KEY_FREQUENCY = "Frequency";
        static inline const std::string KEY_X = "X";

        // The wave as a JSON object of three floating-point members.
        static nlohmann::json Serialise(SineWave const& wave);
        // Reads what Serialise writes; empty for anything else.
        static std::optional<SineWave> Deserialise(nlohmann::json const& serialised);
    };

    // Keeps its own copy of the waves, so ticking never changes the gene's.
    SenseSine(std::shared_ptr<NeuralNetwork> const& network,
              std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
              std::vector<SineWave>&& waves);

    // The kind's short name.
    std::string_view GetName() const override { return "SineWaves"; }
    // HTML describing the kind and its sources, numbers with two decimals.
    std::string GetDescription() const override;
    // Writes each wave's clamped value at its current phase into the input it pairs with.
    void PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& container,
                     UniverseParameters const& parameters) const override;
    // Advances every phase by its step.
    void PrepareToPrime() override;
    // Also the waves.
    void PrefetchTickData() const override;

private:
    std::vector<SineWave> sineWaves_;
};
