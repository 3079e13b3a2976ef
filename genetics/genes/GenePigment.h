#pragma once

#include "genetics/Gene.h"

#include <memory>
#include <string>

// Colours a swimmer: expressing it lays one translucent colour over the colour expressed so far.
// Invariant: every channel lies in [0, 1]; the dominance is unbounded.
class GenePigment : public Gene
{
public:
    static inline const std::string KEY_A = "a";
    static inline const std::string KEY_R = "r";
    static inline const std::string KEY_G = "g";
    static inline const std::string KEY_B = "b";

    // A pigment with random channels, then a random dominance.
    GenePigment();
    // Each channel clamped to [0, 1].
    GenePigment(double alpha, double red, double green, double blue, double dominance);

    // A new random pigment, drawn as the default constructor draws.
    static std::shared_ptr<GenePigment> Generate();

    // "GenePigment".
    std::string GetName() const override;
    // The object {"a", "b", "dominance", "g", "r"} of floating-point numbers.
    nlohmann::json Serialise() const override;
    // Mixes the pigment over the phenotype's colour and adds the pigment's metabolic cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    // A pigment of the same channels and dominance, with mutations of its own.
    std::shared_ptr<Gene> Copy() const override;
    using Gene::Copy;

    // True while every channel lies in [0, 1].
    bool IsValid() const;

    double alpha_;
    double red_;
    double green_;
    double blue_;

private:
    struct Channels
    {
        double alpha;
        double red;
        double green;
        double blue;
        double dominance;
    };
    static Channels DrawChannels();
    explicit GenePigment(Channels const& channels);
};
