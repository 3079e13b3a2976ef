#pragma once

#include "world/organs/Effector.h"

// A tail that speeds its owner up or down along its heading and turns it.
class EffectorTail : public Effector
{
public:
    // Reads three outputs: output 1 is added to the speed, outputs 2 and 3 each turn the heading by output / 2π.
    EffectorTail(std::shared_ptr<NeuralNetwork> const& network,
                 std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner);

    // "Tail".
    std::string_view GetName() const override;
    // The fixed HTML text of the tail and its outputs.
    std::string GetDescription() const override;
    // Draws nothing.
    void Draw(QPainter& painter) const override;

    // Energy per unit of speed change.
    static constexpr double ACCELERATION_COST = 0.000075;
    // Energy per unit of each turn output.
    static constexpr double TURN_COST = 0.00006;

protected:
    // Accelerates, then turns twice; returns the cost of the three outputs' magnitudes. Fails with
    // std::out_of_range, changing nothing, when fewer than three outputs are given.
    double PerformActions(std::vector<double> const& outputs, EntityContainerInterface const& container,
                          UniverseParameters const& parameters) override;
};
