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

// An organ that turns something about the world, or an inner clock, into values on its swimmer's brain inputs.
// Each tick the kind fills the sense's inputs, the sense's own network runs on them and the connector adds the
// result into the brain inputs. Every state a kind keeps between ticks changes in PrepareToPrime only, so priming
// (const) can be repeated by a watcher without advancing the sense.
class Sense
{
public:
    // Shares both objects and stores the owner, which may still be under construction: nothing reads it here.
    // Both pointers must be set; the inputs get one zero per connector row.
    Sense(std::shared_ptr<NeuralNetwork> const& network,
          std::shared_ptr<NeuralNetworkConnector> const& outputConnections, Swimmer const& owner);
    virtual ~Sense();

    Sense(Sense const&) = delete;
    Sense& operator=(Sense const&) = delete;

    // The kind's short name; a literal that lives as long as the program.
    virtual std::string_view GetName() const = 0;
    // HTML describing the kind and this sense's settings.
    virtual std::string GetDescription() const = 0;
    // Writes the sense's current values into inputs from the world and its own state, changing nothing.
    // Callers pass a zero-filled vector; elements the kind does not write keep their values.
    virtual void PrimeInputs(std::vector<double>& inputs, EntityContainerInterface const& container,
                             UniverseParameters const& parameters) const = 0;
    // Draws the sense's overlay in world coordinates; the caller saves and restores the painter. Draws nothing here.
    virtual void Draw(QPainter& painter) const;
    // One tick: zero the inputs, advance the kind, prime, run the network in place and add the outputs through the
    // connector into brainInputs (over the overlapping sizes; brainInputs is neither cleared nor resized).
    virtual void Tick(std::vector<double>& brainInputs, EntityContainerInterface const& container,
                      UniverseParameters const& parameters) final;
    // Advances the kind's per-tick state; called once per tick by Tick, before priming. Does nothing here.
    virtual void PrepareToPrime();

    // The sense's own network, shared with its gene.
    std::shared_ptr<NeuralNetwork> const& GetNetwork() const { return network_; }
    // The connector from the network's outputs (rows) to the brain inputs (columns), shared with the gene.
    std::shared_ptr<NeuralNetworkConnector> const& GetOutputConnections() const { return outputConnections_; }
    // The working vector: after a tick, the network's outputs of that tick.
    std::vector<double> const& GetInputs() const { return inputs_; }

    // Starts loading what a tick reads beyond the sense object and changes nothing: here the working vector.
    virtual void PrefetchTickData() const;

    // True when the sense was built for swimmer.
    bool IsOwnedBy(Swimmer const& swimmer) const { return &owner_ == &swimmer; }
    // The number of doubles of the packed weights a tick runs on, the network's and the connector's.
    std::size_t GetTickWeightCount() const;
    // Copies the weights a tick runs on to cursor, which then points past them, and runs on the copies from then on.
    // The owner packs the weights of all its organs into one block this way; the block must outlive the sense.
    void MoveTickWeightsTo(double*& cursor);

protected:
    Swimmer const& owner_;
    std::shared_ptr<NeuralNetwork> network_;
    std::shared_ptr<NeuralNetworkConnector> outputConnections_;
    std::vector<double> inputs_;

private:
    NeuralNetwork::Packed networkWeights_;
    NeuralNetworkConnector::Packed outputWeights_;
};
