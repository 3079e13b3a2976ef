/*
 * Carries input values to outputs through a table of weights, one row per input, adding the
 * products onto what the outputs already hold. The constructor checks that the rows are equally
 * long and, if so, packs them into one flat copy; a pass runs over that copy through a Packed
 * view, or over the rows themselves when they are uneven. Edits construct a new connector from a
 * changed copy of the rows, so the flat copy is built again. The output count is read off the
 * first row, so without rows it is 0.
 */
#include "foundation/NeuralNetworkConnector.h"

#include "foundation/JsonHelpers.h"
#include "foundation/Random.h"
#include "foundation/Utility.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>

namespace
{

NeuralNetworkConnector::Connections OneToOneConnections(unsigned int inputCount, unsigned int outputCount)
{
    NeuralNetworkConnector::Connections connections(inputCount, std::vector<double>(outputCount, 0.0));
    std::vector<unsigned long long> inputs = Zoan::CreateSeries<unsigned long long>(0, inputCount);
    std::vector<unsigned long long> outputs = Zoan::CreateSeries<unsigned long long>(0, outputCount);
    // Both lists are shuffled, so chance decides on each side which input is joined to which
    // output.
    std::shuffle(inputs.begin(), inputs.end(), Random::entropy_);
    std::shuffle(outputs.begin(), outputs.end(), Random::entropy_);
    Zoan::IterateBoth(inputs, outputs,
                      [&connections](unsigned long long input, unsigned long long output)
                      { connections[input][output] = 1.0; });
    return connections;
}

void MutateOneWeight(NeuralNetworkConnector::Connections& connections)
{
    // An empty table would make size() - 1 wrap around to the largest number; the check on the row
    // guards the column draw in the same way.
    if (connections.empty())
    {
        return;
    }
    std::uint32_t const row = Random::Number<unsigned long long>(0, connections.size() - 1);
    if (connections[row].empty())
    {
        return;
    }
    std::uint32_t const column = Random::Number<unsigned long long>(0, connections[row].size() - 1);
    double const nudge = Random::Gaussian(0.0, 0.2);
    connections[row][column] = nudge + connections[row][column];
}

void MutateAllWeights(NeuralNetworkConnector::Connections& connections)
{
    for (std::vector<double>& row : connections)
    {
        for (double& weight : row)
        {
            weight = Random::Gaussian(0.0, 0.1) + weight;
        }
    }
}

// Each input keeps its weights but sends them to other outputs.
void ShuffleRows(NeuralNetworkConnector::Connections& connections)
{
    for (std::vector<double>& row : connections)
    {
        // Each row is shuffled on its own, so rows {1, 0} and {0, 1} may both end as {1, 0}, and
        // two inputs then share one output.
        std::shuffle(row.begin(), row.end(), Random::entropy_);
    }
}

// The weight of input i for output o lands at i * output count + o: with 3 outputs, input 1 and
// output 2 give 5. This holds for rows of equal length, so uneven connectors are not packed.
std::vector<double> PackRows(NeuralNetworkConnector::Connections const& connections)
{
    std::vector<double> packed;
    packed.reserve(connections.empty() ? 0 : connections.size() * connections.front().size());
    for (std::vector<double> const& row : connections)
    {
        packed.insert(packed.end(), row.begin(), row.end());
    }
    return packed;
}

} // namespace

NeuralNetworkConnector::Packed::Packed(NeuralNetworkConnector const* irregular, double const* weights,
                                       std::size_t inputCount, std::size_t outputCount)
    : irregular_(irregular), weights_(weights), inputCount_(inputCount), outputCount_(outputCount)
{
}

NeuralNetworkConnector::Packed NeuralNetworkConnector::Packed::CopyTo(double*& cursor) const
{
    if (irregular_ != nullptr)
    {
        return *this;
    }
    double* const copy = cursor;
    // Moves cursor past the weights written, 6 doubles for 2 inputs and 3 outputs. The caller
    // provides the room.
    cursor = std::copy_n(weights_, GetWeightCount(), cursor);
    return Packed(nullptr, copy, inputCount_, outputCount_);
}

void NeuralNetworkConnector::Packed::PassForward(std::vector<double> const& inputs, std::vector<double>& outputs) const
{
    if (irregular_ != nullptr)
    {
        irregular_->PassForwardRowByRow(inputs, outputs);
        return;
    }
    // Inputs beyond the rows are ignored, and rows without an input add nothing.
    std::size_t const rows = std::min(inputs.size(), inputCount_);
    // The stride stays the full row length even when fewer outputs are wanted: with 3 weights a
    // row and 2 outputs, row 1 still starts at offset 3.
    std::size_t const stride = outputCount_;
    double const* const weights = weights_;
    double const* const in = inputs.data();
    double* const out = outputs.data();
    // A few outputs at a time, held in registers while every input adds its product, in input order.
    Zoan::ForEachRunOfFour(std::min(outputCount_, outputs.size()),
                           [&]<std::size_t N>(std::size_t first)
                           {
                               double run[N];
                               for (std::size_t n = 0; n < N; ++n)
                               {
                                   // Starts from what the output holds, so several connectors can
                                   // add into one vector: 0.5 with input 1.0 and weight 2.0
                                   // becomes 2.5.
                                   run[n] = out[first + n];
                               }
                               for (std::size_t i = 0; i < rows; ++i)
                               {
                                   double const input = in[i];
                                   double const* const row = weights + i * stride + first;
                                   for (std::size_t n = 0; n < N; ++n)
                                   {
                                       run[n] = input * row[n] + run[n];
                                   }
                               }
                               for (std::size_t n = 0; n < N; ++n)
                               {
                                   // Written back before a later run reads the inputs again, so
                                   // inputs and outputs must be different vectors.
                                   out[first + n] = run[n];
                               }
                           });
}

