/*
 * Runs, edits, saves and loads a stack of square weight layers. The constructor takes the nested
 * rows, checks their shape and, when they are square, packs a second, flat copy of the weights. A
 * pass goes through a Packed view, which loops over the flat copy or, for other shapes, walks the
 * nested rows. Edits change a copy of the rows and construct a new network from it, so the shape
 * flag and flat copy are worked out again. Both kinds of pass use a static working vector, so two
 * passes must not overlap.
 */
#include "foundation/NeuralNetwork.h"

#include "foundation/JsonHelpers.h"
#include "foundation/Random.h"
#include "foundation/Utility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace
{

// The layers of a square network in the order of NeuralNetwork::Packed.
std::vector<double> PackLayers(NeuralNetwork::Layers const& layers, std::size_t width)
{
    // The node index moves to the end of the subscript, so the weights one input sends to all
    // nodes lie side by side. With width 2, layers[0][1][0] goes to (0 * 2 + 0) * 2 + 1 = 1 and
    // layers[0][0][1] goes to 2. The layers must be square, as the subscripts are not checked.
    std::vector<double> packed(layers.size() * width * width);
    for (std::size_t l = 0; l < layers.size(); ++l)
    {
        for (std::size_t k = 0; k < width; ++k)
        {
            for (std::size_t i = 0; i < width; ++i)
            {
                packed[(l * width + i) * width + k] = layers[l][k][i];
            }
        }
    }
    return packed;
}

} // namespace

NeuralNetwork::Packed::Packed(NeuralNetwork const* irregular, double const* weights, std::size_t layerCount,
                              std::size_t width)
    : irregular_(irregular), weights_(weights), layerCount_(layerCount), width_(width)
{
}

NeuralNetwork::Packed NeuralNetwork::Packed::CopyTo(double*& cursor) const
{
    // The view returned here still points at the network itself, which must outlive it.
    if (irregular_ != nullptr)
    {
        return *this;
    }
    double* const copy = cursor;
    // copy_n answers the position after the last weight written, so another network's weights can
    // follow directly. The caller provides room for GetWeightCount() doubles: 2 layers of width 3
    // take 18.
    cursor = std::copy_n(weights_, GetWeightCount(), cursor);
    return Packed(nullptr, copy, layerCount_, width_);
}

void NeuralNetwork::Packed::ForwardPropogate(std::vector<double>& values) const
{
    if (irregular_ != nullptr)
    {
        irregular_->ForwardPropogateRowByRow(values);
        return;
    }
    // Without this return the resize below would cut or pad the values to width_, though no layer
    // is there to read them.
    if (layerCount_ == 0)
    {
        return;
    }
    // Every layer is square, so only the first one can read beyond the values.
    if (values.size() < width_)
    {
        throw std::out_of_range("NeuralNetwork::ForwardPropogate: fewer values than the network has inputs");
    }
    // Surplus values are dropped: 5 values into a width of 3 lose the last 2. After the check
    // above this cannot grow the vector.
    values.resize(width_);
    // Grows to the widest network once and is reused by every pass after that.
    static std::vector<double> sums;
    if (sums.size() < width_)
    {
        sums.resize(width_);
    }
    std::size_t const width = width_;
    double* const nodes = values.data();
    double* const layerSums = sums.data();
    double const* layer = weights_;
    for (std::size_t l = 0; l < layerCount_; ++l, layer += width * width)
    {
        // A few nodes at a time, their sums held in registers while every input adds its product, in input order.
        Zoan::ForEachRunOfFour(width,
                               [&]<std::size_t N>(std::size_t first)
                               {
                                   double run[N];
                                   for (std::size_t n = 0; n < N; ++n)
                                   {
                                       run[n] = 0.0;
                                   }
                                   for (std::size_t i = 0; i < width; ++i)
                                   {
                                       double const value = nodes[i];
                                       // The weights from input i to nodes first .. first + N - 1
                                       // are neighbours. With width 4, i 2 and first 0 they start
                                       // at offset 8 of the layer.
                                       double const* const weights = layer + i * width + first;
                                       for (std::size_t n = 0; n < N; ++n)
                                       {
                                           run[n] = run[n] + weights[n] * value;
                                       }
                                   }
                                   for (std::size_t n = 0; n < N; ++n)
                                   {
                                       layerSums[first + n] = run[n];
                                   }
                               });
        // Only once every sum is taken may the layer's outputs replace its inputs.
        for (std::size_t k = 0; k < width; ++k)
        {
            nodes[k] = std::tanh(layerSums[k]);
        }
    }
}

