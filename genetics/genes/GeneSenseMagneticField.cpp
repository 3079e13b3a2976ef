/*
 * Carries a target point, a distance converter and two orientation ranges from gene to magnetic
 * field sense, on top of the network and connector kept by the base. Fresh genes and copies meet
 * in the constructor that takes every setting, and it registers this gene's mutations after the
 * common ones. Mutations replace whole settings with stepped values, holding the converter's
 * target range and both orientation ranges within -1 to 1. Validate checks those same limits,
 * while the target point and the converter's source range may wander freely.
 */
#include "genetics/genes/GeneSenseMagneticField.h"

#include "foundation/Random.h"
#include "world/organs/SenseMagneticField.h"

#include <algorithm>
#include <cassert>

namespace
{

// Together these two make the fresh converter, which pairs a source of 0 with 0 and 1000 with 0.3;
// both orientation ranges start from the third.
constexpr Zoan::Range<double> FRESH_DISTANCE_FROM{0.0, 1000.0};
constexpr Zoan::Range<double> FRESH_DISTANCE_TO{0.0, 0.3};
constexpr Zoan::Range<double> FRESH_ORIENTATION{-0.1, 0.1};

// Used for drawing, expressing and validating alike, so the connector's rows and the network's
// width follow from one number.
constexpr unsigned INPUT_COUNT = 3;

// Each coordinate drawn around its current value, x first.
Point Stepped(Point point, double deviation)
{
    double const x = Random::Gaussian<double>(point.x, deviation);
    double const y = Random::Gaussian<double>(point.y, deviation);
    return {x, y};
}

// Each bound drawn around its current value, First first.
Zoan::Range<double> Stepped(Zoan::Range<double> range, double deviation)
{
    double const first = Random::Gaussian<double>(range.First, deviation);
    double const last = Random::Gaussian<double>(range.Last, deviation);
    return {first, last};
}

// As Stepped, each bound then limited to [-1, 1].
Zoan::Range<double> SteppedWithinUnit(Zoan::Range<double> range, double deviation)
{
    // A bound of -0.98 stepped to -1.03 is stored as -1. The bounds move independently, so First
    // can end up above Last, and WithinUnit accepts such a reversed range.
    Zoan::Range<double> const stepped = Stepped(range, deviation);
    return {std::clamp(stepped.First, -1.0, 1.0), std::clamp(stepped.Last, -1.0, 1.0)};
}

bool WithinUnit(Zoan::Range<double> range)
{
    // Written as two positive comparisons, so a NaN bound is rejected.
    auto within = [](double value) { return value >= -1.0 && value <= 1.0; };
    return within(range.First) && within(range.Last);
}

} // namespace

GeneSenseMagneticField::GeneSenseMagneticField(unsigned hiddenLayers, unsigned outputCount, Point const& target)
    : GeneSenseMagneticField(DrawFreshParts(hiddenLayers, outputCount), target)
{
}

GeneSenseMagneticField::GeneSenseMagneticField(std::shared_ptr<NeuralNetwork> const& network,
                                               std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                               Point const& target, Zoan::RangeConverter const& distanceConverter,
                                               Zoan::Range<double> const& frontBackRange,
                                               Zoan::Range<double> const& leftRightRange, double dominance)
    : GeneSenseBase(network, outputConnections, dominance), target_(target), distanceConverter_(distanceConverter),
      frontBackRange_(frontBackRange), leftRightRange_(leftRightRange)
{
    // The body runs after the fields are initialised and after the base has registered the common
    // mutations, so these always come later in the list.
    AddMutations();
}

GeneSenseMagneticField::GeneSenseMagneticField(FreshParts&& parts, Point const& target)
    : GeneSenseMagneticField(parts.objects.network, parts.objects.outputConnections, target,
                             Zoan::RangeConverter(FRESH_DISTANCE_FROM, FRESH_DISTANCE_TO), FRESH_ORIENTATION,
                             FRESH_ORIENTATION, parts.dominance)
{
}

GeneSenseMagneticField::FreshParts GeneSenseMagneticField::DrawFreshParts(unsigned hiddenLayers, unsigned outputCount)
{
    // Repeats the base's own fresh drawing, which is private there, with the same order: dominance
    // first, then the connector's links.
    double const dominance = Random::Number<double>(0.0, 100.0);
    SharedObjects objects = CreateSharedObjects(hiddenLayers, INPUT_COUNT, outputCount);
    return {dominance, std::move(objects)};
}

