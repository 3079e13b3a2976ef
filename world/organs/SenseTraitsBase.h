#pragma once

#include "foundation/FunctionRef.h"
#include "foundation/Geometry.h"
#include "foundation/RangeConverter.h"
#include "foundation/Transform.h"
#include "world/organs/Sense.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Entity;

// The base of the senses that read traits of the entities they detect: each input names a trait, sums it over
// every detected entity and maps the sum into its range. The kinds differ only in which entities they detect.
class SenseTraitsBase : public Sense
{
public:
    // The sensable traits; the numbers are what genome files hold.
    enum class Trait : std::int32_t
    {
        Red = 0,
        Green = 1,
        Blue = 2,
        Energy = 3,
        Age = 4,
        Size = 5,
        Distance = 6,
        Health = 7,
        Presence = 8,
    };

    static constexpr std::array<Trait, 9> ALL_TRAITS{Trait::Red,      Trait::Green,  Trait::Blue,
                                                     Trait::Energy,   Trait::Age,    Trait::Size,
                                                     Trait::Distance, Trait::Health, Trait::Presence};

    // One input: the trait it reads and the converter, used with clamping, from the summed trait to the input.
    struct TraitNormaliser
    {
        Trait trait;
        Zoan::RangeConverter converter;

        static inline const std::string KEY_TRAIT = "Trait";
        static inline const std::string KEY_CONVERTER = "Converter";

        // The normaliser as a JSON object: the trait's number and the converter.
        static nlohmann::json SerialiseTraitNormaliser(TraitNormaliser const& normaliser);
        // Reads what SerialiseTraitNormaliser writes; empty for anything else, an unknown trait included.
        static std::optional<TraitNormaliser> DeserialiseTraitNormaliser(nlohmann::json const& serialised);
    };

    // Takes over the normalisers; the offset places the sensing geometry relative to the owner.
    SenseTraitsBase(std::shared_ptr<NeuralNetwork> const& network,
                    std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                    Transform const& offset, std::vector<TraitNormaliser>&& normalisers);

    // Also the normalisers.
    void PrefetchTickData() const override;
    // Adds each paired input's trait over the detected entities to what the input holds, then normalises it.
    void PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& container,
                     UniverseParameters const& parameters) const override;
    // Called once for each entity a sense detects; valid only during the call it is passed to.
    using DetectionCallback = Zoan::FunctionRef<void(Entity const&)>;

    // Calls back once for every entity this sense detects, in the order the kind finds them.
    virtual void FilterEntities(EntityContainerInterface const& container, DetectionCallback const& callback) const = 0;

    // One trait of one entity as this sense sees it; 0 for a trait it does not know.
    double GetTraitFrom(Entity const& entity, Trait trait) const;
    // The trait's name; empty for a value outside the enumeration.
    static std::string ToString(Trait trait);
    // A normaliser from 0..the trait's usual maximum to 0..±1, the sign drawn at random (one draw).
    // Throws std::invalid_argument for a value outside the enumeration, whose range would be empty.
    static TraitNormaliser DefaultNormalisation(Trait const& trait);

protected:
    // The heading the sensing geometry faces: the owner's turned by the offset's rotation.
    double SenseDirection() const;
    // Where the sensing geometry sits: the offset's length along the sense direction from the owner.
    Point SensingCentre() const;
    // The inputs' list of the descriptions, one item per normaliser.
    std::string DescribeInputs() const;

    Transform transform_;
    std::vector<TraitNormaliser> normalisers_;
};
