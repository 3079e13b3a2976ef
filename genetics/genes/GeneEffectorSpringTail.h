#pragma once

#include "foundation/RangeConverter.h"
#include "genetics/genes/GeneEffectorBase.h"

// Gives its swimmer a spring tail of a heritable charge rate, capacity and trigger; its network has two outputs.
class GeneEffectorSpringTail : public GeneEffectorBase
{
public:
    static inline const std::string KEY_CHARGE_RATE = "ChargeRate";
    static inline const std::string KEY_ENERGY_CAP = "EnergyCap";
    static inline const std::string KEY_TRIGGER = "Trigger";

    // A fresh gene reading inputCount brain outputs through hiddenLayers pass-through layers.
    GeneEffectorSpringTail(unsigned hiddenLayers, unsigned inputCount, Zoan::RangeConverter const& chargeRate,
                           double const& energyCap, double const& trigger);
    // A gene sharing the given objects.
    GeneEffectorSpringTail(std::shared_ptr<NeuralNetwork> const& network,
                           std::shared_ptr<NeuralNetworkConnector> const& inputConnections, double dominance,
                           Zoan::RangeConverter const& chargeRate, double const& energyCap, double const& trigger);

    // A random gene reading brainWidth brain outputs: 0 to 2 hidden layers, then a cap from 0.0001 to 0.0005, then
    // a trigger from 0 to 1; the charge rate maps -1..0.1 onto -0.00001..0.00001.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    // "GeneEffectorSpringTail".
    std::string GetName() const override;
    // "ChargeRate", "EnergyCap", "Inputs", "Network", "Trigger", "dominance".
    nlohmann::json Serialise() const override;
    // Appends an EffectorSpringTail of the gene's settings for the swimmer and adds the gene's cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    using Gene::Copy;
    // An unmutated copy sharing the network and connector.
    std::shared_ptr<Gene> Copy() const override;

    // Maps output 1 onto the charge offered per tick.
    Zoan::RangeConverter const& GetChargeRate() const { return chargeRate_; }
    // The spring's capacity in joules.
    double GetEnergyCap() const { return energyCap_; }
    // The release threshold of output 2.
    double GetTrigger() const { return trigger_; }

private:
    // Registers the source range, target range, cap and trigger mutations after the common ones.
    void AddMutations();

    Zoan::RangeConverter chargeRate_;
    double energyCap_;
    double trigger_;
};
