/*
 * Tells the swimmer how far away a fixed point lies and in which direction relative to its own
 * heading. BearingToTarget computes the distance and the world direction from the owner's current
 * position, and both PrimeInputs and Draw build on it. PrimeInputs converts the distance and
 * splits the direction into a front-back and a left-right value, which together tell apart
 * directions that one of them alone would confuse. Nothing is stored between ticks.
 */
#include "world/organs/SenseMagneticField.h"

#include "world/Swimmer.h"

#include <QPainter>

#include <cmath>
#include <numbers>
#include <sstream>

namespace
{
constexpr double pi = std::numbers::pi;
// Both orientation values are folded into 0 to π before conversion, so their converters share this
// source range.
constexpr Zoan::Range<double> HALF_TURN{0.0, pi};
} // namespace

SenseMagneticField::SenseMagneticField(std::shared_ptr<NeuralNetwork> const& network,
                                       std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                       Swimmer const& owner, Point const& target,
                                       Zoan::RangeConverter const& distanceConverter,
                                       Zoan::Range<double> const& frontBackRange,
                                       Zoan::Range<double> const& leftRightRange)
    : Sense(network, outputConnections, owner), target_(target), distanceConverter_(distanceConverter),
      frontBackConverter_(HALF_TURN, frontBackRange), leftRightConverter_(HALF_TURN, leftRightRange)
{
}

SenseMagneticField::Bearing SenseMagneticField::BearingToTarget() const
{
    double const dx = target_.x - owner_.transform_.x;
    double const dy = target_.y - owner_.transform_.y;
    // The bearing is measured from +y towards +x and wrapped into 0 to 2π. An offset of (3, 4)
    // gives distance 5 and bearing about 0.64; (-1, 0) gives 3π/2 rather than -π/2.
    return {std::sqrt(dx * dx + dy * dy), std::fmod(std::atan2(dx, dy) + 2.0 * pi, 2.0 * pi)};
}

void SenseMagneticField::PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& /*container*/,
                                     UniverseParameters const& /*parameters*/) const
{
    auto const [distance, bearing] = BearingToTarget();
    // The distance has no upper bound and so is clamped; the two angles are already folded into
    // their source range.
    inputs.at(0) = distanceConverter_.ConvertAndClamp(distance);
    inputs.at(1) = BearingToFrontBack(bearing);
    inputs.at(2) = BearingToLeftRight(bearing);
}

double SenseMagneticField::BearingToFrontBack(double bearing) const
{
    // A single wrap, as headings are wrapped once when they change.
    double a = bearing - owner_.transform_.rotation;
    if (a < 0.0)
    {
        a += 2.0 * pi;
    }
    // The folded value is π for a target straight ahead, 0 for one straight behind and π/2 for one
    // on either side.
    return frontBackConverter_.Convert(std::abs(a - pi));
}

double SenseMagneticField::BearingToLeftRight(double bearing) const
{
    // Measured from a quarter turn past the heading: a target there folds to π, one on the
    // opposite side to 0, and one straight ahead or behind to π/2.
    double a = bearing - (pi / 2.0 + owner_.transform_.rotation);
    // One wrap may not be enough here, because the extra quarter turn can push the difference
    // below -2π. Bearing 0 with heading 7π/4 starts at -9π/4 and takes two wraps to reach 7π/4.
    while (a < 0.0)
    {
        a += 2.0 * pi;
    }
    return leftRightConverter_.Convert(std::abs(a - pi));
}

void SenseMagneticField::Draw(QPainter& painter) const
{
    // Mutation can bring the source range's bounds to 0 or below, which would make the length meaningless.
    double const scale = std::max(distanceConverter_.GetFrom().First, distanceConverter_.GetFrom().Last);
    // Written as a negated comparison so that a NaN scale is rejected too.
    if (!(scale > 0.0))
    {
        return;
    }
    auto const [distance, bearing] = BearingToTarget();
    // A target at the larger bound of the source range gets a line of 30 units, one at half that
    // distance 15; the line is not cut off for farther targets.
    double const length = distance / scale * 30.0;
    // A tiny scale can overflow the division, and an infinite length would give the painter
    // unusable coordinates.
    if (!std::isfinite(length))
    {
        return;
    }
    double const x = owner_.transform_.x;
    double const y = owner_.transform_.y;
    painter.setPen(Qt::blue);
    painter.drawLine(QPointF(x, y), QPointF(x + std::sin(bearing) * length, y + std::cos(bearing) * length));
}

std::string SenseMagneticField::GetDescription() const
{
    // The ranges are read back from the converters, so the text shows the values the sense really
    // works with.
    auto const& from = distanceConverter_.GetFrom();
    auto const& to = distanceConverter_.GetTo();
    auto const& frontBack = frontBackConverter_.GetTo();
    auto const& leftRight = leftRightConverter_.GetTo();
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << "<p>This sense allows the owner to track itself relative to the fixed point {" << target_.x << ", "
         << target_.y << "}. The three inputs correspont to:</p><p><ol><li>Distance to the point, Detected range ["
         << from.First << "->" << from.Last << "], Normalised range [" << to.First << "->" << to.Last
         << "]</li><li>Orientation, Detected range [front->back], Normalised range [" << frontBack.First << "->"
         << frontBack.Last << "]</li><li>Orientation, Detected range [left->right], Normalised range ["
         << leftRight.First << "->" << leftRight.Last
         << "]</li></ol></p><p>Orientation is implemented as two inputs as it allows for more intuitive input "
            "values.</p>";
    return text.str();
}
