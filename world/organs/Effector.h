#pragma once

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EntityContainerInterface;
class QPainter;
class Swimmer;
struct UniverseParameters;

// An organ through which a swimmer's brain acts on the world. Each tick the connector carries the brain's outputs
// into the effector's inputs, the effector's own network runs on them, and the kind acts on the result and
// reports what the action cost.
class Effector
{
public:
    // Shares both objects and stores the owner, which may still be under construction: nothing reads it here.
    // The inputs get one zero per weight of the connector's first row, none when it has no rows.
    Effector(std::shared_ptr<NeuralNetwork> const& network,
             std::shared_ptr<NeuralNetworkConnector> const& inputConnections, Swimmer& owner);
    virtual ~Effector();

    Effector(Effector const&) = delete;
    Effector& operator=(Effector const&) = delete;

    // The kind's short name; a literal that lives as long as the program.
    virtual std::string_view GetName() const = 0;
    // HTML describing the kind and this effector's settings.
    virtual std::string GetDescription() const = 0;
    // Draws the organ on its swimmer in world coordinates; the caller saves and restores the painter.
    virtual void Draw(QPainter& painter) const = 0;
    // One tick: zero the inputs, add the brain's outputs through the connector (over the overlapping sizes), run
    // the network in place and act on its outputs. Returns the energy the action cost, in joules.
    virtual double Tick(std::vector<double> const& brainOutputs, EntityContainerInterface const& container,
                        UniverseParameters const& parameters) final;

    // The effector's own network, shared with its gene.
    std::shared_ptr<NeuralNetwork> const& GetNetwork() const { return network_; }
    // The connector from the brain's outputs (rows) to the network's inputs (columns), shared with the gene.
    std::shared_ptr<NeuralNetworkConnector> const& GetInputConnections() const { return inputConnections_; }
    // The working vector: after a tick, the network's outputs of that tick.
    std::vector<double> const& GetInputs() const { return inputs_; }

    // Starts loading what a tick reads beyond the effector object and changes nothing: the working vector.
    void PrefetchTickData() const;

    // True when the effector was built for swimmer.
    bool IsOwnedBy(Swimmer const& swimmer) const { return &owner_ == &swimmer; }
    // The number of doubles of the packed weights a tick runs on, the connector's and the network's.
    std::size_t GetTickWeightCount() const;
    // Copies the weights a tick runs on to cursor, which then points past them, and runs on the copies from then on.
    // The owner packs the weights of all its organs into one block this way; the block must outlive the effector.
    void MoveTickWeightsTo(double*& cursor);

protected:
    // The kind's action on its owner and the world, given the network's outputs; returns its energy cost.
    virtual double PerformActions(std::vector<double> const& outputs, EntityContainerInterface const& container,
                                  UniverseParameters const& parameters) = 0;

    Swimmer& owner_;
    std::shared_ptr<NeuralNetwork> network_;
    std::shared_ptr<NeuralNetworkConnector> inputConnections_;
    std::vector<double> inputs_;

private:
    NeuralNetworkConnector::Packed inputWeights_;
    NeuralNetwork::Packed networkWeights_;
};
