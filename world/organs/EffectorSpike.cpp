/*
 * Wounds swimmers that touch the point of a spike fixed to the owner's body. GetTipOfSpike places
 * the point from the owner's current transform, and both Draw and PerformActions start from it.
 * PerformActions asks the container for the entities at that point and takes the result of Damage
 * from each swimmer's health. Damage combines the velocities of spike and victim into one closing
 * velocity, then weighs its squared length by its direction. The brain cannot control the spike,
 * because the outputs are ignored.
 */
#include "world/organs/EffectorSpike.h"

#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"

#include <QColor>
#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// 0.94π: the angle at the tip between the spike's direction and each edge of the drawn triangle, which therefore
// runs back towards the body.
constexpr double BARB_ANGLE = 2.9530970943744053;

// The point at distance from from, where angle 0 is +y and π/2 is +x, the same convention as the
// headings.
QPointF Along(Point const& from, double distance, double angle)
{
    return {from.x + distance * std::sin(angle), from.y + distance * std::cos(angle)};
}

} // namespace

EffectorSpike::EffectorSpike(std::shared_ptr<NeuralNetwork> const& network,
                             std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner,
                             double bearing, double length)
    : Effector(network, inputConnections, owner), bearing_(bearing), length_(length)
{
}

std::string_view EffectorSpike::GetName() const
{
    return "Spike";
}

std::string EffectorSpike::GetDescription() const
{
    return "<p>The spike applies damage to swimmers that are colliding with the point. The quantity of damage is both "
           "speed and angle dependant, glancing or low speed collisions will not cause much damage, movements away "
           "from the point will cause no damage. Therefore it is safe to swim through a spike from base to tip, but "
           "dangerous to swim through a spike from tip tobase.</p>";
}

void EffectorSpike::Draw(QPainter& painter) const
{
    double const angle = bearing_ + owner_.transform_.rotation;
    Point const tip = GetTipOfSpike();
    // The two rear corners lie length + 2 from the tip, 0.06π to either side of the line back to
    // the body. For length 10 that is about 11.8 back and 2.2 sideways, so the base sits some 1.8
    // inside the body's edge and leaves no gap.
    QPointF const corners[3] = {
        {tip.x, tip.y}, Along(tip, length_ + 2.0, angle - BARB_ANGLE), Along(tip, length_ + 2.0, angle + BARB_ANGLE)};
    painter.setBrush(QColor(225, 225, 225, 255));
    painter.drawPolygon(corners, 3);
}

Point EffectorSpike::GetTipOfSpike() const
{
    QPointF const tip = Along({owner_.transform_.x, owner_.transform_.y}, owner_.radius_ + length_,
                              bearing_ + owner_.transform_.rotation);
    return {tip.x(), tip.y()};
}

double EffectorSpike::PerformActions(std::vector<double> const& /*outputs*/, EntityContainerInterface const& container,
                                     UniverseParameters const& /*parameters*/)
{
    container.ForEachCollidingWith(GetTipOfSpike(),
                                   [this](std::shared_ptr<Entity> const& entity)
                                   {
                                       if (auto* victim = dynamic_cast<Swimmer*>(entity.get()))
                                       {
                                           // Taking at most the health that is left makes a fatal
                                           // hit end at exactly 0.
                                           victim->health_ -= std::min(Damage(*victim), victim->health_);
                                       }
                                   });
    return 0.0;
}

double EffectorSpike::Damage(Swimmer const& victim) const
{
    // The spike moves at its owner's speed, but along its own direction rather than the owner's heading.
    double const spikeAngle = bearing_ + owner_.transform_.rotation;
    // The spike's velocity as seen from the victim. Spike and victim meeting head-on at 0.2 each
    // close at 0.4, which does four times the damage of a spike at 0.2 hitting a resting victim.
    double const sx = owner_.velocity_ * std::sin(spikeAngle) - victim.velocity_ * std::sin(victim.transform_.rotation);
    double const sy = owner_.velocity_ * std::cos(spikeAngle) - victim.velocity_ * std::cos(victim.transform_.rotation);
    // atan2 gives -π to π; adding a full turn before fmod brings this into 0 to 2π.
    double const closingHeading = std::fmod(std::atan2(sx, sy) + TWO_PI, TWO_PI);
    // Compared with the bearing as stored, relative to the owner's heading, not with the spike's world direction.
    double const offAxis = std::fmod(std::abs(bearing_ - closingHeading), TWO_PI);
    // Folding around π makes differences of 20° and 340° count alike. The result is 0.5 at a
    // difference of 0, 0 at a quarter turn and -0.5 at a half turn.
    double const alignment = std::abs(offAxis - std::numbers::pi) / std::numbers::pi - 0.5;
    // Doubling scales the weight to 1 at best, and the floor at 0 keeps a retreating hit from
    // healing the victim. A weight of 1 at closing speed 0.2 costs 5 * 0.04 = 0.2 health.
    return std::max(2.0 * alignment, 0.0) * DAMAGE_FACTOR * (sx * sx + sy * sy);
}