std::shared_ptr<Gene> GeneSenseMagneticField::Generate(unsigned brainWidth)
{
    // The target is drawn first, x before y, then the layer count; the dominance and links follow
    // inside the constructor. Reordering these lines would give a different gene from the same
    // random sequence.
    double const x = Random::Number<double>(-1000.0, 1000.0);
    double const y = Random::Number<double>(-1000.0, 1000.0);
    unsigned const hiddenLayers = Random::Number<unsigned>(0, 2);
    return std::make_shared<GeneSenseMagneticField>(hiddenLayers, brainWidth, Point{x, y});
}

std::string GeneSenseMagneticField::GetName() const
{
    return "GeneSenseMagneticField";
}

nlohmann::json GeneSenseMagneticField::Serialise() const
{
    nlohmann::json json = SerialiseCommon();
    // Each inner pair starts with a string, so the JSON library builds an object with members x
    // and y, not an array.
    json[KEY_TARGET] = {{"x", target_.x}, {"y", target_.y}};
    json[KEY_DISTANCE] = Zoan::RangeConverter::Serialise(distanceConverter_);
    json[KEY_FRONT_BACK] = Zoan::Range<double>::Serialise(frontBackRange_);
    json[KEY_LEFT_RIGHT] = Zoan::Range<double>::Serialise(leftRightRange_);
    return json;
}

void GeneSenseMagneticField::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    assert(ValidateInputs(INPUT_COUNT));
    AddToPhenotype(std::make_shared<SenseMagneticField>(network_, outputConnections_, swimmer, target_,
                                                        distanceConverter_, frontBackRange_, leftRightRange_),
                   phenotype);
}

std::shared_ptr<Gene> GeneSenseMagneticField::Copy() const
{
    // The copy registers mutations bound to itself; changing its settings leaves this gene's
    // alone.
    return std::make_shared<GeneSenseMagneticField>(network_, outputConnections_, target_, distanceConverter_,
                                                    frontBackRange_, leftRightRange_, dominance_);
}

bool GeneSenseMagneticField::Validate() const
{
    // The input check comes first and covers null objects; only the three limited ranges are
    // tested after it.
    return ValidateInputs(INPUT_COUNT) && WithinUnit(distanceConverter_.GetTo()) && WithinUnit(frontBackRange_) &&
           WithinUnit(leftRightRange_);
}

void GeneSenseMagneticField::AddMutations()
{
    // Both source mutations store their own copy of this helper, so it may go out of scope when
    // the method returns; the captured this must outlive them.
    auto stepSource = [this](double deviation)
    {
        // The converter is rebuilt from the stepped source and the current target range, so only
        // one side changes at a time.
        Zoan::Range<double> const from = Stepped(distanceConverter_.GetFrom(), deviation);
        distanceConverter_ = Zoan::RangeConverter(from, distanceConverter_.GetTo());
    };
    // Two scales of movement: with x at 200, this one mostly lands between 190 and 210, the next
    // between 0 and 400.
    AddMutation(BASE_WEIGHT, [this]() { target_ = Stepped(target_, 5.0); });
    AddMutation(5.0, [this]() { target_ = Stepped(target_, 100.0); });
    AddMutation(BASE_WEIGHT, [stepSource]() { stepSource(5.0); });
    AddMutation(BASE_WEIGHT,
                [this]()
                {
                    // Limiting the target range here keeps a valid gene valid; the source range
                    // needs no such step.
                    Zoan::Range<double> const to = SteppedWithinUnit(distanceConverter_.GetTo(), 0.05);
                    distanceConverter_ = Zoan::RangeConverter(distanceConverter_.GetFrom(), to);
                });
    AddMutation(5.0, [stepSource]() { stepSource(100.0); });
    AddMutation(BASE_WEIGHT, [this]() { frontBackRange_ = SteppedWithinUnit(frontBackRange_, 0.05); });
    AddMutation(BASE_WEIGHT, [this]() { leftRightRange_ = SteppedWithinUnit(leftRightRange_, 0.05); });
}
