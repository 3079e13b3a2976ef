#pragma once

#include "foundation/Geometry.h"
#include "foundation/RangeConverter.h"
#include "world/organs/Sense.h"

// Lets a swimmer locate one fixed point of the world: its distance, and where it lies relative to the heading
// as two readings (front against back, left against right).
class SenseMagneticField : public Sense
{
public:
    // Tracks target; the orientation ranges are reached from the half turn 0..pi.
    SenseMagneticField(std::shared_ptr<NeuralNetwork> const& network,
                       std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner,
                       Point const& target, Zoan::RangeConverter const& distanceConverter,
                       Zoan::Range<double> const& frontBackRange, Zoan::Range<double> const& leftRightRange);

    // The kind's short name.
    std::string_view GetName() const override { return "MagneticField"; }
    // HTML describing the kind and its settings, numbers with two decimals.
    std::string GetDescription() const override;
    // Writes distance, front/back and left/right into inputs[0..2]; throws std::out_of_range when shorter.
    void PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& container,
                     UniverseParameters const& parameters) const override;
    // Draws a blue line from the owner towards the target, scaled by the distance.
    void Draw(QPainter& painter) const override;

    // The front/back input for a bearing towards the target: the range's Last straight ahead, First behind.
    double BearingToFrontBack(double bearing) const;
    // The left/right input for that bearing: the range's Last a quarter turn clockwise of the heading.
    double BearingToLeftRight(double bearing) const;

private:
    Point target_;
    Zoan::RangeConverter distanceConverter_;
    Zoan::RangeConverter frontBackConverter_;
    Zoan::RangeConverter leftRightConverter_;

    struct Bearing
    {
        double distance;
        double bearing;
    };
    Bearing BearingToTarget() const;
};
