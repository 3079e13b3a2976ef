/*
 * Makes a spike heritable by adding a bearing and a length to the effector base. Both are drawn in
 * Generate, carried along by Copy, handed to the organ on expression and nudged by two mutations
 * of equal weight.
 */
#include "genetics/genes/GeneEffectorSpike.h"

#include "foundation/Random.h"
#include "world/organs/EffectorSpike.h"

#include <cmath>
#include <numbers>

namespace
{

constexpr double TWO_PI = 2.0 * std::numbers::pi;

} // namespace

GeneEffectorSpike::GeneEffectorSpike(unsigned inputCount, double bearing, double length)
    : GeneEffectorBase(0, inputCount, 0), bearing_(bearing), length_(length)
{
    AddMutations();
}

GeneEffectorSpike::GeneEffectorSpike(std::shared_ptr<NeuralNetwork> const& network,
                                     std::shared_ptr<NeuralNetworkConnector> const& inputConnections, double dominance,
                                     double bearing, double length)
    : GeneEffectorBase(network, inputConnections, dominance), bearing_(bearing), length_(length)
{
    AddMutations();
}

std::shared_ptr<Gene> GeneEffectorSpike::Generate(unsigned brainWidth)
{
    // Drawn into named values so that the bearing comes before the length; C++ leaves the
    // evaluation order of function arguments open.
    double const bearing = Random::Number<double>(0.0, TWO_PI);
    double const length = Random::Number<double>(3.5, 15.5);
    return std::make_shared<GeneEffectorSpike>(brainWidth, bearing, length);
}

std::string GeneEffectorSpike::GetName() const
{
    return "GeneEffectorSpike";
}

nlohmann::json GeneEffectorSpike::Serialise() const
{
    nlohmann::json json = SerialiseCommon();
    json[KEY_BEARING] = bearing_;
    json[KEY_LENGTH] = length_;
    return json;
}

void GeneEffectorSpike::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    AddToPhenotype(std::make_shared<EffectorSpike>(network_, inputConnections_, swimmer, bearing_, length_), phenotype);
}

std::shared_ptr<Gene> GeneEffectorSpike::Copy() const
{
    return std::make_shared<GeneEffectorSpike>(network_, inputConnections_, dominance_, bearing_, length_);
}

void GeneEffectorSpike::AddMutations()
{
    // fmod keeps the sign, so a bearing nudged below 0 is mirrored back up rather than wrapped round.
    AddMutation(BASE_WEIGHT,
                [this]()
                {
                    // The spread is about 0.25 radians, or 14.4 degrees.
                    double const nudged = Random::Gaussian<double>(bearing_, TWO_PI / 25.0);
                    // The result stays at or above 0 and below a full turn: 6.4 becomes about
                    // 0.117, and -0.1 becomes 0.1.
                    bearing_ = std::abs(std::fmod(nudged, TWO_PI));
                });
    // Centred on the present length, so changes accumulate over the generations.
    AddMutation(BASE_WEIGHT, [this]() { length_ = Random::Gaussian<double>(length_, 0.5); });
}
