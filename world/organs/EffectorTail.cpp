/*
 * Turns three network outputs directly into changes of the owner's speed and heading.
 * PerformActions reads the outputs, applies them through AdjustVelocity and AdjustBearing, and
 * charges for their magnitudes. The tail keeps no state between ticks.
 */
#include "world/organs/EffectorTail.h"

#include "world/Swimmer.h"

#include <cmath>
#include <numbers>

EffectorTail::EffectorTail(std::shared_ptr<NeuralNetwork> const& network,
                           std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner)
    : Effector(network, inputConnections, owner)
{
}

std::string_view EffectorTail::GetName() const
{
    return "Tail";
}

std::string EffectorTail::GetDescription() const
{
    return "<p>The tail allows a swimmer to accelerate either forwards or backwards, and turn either left or "
           "right.</p><p>Outputs:<ol><li>Forward(+ve)/Backward(-ve) acceleration.</li><li>Clockwise(+ve)/"
           "Anti-clockwise(-ve) turn.</li><li>Anti-clockwise(+ve)/Clockwise(-ve) turn.</li></ol></p>";
}

void EffectorTail::Draw(QPainter& /*painter*/) const {}

double EffectorTail::PerformActions(std::vector<double> const& outputs, EntityContainerInterface const& /*container*/,
                                    UniverseParameters const& /*parameters*/)
{
    constexpr double TWO_PI = 2.0 * std::numbers::pi;
    // All three outputs are read before the owner is touched, so a missing one throws without
    // leaving a half-applied move.
    double const acceleration = outputs.at(0);
    double const turn = outputs.at(1);
    double const counterTurn = outputs.at(2);
    owner_.AdjustVelocity(acceleration);
    // An output of 1 passes about 0.159 to AdjustBearing.
    owner_.AdjustBearing(turn / TWO_PI);
    // Added like the first turn, although the texts call it the opposite one.
    owner_.AdjustBearing(counterTurn / TWO_PI);
    // Magnitudes are charged separately, so turns of 1 and -1 cancel in the heading but still cost
    // 0.00012; braking costs as much as speeding up.
    return ACCELERATION_COST * std::abs(acceleration) + TURN_COST * std::abs(turn) + TURN_COST * std::abs(counterTurn);
}
