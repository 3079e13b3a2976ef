#pragma once

#include "foundation/Geometry.h"
#include "world/organs/Effector.h"

// A fixed spike on the body that wounds swimmers at its tip by how fast, and from which side, they meet it.
class EffectorSpike : public Effector
{
public:
    // The network has width 0: the spike reads no outputs. bearing is relative to the owner's heading; length
    // reaches beyond the body's edge.
    EffectorSpike(std::shared_ptr<NeuralNetwork> const& network,
                  std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner, double bearing,
                  double length);

    // "Spike".
    std::string_view GetName() const override;
    // The fixed HTML text of the spike.
    std::string GetDescription() const override;
    // A light filled triangle with its point at the tip, outlined with the painter's current pen.
    void Draw(QPainter& painter) const override;

    // The owner's position plus (radius + length) along bearing + heading.
    Point GetTipOfSpike() const;

    // Damage per unit of squared closing speed for a head-on hit.
    static constexpr double DAMAGE_FACTOR = 5.0;

protected:
    // Lowers the health of every swimmer at the tip, never below 0; costs nothing.
    double PerformActions(std::vector<double> const& outputs, EntityContainerInterface const& container,
                          UniverseParameters const& parameters) override;

private:
    // What one hit on the victim costs it in health, before the floor at 0.
    double Damage(Swimmer const& victim) const;

    double bearing_;
    double length_;
};
