#pragma once

#include "genetics/Gene.h"

#include <memory>
#include <string>

class NeuralNetwork;

// The gene of a swimmer's brain: one network as wide as the brain. Mutations nudge its
// weights almost always, and rarely insert an identity layer or remove a layer.
class GeneBrain : public Gene
{
public:
    inline static const std::string KEY_BRAIN = "Brain";

    // A random dominance in [0, 100], then a network of random weights.
    GeneBrain(unsigned layerCount, unsigned width);
    // Adopts the network (shared, not copied) and the dominance.
    GeneBrain(std::shared_ptr<NeuralNetwork> const& brain, double dominance);

    // A fresh gene of 1 to 5 layers.
    static std::shared_ptr<GeneBrain> Generate(unsigned brainWidth);

    std::string GetName() const override;
    // {"Brain": the network's layers, "dominance": the dominance}.
    nlohmann::json Serialise() const override;
    // Sets the phenotype's brain to this network and adds (layers + 1) x width x 1.5e-7 to its metabolism.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    std::shared_ptr<Gene> Copy() const override;
    using Gene::Copy;

    // The brain network, shared with copies and expressed swimmers.
    std::shared_ptr<NeuralNetwork> const& GetBrain() const { return brain_; }

private:
    GeneBrain(double dominance, unsigned layerCount, unsigned width);

    std::shared_ptr<NeuralNetwork> brain_;
};
