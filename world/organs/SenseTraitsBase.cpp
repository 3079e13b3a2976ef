#include "world/organs/SenseTraitsBase.h"

#include "foundation/JsonHelpers.h"
#include "foundation/Prefetch.h"
#include "foundation/Random.h"
#include "world/Entity.h"
#include "world/Swimmer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <sstream>
#include <stdexcept>

namespace
{
bool IsKnown(SenseTraitsBase::Trait trait)
{
    auto const value = static_cast<std::int32_t>(trait);
    return value >= 0 && value < static_cast<std::int32_t>(SenseTraitsBase::ALL_TRAITS.size());
}

// The summed value at which a default normaliser saturates.
double DefaultMaximum(SenseTraitsBase::Trait trait)
{
    using Trait = SenseTraitsBase::Trait;
    switch (trait)
    {
    case Trait::Red:
    case Trait::Green:
    case Trait::Blue:
        return 0.9;
    case Trait::Energy:
        return 500.0;
    case Trait::Age:
        return 50000.9;
    case Trait::Size:
        return 30.0;
    case Trait::Distance:
        return 100.0;
    case Trait::Health:
        return 100.0;
    case Trait::Presence:
        return 10.0;
    }
    return 0.0;
}
} // namespace

nlohmann::json SenseTraitsBase::TraitNormaliser::SerialiseTraitNormaliser(TraitNormaliser const& normaliser)
{
    return {{KEY_TRAIT, static_cast<std::int32_t>(normaliser.trait)},
            {KEY_CONVERTER, Zoan::RangeConverter::Serialise(normaliser.converter)}};
}

std::optional<SenseTraitsBase::TraitNormaliser>
SenseTraitsBase::TraitNormaliser::DeserialiseTraitNormaliser(nlohmann::json const& serialised)
{
    using Type = nlohmann::json::value_t;
    if (!JsonHelpers::ValidateJsonObject(serialised,
                                         {{KEY_TRAIT, Type::number_unsigned}, {KEY_CONVERTER, Type::object}}))
    {
        return std::nullopt;
    }
    // A fractional, negative or unknown trait number would read as a trait with an empty source range.
    nlohmann::json const& number = serialised.at(KEY_TRAIT);
    if (!JsonHelpers::IsUnsignedNumber(number) || number.get<std::uint64_t>() >= ALL_TRAITS.size())
    {
        return std::nullopt;
    }
    auto converter = Zoan::RangeConverter::Deserialise(serialised.at(KEY_CONVERTER));
    if (!converter)
    {
        return std::nullopt;
    }
    return TraitNormaliser{static_cast<Trait>(number.get<std::int32_t>()), *converter};
}

SenseTraitsBase::SenseTraitsBase(std::shared_ptr<NeuralNetwork> const& network,
                                 std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                                 Transform const& offset, std::vector<TraitNormaliser>&& normalisers)
    : Sense(network, outputConnections, owner), transform_(offset), normalisers_(std::move(normalisers))
{
}

void SenseTraitsBase::PrefetchTickData() const
{
    Sense::PrefetchTickData();
    Zoan::Prefetch(std::span(normalisers_));
}

void SenseTraitsBase::PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& container,
                                  UniverseParameters const& /*parameters*/) const
{
    FilterEntities(container,
                   [this, &inputs](Entity const& entity)
                   {
                       std::size_t const count = std::min(normalisers_.size(), inputs.size());
                       for (std::size_t i = 0; i < count; ++i)
                       {
                           inputs[i] += GetTraitFrom(entity, normalisers_[i].trait);
                       }
                   });
    std::size_t const count = std::min(normalisers_.size(), inputs.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        inputs[i] = normalisers_[i].converter.ConvertAndClamp(inputs[i]);
    }
}

double SenseTraitsBase::GetTraitFrom(Entity const& entity, Trait trait) const
{
    switch (trait)
    {
    case Trait::Red:
        return entity.colour_.redF();
    case Trait::Green:
        return entity.colour_.greenF();
    case Trait::Blue:
        return entity.colour_.blueF();
    case Trait::Energy:
        return entity.energy_;
    case Trait::Age:
        return static_cast<double>(entity.age_);
    case Trait::Size:
        return entity.radius_;
    case Trait::Distance:
    {
        // Measured from the owner shifted by the unrotated offset, not from the sensing centre.
        double const dx = entity.transform_.x - (owner_.transform_.x + transform_.x);
        double const dy = entity.transform_.y - (owner_.transform_.y + transform_.y);
        return std::sqrt(dx * dx + dy * dy);
    }
    case Trait::Health:
    {
        auto const* swimmer = dynamic_cast<Swimmer const*>(&entity);
        return swimmer != nullptr ? swimmer->health_ : 0.0;
    }
    case Trait::Presence:
        return 1.0;
    }
    return 0.0;
}

std::string SenseTraitsBase::ToString(Trait trait)
{
    switch (trait)
    {
    case Trait::Red:
        return "Red";
    case Trait::Green:
        return "Green";
    case Trait::Blue:
        return "Blue";
    case Trait::Energy:
        return "Energy";
    case Trait::Age:
        return "Age";
    case Trait::Size:
        return "Size";
    case Trait::Distance:
        return "Distance";
    case Trait::Health:
        return "Health";
    case Trait::Presence:
        return "Presence";
    }
    return "";
}

SenseTraitsBase::TraitNormaliser SenseTraitsBase::DefaultNormalisation(Trait const& trait)
{
    bool const positive = Random::Boolean();
    if (!IsKnown(trait))
    {
        throw std::invalid_argument("no default normalisation for an unknown trait");
    }
    double const sign = positive ? 1.0 : -1.0;
    return TraitNormaliser{trait, Zoan::RangeConverter({0.0, DefaultMaximum(trait)}, {0.0, sign})};
}

double SenseTraitsBase::SenseDirection() const
{
    return transform_.rotation + owner_.transform_.rotation;
}

Point SenseTraitsBase::SensingCentre() const
{
    double const direction = SenseDirection();
    double const length = std::sqrt(transform_.x * transform_.x + transform_.y * transform_.y);
    return {owner_.transform_.x + length * std::sin(direction), owner_.transform_.y + length * std::cos(direction)};
}

std::string SenseTraitsBase::DescribeInputs() const
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << "<p>Inputs:<ol>";
    for (TraitNormaliser const& normaliser : normalisers_)
    {
        auto const& from = normaliser.converter.GetFrom();
        auto const& to = normaliser.converter.GetTo();
        text << "<li>" << ToString(normaliser.trait) << ", "
             << "Detection range[" << from.First << "->" << from.Last << "]"
             << "Normalised range[" << to.First << "->" << to.Last << "]"
             << "</li>";
    }
    text << "</ol></p>";
    return text.str();
}