NeuralNetworkConnector::NeuralNetworkConnector(unsigned int inputCount, unsigned int outputCount)
    : NeuralNetworkConnector(OneToOneConnections(inputCount, outputCount))
{
}

// even_ is worked out from connections_, and packed_ from both, so the class must declare the
// three in that order.
NeuralNetworkConnector::NeuralNetworkConnector(Connections&& connections)
    : connections_(std::move(connections)), even_(Validate()),
      packed_(even_ ? PackRows(connections_) : std::vector<double>{})
{
}

// The first row sets the length the others must have; a connector without rows counts as even.
bool NeuralNetworkConnector::Validate() const
{
    return std::ranges::all_of(connections_,
                               [this](std::vector<double> const& row) { return row.size() == GetOutputCount(); });
}

std::size_t NeuralNetworkConnector::GetInputCount() const
{
    return connections_.size();
}

std::size_t NeuralNetworkConnector::GetOutputCount() const
{
    return connections_.empty() ? 0 : connections_.front().size();
}

// The packed pass does not resize outputs: the caller sets its length and its starting values.
void NeuralNetworkConnector::PassForward(std::vector<double> const& inputs, std::vector<double>& outputs) const
{
    GetPacked().PassForward(inputs, outputs);
}

NeuralNetworkConnector::Packed NeuralNetworkConnector::GetPacked() const
{
    return even_ ? Packed(nullptr, packed_.data(), GetInputCount(), GetOutputCount()) : Packed(this, nullptr, 0, 0);
}

void NeuralNetworkConnector::PassForwardRowByRow(std::vector<double> const& inputs, std::vector<double>& outputs) const
{
    Zoan::IterateBoth(inputs, connections_,
                      [&outputs](double input, std::vector<double> const& row) {
                          Zoan::IterateBoth(row, outputs,
                                            [input](double weight, double& output)
                                            { output = input * weight + output; });
                      });
}

std::shared_ptr<NeuralNetworkConnector> NeuralNetworkConnector::WithInputAdded(std::size_t index) const
{
    // The new row is all zeros, so the new input changes no output until a mutation alters its
    // weights.
    Connections connections = connections_;
    // Without rows there is no length to copy: the new row is empty and the connector keeps no outputs.
    connections.insert(connections.begin() + std::min(index, connections.size()),
                       std::vector<double>(GetOutputCount(), 0.0));
    return std::make_shared<NeuralNetworkConnector>(std::move(connections));
}

std::shared_ptr<NeuralNetworkConnector> NeuralNetworkConnector::WithInputRemoved(std::size_t index) const
{
    Connections connections = connections_;
    if (!connections.empty())
    {
        connections.erase(connections.begin() + std::min(index, connections.size() - 1));
    }
    return std::make_shared<NeuralNetworkConnector>(std::move(connections));
}

std::shared_ptr<NeuralNetworkConnector> NeuralNetworkConnector::WithOutputAdded(std::size_t index) const
{
    Connections connections = connections_;
    for (std::vector<double>& row : connections)
    {
        // The index is clamped for each row by itself, so uneven rows take the zero at a valid
        // place too.
        row.insert(row.begin() + std::min(index, row.size()), 0.0);
    }
    return std::make_shared<NeuralNetworkConnector>(std::move(connections));
}

std::shared_ptr<NeuralNetworkConnector> NeuralNetworkConnector::WithOutputRemoved(std::size_t index) const
{
    Connections connections = connections_;
    for (std::vector<double>& row : connections)
    {
        if (!row.empty())
        {
            row.erase(row.begin() + std::min(index, row.size() - 1));
        }
    }
    return std::make_shared<NeuralNetworkConnector>(std::move(connections));
}

std::shared_ptr<NeuralNetworkConnector> NeuralNetworkConnector::WithMutatedConnections() const
{
    Connections connections = connections_;
    // Relative weights that add up to 100: about 90 in 100 calls change one weight, 8 change all
    // and 2 shuffle the rows.
    std::discrete_distribution<int> kind({90.0, 8.0, 2.0});
    switch (kind(Random::entropy_))
    {
    case 0:
        MutateOneWeight(connections);
        break;
    case 1:
        MutateAllWeights(connections);
        break;
    default:
        ShuffleRows(connections);
        break;
    }
    return std::make_shared<NeuralNetworkConnector>(std::move(connections));
}

nlohmann::json NeuralNetworkConnector::Serialise(std::shared_ptr<NeuralNetworkConnector> const& connector)
{
    // An empty pointer does not survive the round trip: Deserialise reads the empty array as a
    // connector without rows.
    return connector ? nlohmann::json(connector->connections_) : nlohmann::json::array();
}

std::shared_ptr<NeuralNetworkConnector> NeuralNetworkConnector::Deserialise(nlohmann::json const& value)
{
    // Integers are refused where floats are wanted, so [[1]] fails and [[1.0]] passes. Rows of
    // unequal length fail too, so a loaded connector is even.
    if (!JsonHelpers::ValidateJsonArray(value, nlohmann::detail::value_t::number_float, 2))
    {
        return {};
    }
    return std::make_shared<NeuralNetworkConnector>(JsonHelpers::ParseJsonArray<double, 2>(value));
}
