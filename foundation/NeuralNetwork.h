#pragma once

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A stack of square layers of weights with tanh activation and no bias. Networks are shared and never change once
// built: every mutation answers a new network.
class NeuralNetwork
{
public:
    // layers_[layer][node][previous node]: a row holds the weights of one node's inputs.
    using Row = std::vector<double>;
    using Layer = std::vector<Row>;
    using Layers = std::vector<Layer>;

    enum class InitialWeights
    {
        Random = 0,
        PassThrough = 1,
    };

    static inline std::string const KEY_LAYERS = "Layers";

    // The weights of a square network packed for its forward pass, wherever they are kept: in the network itself or
    // in a copy made by whoever runs it (a swimmer keeps its brain's and its organs' in one block). Layer after layer
    // and, within a layer, input after input: the weight of node k's input i in layer l is at
    // (l * width + i) * width + k, so that a pass adds one input's products into the sums of all nodes at once. A view
    // of a network that is not square runs that network's own row-by-row pass instead.
    class Packed
    {
    public:
        // A view of no layers: its pass leaves the values alone.
        Packed() = default;

        // The number of doubles the weights take.
        std::size_t GetWeightCount() const { return layerCount_ * width_ * width_; }
        // The same view over a copy of the weights, written at cursor, which then points past them. A view of a
        // network that is not square copies nothing.
        Packed CopyTo(double*& cursor) const;
        // Replaces values by the outputs, exactly as NeuralNetwork::ForwardPropogate does: one size check, then every
        // layer's sums in order, then its tanh. Not reentrant: all passes share one vector of sums.
        void ForwardPropogate(std::vector<double>& values) const;

    private:
        friend class NeuralNetwork;
        Packed(NeuralNetwork const* irregular, double const* weights, std::size_t layerCount, std::size_t width);

        NeuralNetwork const* irregular_ = nullptr;
        double const* weights_ = nullptr;
        std::size_t layerCount_ = 0;
        std::size_t width_ = 0;
    };

    // Read by the genes and the user interface; like the whole network, never changed once built.
    Layers layers_;
    std::size_t width_;

    // Adopts the layers as they are; the caller keeps them square.
    NeuralNetwork(Layers&& layers, unsigned int width);
    // layerCount layers of the width, identity or random; 0 layers gives a network that leaves values alone.
    NeuralNetwork(unsigned int layerCount, unsigned int width, InitialWeights initialWeights);

    // The identity: 1.0 where row and column meet, 0.0 elsewhere.
    static Layer CreatePassThroughLayer(unsigned int width);
    static Layers CreatePassThroughLayers(unsigned int count, unsigned int width);
    // Rows of weights drawn around -0.75 and 0.75, row after row.
    static Layer CreateRandomLayer(unsigned int width);
    static Layers CreateRandomLayers(unsigned int count, unsigned int width);

    // True when every layer has width_ rows of width_ weights.
    bool Validate() const;

    // A deep copy of the layers.
    Layers CopyLayers() const;
    // Rows times first-row length, summed over the layers that have rows.
    unsigned int GetConnectionCount() const;

    // Calls action(node index, layer number from 1, weights of the node) for every row of every layer in order.
    template <typename Action> void ForEach(Action const& action) const
    {
        unsigned int layerNumber = 0;
        for (Layer const& layer : layers_)
        {
            ++layerNumber;
            unsigned int nodeIndex = 0;
            for (Row const& row : layer)
            {
                action(nodeIndex++, layerNumber, row);
            }
        }
    }

    // Replaces values by the network's outputs: each node the tanh of the sum, input by input in order, of its
    // weights times the previous values. Throws std::out_of_range when values are fewer than a first-layer row reads.
    // Not reentrant: all networks share one working vector.
    void ForwardPropogate(std::vector<double>& values) const;
    // A view of the network's own packed weights, valid while the network lives.
    Packed GetPacked() const;

    // One more layer, inserted before min(index, layer count).
    std::shared_ptr<NeuralNetwork> WithRowAdded(std::size_t index, InitialWeights initialWeights) const;
    // One layer fewer, the one at min(index, layer count - 1); without layers an equal copy.
    std::shared_ptr<NeuralNetwork> WithRowRemoved(std::size_t index) const;
    // One more node, at min(index, width) in every layer.
    std::shared_ptr<NeuralNetwork> WithColumnAdded(std::size_t index, InitialWeights initialWeights) const;
    // One node fewer, the one at min(index, width - 1); width 0 gives an equal copy.
    std::shared_ptr<NeuralNetwork> WithColumnRemoved(std::size_t index) const;
    // About three weights nudged, each weight chosen independently; without weights an equal copy.
    std::shared_ptr<NeuralNetwork> WithMutatedConnections() const;

    // The layers as a bare three-level array; an empty pointer gives an empty array.
    static nlohmann::json Serialise(std::shared_ptr<NeuralNetwork> const& network);
    // The network of a serialised array, or an empty pointer when it is not an array of square layers.
    static std::shared_ptr<NeuralNetwork> Deserialise(nlohmann::json const& value);

private:
    // The pass over the rows themselves, checking every read: for layers that are not square.
    void ForwardPropogateRowByRow(std::vector<double>& values) const;

    bool square_;
    // The packed form of the layers (see Packed); empty when they are not square.
    std::vector<double> packed_;
};

// "{} inputs, {} layers": the node count of the first layer and the number of layers.
template <> struct fmt::formatter<NeuralNetwork>
{
    constexpr auto parse(fmt::format_parse_context& context) { return context.begin(); }

    template <typename FormatContext> auto format(NeuralNetwork const& network, FormatContext& context) const
    {
        unsigned int const inputs = network.layers_.empty() ? 0 : network.layers_.front().size();
        unsigned long long const layers = network.layers_.size();
        return fmt::format_to(context.out(), "{} inputs, {} layers", inputs, layers);
    }
};
