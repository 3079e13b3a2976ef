#pragma once

#include "foundation/RangeConverter.h"
#include "world/organs/Effector.h"

// A tail that charges a spring a little every tick and releases it, once full, as one burst of forward speed.
// The owner pays for the energy as it goes into the spring; the release costs nothing more.
class EffectorSpringTail : public Effector
{
public:
    // Reads two outputs: output 1 through chargeRate gives the charge offered per tick, output 2 above trigger
    // releases a full spring of energyCap joules. The spring starts empty.
    EffectorSpringTail(std::shared_ptr<NeuralNetwork> const& network,
                       std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner,
                       Zoan::RangeConverter const& chargeRate, double const& energyCap, double const& trigger);

    // "SpringTail".
    std::string_view GetName() const override;
    // The fixed HTML text followed by the stored energy, the capacity and the trigger.
    std::string GetDescription() const override;
    // Draws nothing.
    void Draw(QPainter& painter) const override;

    // The energy in the spring, in joules.
    double GetStoredEnergy() const { return storedEnergy_; }

    // Joules of stored energy per unit of speed released.
    static constexpr double ENERGY_PER_SPEED = 0.000025;

protected:
    // Charges the spring and releases it when full and triggered; returns the charge taken this tick, never below
    // 0. Fails with std::out_of_range, changing nothing, when fewer than two outputs are given.
    double PerformActions(std::vector<double> const& outputs, EntityContainerInterface const& container,
                          UniverseParameters const& parameters) override;

private:
    Zoan::RangeConverter chargeRate_;
    double energyCap_;
    double trigger_;
    double storedEnergy_;
};
