#pragma once

#include "world/organs/Effector.h"

// A mouth that swallows every small entity its owner's body touches, keeping 75% of the energy.
class EffectorFilterMouth : public Effector
{
public:
    // The network has width 0: the mouth reads no outputs.
    EffectorFilterMouth(std::shared_ptr<NeuralNetwork> const& network,
                        std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner);

    // "FilterMouth".
    std::string_view GetName() const override;
    // The fixed HTML text of the filter mouth.
    std::string GetDescription() const override;
    // Draws nothing.
    void Draw(QPainter& painter) const override;

    // Entities of radius at most 2.5 can be swallowed: pellets and decayed meat, never swimmers, eggs or spikes.
    static constexpr double MAX_PREY_RADIUS = 2.5;
    // The share of the energy eaten that the owner pays back.
    static constexpr double INEFFICIENCY = 0.25;

protected:
    // Eats whatever small entity collides with the owner's circle; returns a quarter of the energy eaten.
    double PerformActions(std::vector<double> const& outputs, EntityContainerInterface const& container,
                          UniverseParameters const& parameters) override;
};
