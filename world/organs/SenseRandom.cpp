#include "world/organs/SenseRandom.h"

#include "foundation/JsonHelpers.h"
#include "foundation/Prefetch.h"
#include "foundation/Random.h"
#include "foundation/Utility.h"

#include <algorithm>
#include <span>
#include <sstream>

nlohmann::json SenseRandom::FilteredRandom::Serialise(FilteredRandom const& filteredRandom)
{
    return {{KEY_MIN, filteredRandom.min}, {KEY_MAX, filteredRandom.max}, {KEY_BETA, filteredRandom.beta}};
}

std::optional<SenseRandom::FilteredRandom> SenseRandom::FilteredRandom::Deserialise(nlohmann::json const& serialised)
{
    using Type = nlohmann::json::value_t;
    if (!JsonHelpers::ValidateJsonObject(
            serialised, {{KEY_MIN, Type::number_float}, {KEY_MAX, Type::number_float}, {KEY_BETA, Type::number_float}}))
    {
        return std::nullopt;
    }
    return FilteredRandom{serialised.at(KEY_MIN).get<double>(), serialised.at(KEY_MAX).get<double>(),
                          serialised.at(KEY_BETA).get<double>()};
}

SenseRandom::SenseRandom(std::shared_ptr<NeuralNetwork> const& network,
                         std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                         std::vector<FilteredRandom>&& filteredRandoms)
    : Sense(network, outputConnections, owner), filteredRandoms_(std::move(filteredRandoms)),
      previousValues_(filteredRandoms_.size(), 0.0)
{
}

void SenseRandom::PrefetchTickData() const
{
    Sense::PrefetchTickData();
    Zoan::Prefetch(std::span(filteredRandoms_));
    Zoan::Prefetch(std::span(previousValues_));
}

void SenseRandom::PrepareToPrime()
{
    Zoan::IterateBoth(filteredRandoms_, previousValues_,
                      [](FilteredRandom const& source, double& previous)
                      {
                          double const draw = Random::Number<double>(source.min, source.max);
                          previous = std::clamp(previous + source.beta * (draw - previous), -1.0, 1.0);
                      });
}

void SenseRandom::PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& /*container*/,
                              UniverseParameters const& /*parameters*/) const
{
    Zoan::IterateBoth(inputs, previousValues_, [](double& input, double const& previous) { input = previous; });
}

std::string SenseRandom::GetDescription() const
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << "<p>This sense acts as a source of randomness, each tick, a randomvalue is selected for each input from "
            "within the input's range. The value is filtered however to smooth out the changes and prevent anything "
            "too abrupt. The value is calculated as follows:</p><p>input = ((1 - beta) * previousValue) + (beta * "
            "randomValue)</p><p>Where beta is a value between 0 and 1. The lower the beta value, the more smoothing "
            "there is.</p>"
         << "<p>Entropy sources:<ol>";
    for (FilteredRandom const& source : filteredRandoms_)
    {
        text << "<li> Range " << source.min << " -> " << source.max << ", "
             << "Beta " << source.beta << "</li>";
    }
    text << "</p></ol>";
    return text.str();
}
