#pragma once

#include "world/organs/Sense.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// Feeds the brain smoothed noise: each input follows its own uniform draw through a first-order low-pass filter.
class SenseRandom : public Sense
{
public:
    // One noise source: a uniform draw between min and max (both included), entering the filtered value by beta.
    struct FilteredRandom
    {
        double min;
        double max;
        double beta;

        static inline const std::string KEY_MIN = "Min";
        static inline const std::string KEY_MAX = "Max";
        static inline const std::string KEY_BETA = "Beta";

        // The record as a JSON object of three floating-point members.
        static nlohmann::json Serialise(FilteredRandom const& filteredRandom);
        // Reads what Serialise writes; empty for anything else.
        static std::optional<FilteredRandom> Deserialise(nlohmann::json const& serialised);
    };

    // Takes over the sources; every filtered value starts at 0.
    SenseRandom(std::shared_ptr<NeuralNetwork> const& network,
                std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                std::vector<FilteredRandom>&& filteredRandoms);

    // The kind's short name.
    std::string_view GetName() const override { return "Random"; }
    // HTML describing the kind and its sources, numbers with two decimals.
    std::string GetDescription() const override;
    // Copies the filtered values into the inputs they pair with; draws nothing.
    void PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& container,
                     UniverseParameters const& parameters) const override;
    // Advances every filter by one fresh draw, in source order.
    void PrepareToPrime() override;
    // Also the records and their running values.
    void PrefetchTickData() const override;

private:
    std::vector<FilteredRandom> filteredRandoms_;
    std::vector<double> previousValues_;
};