// Members initialise in the order they are declared: Validate needs layers_ and width_, and
// packed_ needs square_. Reordering the fields in the class would break this.
NeuralNetwork::NeuralNetwork(Layers&& layers, unsigned int width)
    : layers_(std::move(layers)), width_(width), square_(Validate()),
      packed_(square_ ? PackLayers(layers_, width_) : std::vector<double>{})
{
}

NeuralNetwork::NeuralNetwork(unsigned int layerCount, unsigned int width, InitialWeights initialWeights)
    : NeuralNetwork(initialWeights == InitialWeights::PassThrough ? CreatePassThroughLayers(layerCount, width)
                                                                  : CreateRandomLayers(layerCount, width),
                    width)
{
}

// The weights are the identity, but a pass still applies tanh, so an input of 1.0 leaves such a
// layer as about 0.76.
NeuralNetwork::Layer NeuralNetwork::CreatePassThroughLayer(unsigned int width)
{
    Layer layer(width, Row(width, 0.0));
    for (unsigned int i = 0; i < width; ++i)
    {
        layer[i][i] = 1.0;
    }
    return layer;
}

NeuralNetwork::Layers NeuralNetwork::CreatePassThroughLayers(unsigned int count, unsigned int width)
{
    return Layers(count, CreatePassThroughLayer(width));
}

NeuralNetwork::Layer NeuralNetwork::CreateRandomLayer(unsigned int width)
{
    Layer layer;
    layer.reserve(width);
    for (unsigned int i = 0; i < width; ++i)
    {
        layer.push_back(Random::DualPeakGaussians<double>(width, -0.75, 0.25, 0.75, 0.25));
    }
    return layer;
}

NeuralNetwork::Layers NeuralNetwork::CreateRandomLayers(unsigned int count, unsigned int width)
{
    Layers layers;
    layers.reserve(count);
    for (unsigned int i = 0; i < count; ++i)
    {
        layers.push_back(CreateRandomLayer(width));
    }
    return layers;
}

// Runs inside the constructor before square_ and packed_ have values, so it may read layers_ and
// width_ only. No layers counts as square, whatever the width.
bool NeuralNetwork::Validate() const
{
    return std::ranges::all_of(layers_,
                               [this](Layer const& layer)
                               {
                                   return layer.size() == width_ &&
                                          std::ranges::all_of(layer,
                                                              [this](Row const& row) { return row.size() == width_; });
                               });
}

NeuralNetwork::Layers NeuralNetwork::CopyLayers() const
{
    return layers_;
}

unsigned int NeuralNetwork::GetConnectionCount() const
{
    unsigned int count = 0;
    for (Layer const& layer : layers_)
    {
        if (!layer.empty())
        {
            count += layer.size() * layer.front().size();
        }
    }
    return count;
}

void NeuralNetwork::ForwardPropogate(std::vector<double>& values) const
{
    GetPacked().ForwardPropogate(values);
}

NeuralNetwork::Packed NeuralNetwork::GetPacked() const
{
    return square_ ? Packed(nullptr, packed_.data(), layers_.size(), width_) : Packed(this, nullptr, 0, 0);
}

void NeuralNetwork::ForwardPropogateRowByRow(std::vector<double>& values) const
{
    // Swapping with one vector kept for the whole run lets a pass allocate nothing once capacities have grown.
    static std::vector<double> previousNodeValues;
    for (Layer const& layer : layers_)
    {
        // Sets the previous values aside as inputs and reuses the other buffer for the outputs.
        // The caller's vector may end up with a different buffer, so pointers taken into it
        // earlier must not be used afterwards.
        std::swap(values, previousNodeValues);
        values.assign(layer.size(), 0.0);
        for (std::size_t k = 0; k < layer.size(); ++k)
        {
            Row const& row = layer[k];
            double sum = 0.0;
            for (std::size_t i = 0; i < row.size(); ++i)
            {
                // The checked read throws when a row has more weights than there are values; by
                // then values has already been swapped and partly overwritten.
                sum += row[i] * previousNodeValues.at(i);
            }
            values[k] = std::tanh(sum);
        }
    }
}

std::shared_ptr<NeuralNetwork> NeuralNetwork::WithRowAdded(std::size_t index, InitialWeights initialWeights) const
{
    Layers layers = CopyLayers();
    unsigned int const width = width_;
    Layer layer =
        initialWeights == InitialWeights::PassThrough ? CreatePassThroughLayer(width) : CreateRandomLayer(width);
    layers.insert(layers.begin() + std::min(index, layers.size()), std::move(layer));
    return std::make_shared<NeuralNetwork>(std::move(layers), width);
}

