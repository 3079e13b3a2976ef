/*
 * Makes a spring tail heritable by adding a charge rate converter, an energy cap and a trigger to
 * the effector base. Generate draws the starting values, Copy carries them on unchanged, and
 * expression hands them to the organ together with the shared network and connector. Mutations
 * nudge the converter's ranges and the cap in proportion to their size, but draw the trigger
 * afresh.
 */
#include "genetics/genes/GeneEffectorSpringTail.h"

#include "foundation/Random.h"
#include "world/organs/EffectorSpringTail.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double SOURCE_NUDGE = 0.03333333333333333;
// The double one step below 0.1.
constexpr double TARGET_NUDGE = 0.09999999999999999;

// The range ordered low to high, then each end nudged by factor times its own magnitude, the low end first. An end
// at exactly 0 never moves.
Zoan::Range<double> NudgedRange(Zoan::Range<double> const& range, double factor)
{
    // A range stored high to low comes out low to high, so a nudge also settles its direction. For
    // -1.0 to 0.1 and the source factor, the spreads are about 0.033 and 0.0033.
    double const low = std::min(range.First, range.Last);
    double const high = std::max(range.First, range.Last);
    double const newLow = low + Random::Gaussian<double>(0.0, std::abs(low) * factor);
    double const newHigh = high + Random::Gaussian<double>(0.0, std::abs(high) * factor);
    // The new ends are not sorted again; should they have crossed, the next nudge puts them in
    // order first.
    return {newLow, newHigh};
}

} // namespace

// The network has two outputs, so unlike a gene of width 0 this one has a cost: 1e-7 without
// layers and 3e-7 with two.
GeneEffectorSpringTail::GeneEffectorSpringTail(unsigned hiddenLayers, unsigned inputCount,
                                               Zoan::RangeConverter const& chargeRate, double const& energyCap,
                                               double const& trigger)
    : GeneEffectorBase(hiddenLayers, inputCount, 2), chargeRate_(chargeRate), energyCap_(energyCap), trigger_(trigger)
{
    AddMutations();
}

GeneEffectorSpringTail::GeneEffectorSpringTail(std::shared_ptr<NeuralNetwork> const& network,
                                               std::shared_ptr<NeuralNetworkConnector> const& inputConnections,
                                               double dominance, Zoan::RangeConverter const& chargeRate,
                                               double const& energyCap, double const& trigger)
    : GeneEffectorBase(network, inputConnections, dominance), chargeRate_(chargeRate), energyCap_(energyCap),
      trigger_(trigger)
{
    AddMutations();
}

std::shared_ptr<Gene> GeneEffectorSpringTail::Generate(unsigned brainWidth)
{
    // The layer count, cap and trigger are drawn here, before the base constructor draws the
    // dominance and the connector's links; reordering them changes what a given random sequence
    // produces.
    unsigned const hiddenLayers = Random::Number<unsigned int>(0, 2);
    double const energyCap = Random::Number<double>(0.0001, 0.0005);
    double const trigger = Random::Number<double>(0.0, 1.0);
    // Every generated gene starts with this same converter, so differences in charge rate come
    // from mutation.
    Zoan::RangeConverter const chargeRate({-1.0, 0.1}, {-0.00001, 0.00001});
    return std::make_shared<GeneEffectorSpringTail>(hiddenLayers, brainWidth, chargeRate, energyCap, trigger);
}

std::string GeneEffectorSpringTail::GetName() const
{
    return "GeneEffectorSpringTail";
}

nlohmann::json GeneEffectorSpringTail::Serialise() const
{
    nlohmann::json json = SerialiseCommon();
    json[KEY_CHARGE_RATE] = Zoan::RangeConverter::Serialise(chargeRate_);
    json[KEY_ENERGY_CAP] = energyCap_;
    json[KEY_TRIGGER] = trigger_;
    return json;
}

void GeneEffectorSpringTail::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    AddToPhenotype(
        std::make_shared<EffectorSpringTail>(network_, inputConnections_, swimmer, chargeRate_, energyCap_, trigger_),
        phenotype);
}

std::shared_ptr<Gene> GeneEffectorSpringTail::Copy() const
{
    return std::make_shared<GeneEffectorSpringTail>(network_, inputConnections_, dominance_, chargeRate_, energyCap_,
                                                    trigger_);
}

// The four mutations carry equal weight, so each is as likely as the others to be picked.
void GeneEffectorSpringTail::AddMutations()
{
    // The converter is rebuilt as a whole, with the target range passed through untouched.
    AddMutation(
        BASE_WEIGHT, [this]()
        { chargeRate_ = Zoan::RangeConverter(NudgedRange(chargeRate_.GetFrom(), SOURCE_NUDGE), chargeRate_.GetTo()); });
    // The counterpart for the target range; an end at 0.00001 moves with a spread of about
    // 0.000001.
    AddMutation(
        BASE_WEIGHT, [this]()
        { chargeRate_ = Zoan::RangeConverter(chargeRate_.GetFrom(), NudgedRange(chargeRate_.GetTo(), TARGET_NUDGE)); });
    // A cap of 0.0003 moves with a spread of about 0.00003. Crossing 0 would take a draw ten
    // spreads out, and a cap of exactly 0 stays there.
    AddMutation(BASE_WEIGHT, [this]()
                { energyCap_ = energyCap_ + Random::Gaussian<double>(0.0, std::abs(energyCap_) * TARGET_NUDGE); });
    // The old trigger has no influence on the new one, which may be negative although Generate
    // starts at 0 or above.
    AddMutation(BASE_WEIGHT, [this]() { trigger_ = Random::Number<double>(-1.0, 1.0); });
}
