#pragma once

#include "foundation/Geometry.h"
#include "foundation/RangeConverter.h"
#include "genetics/genes/GeneSenseBase.h"

#include <memory>
#include <string>

// Gives its swimmer a sense of where a fixed point of the world lies: three inputs, the distance to the target and
// its direction relative to the heading as a front/back and a left/right reading.
// Invariant: the bounds of the distance converter's target range and of both orientation ranges lie in [-1, 1]; the
// target and the converter's source bounds are unbounded, and no range is kept in order.
class GeneSenseMagneticField : public GeneSenseBase
{
public:
    static inline const std::string KEY_TARGET = "Target";
    static inline const std::string KEY_DISTANCE = "Distance";
    static inline const std::string KEY_FRONT_BACK = "FrontBack";
    static inline const std::string KEY_LEFT_RIGHT = "LeftRight";

    // A fresh gene tracking target: distances 0 to 1000 map onto 0 to 0.3, both orientations onto -0.1 to 0.1.
    GeneSenseMagneticField(unsigned hiddenLayers, unsigned outputCount, Point const& target);
    // A gene sharing the given objects and holding copies of the given values.
    GeneSenseMagneticField(std::shared_ptr<NeuralNetwork> const& network,
                           std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Point const& target,
                           Zoan::RangeConverter const& distanceConverter, Zoan::Range<double> const& frontBackRange,
                           Zoan::Range<double> const& leftRightRange, double dominance);

    // A random gene feeding brainWidth brain inputs: a target x and then y from -1000 to 1000, then 0 to 2 hidden
    // layers.
    static std::shared_ptr<Gene> Generate(unsigned brainWidth);

    // "GeneSenseMagneticField".
    std::string GetName() const override;
    // "Distance", "FrontBack", "LeftRight", "Network", "Outputs", "Target" ({"x", "y"}), "dominance".
    nlohmann::json Serialise() const override;
    // Appends a SenseMagneticField of the gene's values for the swimmer and adds the gene's cost.
    void ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const override;
    using Gene::Copy;
    // An unmutated copy sharing the network and connector.
    std::shared_ptr<Gene> Copy() const override;

    // True while the network and connector carry the three inputs and the bounded ranges lie in [-1, 1].
    bool Validate() const;

    Point GetTarget() const { return target_; }
    Zoan::RangeConverter const& GetDistanceConverter() const { return distanceConverter_; }
    Zoan::Range<double> GetFrontBackRange() const { return frontBackRange_; }
    Zoan::Range<double> GetLeftRightRange() const { return leftRightRange_; }

private:
    struct FreshParts
    {
        double dominance;
        SharedObjects objects;
    };
    static FreshParts DrawFreshParts(unsigned hiddenLayers, unsigned outputCount);
    GeneSenseMagneticField(FreshParts&& parts, Point const& target);

    // Registers the seven mutations of the target, the distance converter and the orientation ranges.
    void AddMutations();

    Point target_;
    Zoan::RangeConverter distanceConverter_;
    Zoan::Range<double> frontBackRange_;
    Zoan::Range<double> leftRightRange_;
};