std::shared_ptr<NeuralNetwork> NeuralNetwork::WithRowRemoved(std::size_t index) const
{
    Layers layers = CopyLayers();
    if (!layers.empty())
    {
        // Removing the last layer leaves a network that still knows its width, so a later
        // WithRowAdded builds a layer of the same size.
        layers.erase(layers.begin() + std::min(index, layers.size() - 1));
    }
    return std::make_shared<NeuralNetwork>(std::move(layers), width_);
}

std::shared_ptr<NeuralNetwork> NeuralNetwork::WithColumnAdded(std::size_t index, InitialWeights initialWeights) const
{
    Layers layers = CopyLayers();
    std::size_t const p = std::min(index, width_);
    for (Layer& layer : layers)
    {
        // A row goes in first, then one weight in every row including the new one: width 2 goes
        // from 2 x 2 to 3 x 2 to 3 x 3. The new node starts with weight 0.0 on the old nodes in
        // both modes; Random draws the weights that read the new node.
        layer.insert(layer.begin() + p, Row(layer.size(), 0.0));
        for (std::size_t k = 0; k < layer.size(); ++k)
        {
            // A pass-through layer stays the identity: the new node passes on its own value only.
            double const weight = initialWeights == InitialWeights::Random ? Random::Gaussian(0.0, 0.4)
                                  : k == p                                 ? 1.0
                                                                           : 0.0;
            layer[k].insert(layer[k].begin() + p, weight);
        }
    }
    return std::make_shared<NeuralNetwork>(std::move(layers), width_ + 1);
}

std::shared_ptr<NeuralNetwork> NeuralNetwork::WithColumnRemoved(std::size_t index) const
{
    Layers layers = CopyLayers();
    // For width 0, width_ - 1 would wrap around to a huge number.
    if (width_ == 0)
    {
        return std::make_shared<NeuralNetwork>(std::move(layers), 0);
    }
    std::size_t const k = std::min(index, width_ - 1);
    for (Layer& layer : layers)
    {
        layer.erase(layer.begin() + k);
        for (Row& row : layer)
        {
            row.erase(row.begin() + k);
        }
    }
    return std::make_shared<NeuralNetwork>(std::move(layers), width_ - 1);
}

std::shared_ptr<NeuralNetwork> NeuralNetwork::WithMutatedConnections() const
{
    Layers layers = CopyLayers();
    unsigned int const connectionCount = GetConnectionCount();
    if (connectionCount == 0)
    {
        return std::make_shared<NeuralNetwork>(std::move(layers), width_);
    }
    // Three changes per call on average; with three weights or fewer every weight changes.
    double const probability = (300.0 / connectionCount) / 100.0;
    for (Layer& layer : layers)
    {
        for (Row& row : layer)
        {
            for (double& weight : row)
            {
                // One number is drawn per weight, changed or not. With 48 weights the probability
                // is (300 / 48) / 100 = 0.0625; with 2 it is 1.5, so both change.
                double const u = std::generate_canonical<double, std::numeric_limits<double>::digits>(Random::entropy_);
                if (probability > u)
                {
                    weight += Random::Gaussian(0.0, 0.4);
                }
            }
        }
    }
    return std::make_shared<NeuralNetwork>(std::move(layers), width_);
}

nlohmann::json NeuralNetwork::Serialise(std::shared_ptr<NeuralNetwork> const& network)
{
    // The width is not stored, so a network without layers comes back from Deserialise with width
    // 0, and an empty pointer comes back as such a network.
    return network ? nlohmann::json(network->layers_) : nlohmann::json::array();
}

std::shared_ptr<NeuralNetwork> NeuralNetwork::Deserialise(nlohmann::json const& value)
{
    // MatchType does not take an integer for a float, so 1 is refused where 1.0 passes.
    if (!JsonHelpers::ValidateJsonArray(value, nlohmann::detail::value_t::number_float, 3))
    {
        return {};
    }
    unsigned int const width = value.empty() ? 0 : value.front().size();
    // The check above proves equal lengths at each depth, not that rows and columns agree: 2 nodes
    // of 3 weights pass it, give width 2 and are refused by Validate below.
    auto network = std::make_shared<NeuralNetwork>(JsonHelpers::ParseJsonArray<double, 3>(value), width);
    // A layer that is not square would make a forward pass read out of range.
    if (!network->Validate())
    {
        return {};
    }
    return network;
}
