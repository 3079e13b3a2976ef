#include "world/organs/SenseSine.h"

#include "foundation/JsonHelpers.h"
#include "foundation/Prefetch.h"
#include "foundation/Utility.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <sstream>

nlohmann::json SenseSine::SineWave::Serialise(SineWave const& wave)
{
    return {{KEY_AMPLITUDE, wave.amplitude}, {KEY_FREQUENCY, wave.frequency}, {KEY_X, wave.x}};
}

std::optional<SenseSine::SineWave> SenseSine::SineWave::Deserialise(nlohmann::json const& serialised)
{
    using Type = nlohmann::json::value_t;
    if (!JsonHelpers::ValidateJsonObject(
            serialised,
            {{KEY_AMPLITUDE, Type::number_float}, {KEY_FREQUENCY, Type::number_float}, {KEY_X, Type::number_float}}))
    {
        return std::nullopt;
    }
    return SineWave{serialised.at(KEY_AMPLITUDE).get<double>(), serialised.at(KEY_FREQUENCY).get<double>(),
                    serialised.at(KEY_X).get<double>()};
}

SenseSine::SenseSine(std::shared_ptr<NeuralNetwork> const& network,
                     std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                     std::vector<SineWave>&& waves)
    : Sense(network, outputConnections, owner), sineWaves_(waves)
{
}

void SenseSine::PrefetchTickData() const
{
    Sense::PrefetchTickData();
    Zoan::Prefetch(std::span(sineWaves_));
}

void SenseSine::PrepareToPrime()
{
    for (SineWave& wave : sineWaves_)
    {
        wave.x += wave.frequency;
    }
}

void SenseSine::PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& /*container*/,
                            UniverseParameters const& /*parameters*/) const
{
    Zoan::IterateBoth(inputs, sineWaves_,
                      [](double& input, SineWave const& wave)
                      { input = std::clamp(wave.amplitude * std::sin(wave.x), -1.0, 1.0); });
}

std::string SenseSine::GetDescription() const
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << "<p>This sense acts like an internal rythm, instead of detecting something external. Each input is its own "
            "sine wave, and the value is recalculated each simulation tick.</p><p>A wave's amplitude is not limited, "
            "however the inputs are clamped to between -1 and 1, leading to squared off peaks.</p>"
         << "<p>Waves:<ol>";
    for (SineWave const& wave : sineWaves_)
    {
        text << "<li> Amplitude " << wave.amplitude << ", "
             << "Frequency " << wave.frequency << "</li>";
    }
    text << "</p></ol>";
    return text.str();
}
