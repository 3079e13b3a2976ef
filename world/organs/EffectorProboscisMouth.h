#pragma once

#include "foundation/Geometry.h"
#include "world/organs/Effector.h"

// A straight proboscis from the front of the body that drains energy from the richest swimmer or egg at its tip.
// The owner pays for what it drains, so it gains nothing net while its victim loses it.
class EffectorProboscisMouth : public Effector
{
public:
    // The network has width 0: the proboscis reads no outputs. length reaches beyond the body's edge.
    EffectorProboscisMouth(std::shared_ptr<NeuralNetwork> const& network,
                           std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner,
                           double const& length);

    // "Proboscis".
    std::string_view GetName() const override;
    // The fixed HTML text followed by the length.
    std::string GetDescription() const override;
    // One line along the proboscis with the painter's current pen.
    void Draw(QPainter& painter) const override;

    // From the body's edge straight ahead to length beyond it.
    Line GetProboscis() const;

    // The most energy drained per tick.
    static constexpr double MAX_DRAIN = 0.03;

protected:
    // Drains up to MAX_DRAIN from the richest swimmer or egg at the tip (the first reported on a tie); returns the
    // amount drained, 0 when the tip touches neither.
    double PerformActions(std::vector<double> const& outputs, EntityContainerInterface const& container,
                          UniverseParameters const& parameters) override;

private:
    double length_;
};
