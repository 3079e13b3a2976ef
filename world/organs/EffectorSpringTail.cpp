/*
 * Stores energy over many ticks and turns it into a single push on the owner's velocity.
 * PerformActions reads a charge output and a release output, and storedEnergy_ carries the state
 * from one tick to the next. The decision to release looks at the energy stored before the tick's
 * charge, so filling up and releasing take separate ticks.
 */
#include "world/organs/EffectorSpringTail.h"

#include "world/Swimmer.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

EffectorSpringTail::EffectorSpringTail(std::shared_ptr<NeuralNetwork> const& network,
                                       std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner,
                                       Zoan::RangeConverter const& chargeRate, double const& energyCap,
                                       double const& trigger)
    : Effector(network, inputConnections, owner), chargeRate_(chargeRate), energyCap_(energyCap), trigger_(trigger),
      storedEnergy_(0.0)
{
}

std::string_view EffectorSpringTail::GetName() const
{
    return "SpringTail";
}

std::string EffectorSpringTail::GetDescription() const
{
    std::ostringstream description;
    // Dividing by 0.000001 turns joules into microjoules: 0.000025 J reads as 25.00uj. The text
    // shows the energy stored at the moment of the call.
    description << std::fixed << std::setprecision(2)
                << "<p>The spring tail allows swimmers to efficiently store up energy release later as a burst of "
                   "forward acceleration.</p>"
                << "<p>Energy stored: " << storedEnergy_ / 0.000001 << "uj/ " << energyCap_ / 0.000001 << "uj.</p>"
                << "<p>Trigger Threshold: " << trigger_ << "</p>";
    return description.str();
}

void EffectorSpringTail::Draw(QPainter& /*painter*/) const {}

double EffectorSpringTail::PerformActions(std::vector<double> const& outputs,
                                          EntityContainerInterface const& /*container*/,
                                          UniverseParameters const& /*parameters*/)
{
    double const chargeOutput = outputs.at(0);
    double const releaseOutput = outputs.at(1);
    // Taken before this tick's charge, so a spring that fills up now can release on the next tick
    // at the earliest.
    double const stored = storedEnergy_;
    double const offered = chargeRate_.Convert(chargeOutput);
    // Never negative, also when the cap lies below the stored energy (a cap mutated below 0): the spring must not
    // pay energy back.
    double const charge = std::max(std::min(energyCap_ - stored, offered), 0.0);
    // Only a spring that was exactly full at the start of the tick releases.
    bool const release = releaseOutput > trigger_ && stored == energyCap_;
    if (release)
    {
        // A full spring of 0.0001 J passes 4 to AdjustVelocity. A cap of 0 counts as full from the
        // start and passes 0.
        owner_.AdjustVelocity(stored / ENERGY_PER_SPEED);
    }
    // On a release the charge is 0, as a full spring has no room, so the spring ends the tick
    // empty.
    storedEnergy_ = (release ? 0.0 : stored) + charge;
    return charge;
}
