#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <vector>

// A matrix of weights that adds the products of one vector of values into another. Connectors are shared and never
// change once built: every mutation answers a new connector.
class NeuralNetworkConnector
{
public:
    // connections_[input][output]: one row per input, one weight per output.
    using Connections = std::vector<std::vector<double>>;

    // The weights of a connector whose rows are all as long, packed row after row, wherever they are kept: in the
    // connector itself or in a copy made by whoever runs it (a swimmer keeps its organs' in one block). A view of a
    // connector with rows of different lengths runs that connector's own row-by-row pass instead.
    class Packed
    {
    public:
        // A view of no rows: its pass adds nothing.
        Packed() = default;

        // The number of doubles the weights take.
        std::size_t GetWeightCount() const { return inputCount_ * outputCount_; }
        // The same view over a copy of the weights, written at cursor, which then points past them. A view of a
        // connector with uneven rows copies nothing.
        Packed CopyTo(double*& cursor) const;
        // Adds into outputs exactly as NeuralNetworkConnector::PassForward does.
        void PassForward(std::vector<double> const& inputs, std::vector<double>& outputs) const;

    private:
        friend class NeuralNetworkConnector;
        Packed(NeuralNetworkConnector const* irregular, double const* weights, std::size_t inputCount,
               std::size_t outputCount);

        NeuralNetworkConnector const* irregular_ = nullptr;
        double const* weights_ = nullptr;
        std::size_t inputCount_ = 0;
        std::size_t outputCount_ = 0;
    };

    // Read by the genes and the user interface; like the whole connector, never changed once built.
    Connections connections_;

    // min(inputCount, outputCount) randomly chosen inputs wired one to one to distinct random outputs with 1.0.
    NeuralNetworkConnector(unsigned int inputCount, unsigned int outputCount);
    // Adopts the matrix as it is.
    explicit NeuralNetworkConnector(Connections&& connections);

    // True when every row is as long as the first.
    bool Validate() const;

    // The number of rows.
    std::size_t GetInputCount() const;
    // The length of the first row; 0 for a connector without rows.
    std::size_t GetOutputCount() const;

    // Calls action(row index, weights of the row) for every row in order.
    template <typename Action> void ForEach(Action const& action) const
    {
        std::size_t rowIndex = 0;
        for (std::vector<double> const& row : connections_)
        {
            action(rowIndex++, row);
        }
    }

    // Adds inputs[i] * weight[i][j] into outputs[j] over the sizes they share; outputs is neither cleared nor resized.
    void PassForward(std::vector<double> const& inputs, std::vector<double>& outputs) const;
    // A view of the connector's own packed weights, valid while the connector lives.
    Packed GetPacked() const;

    // A row of zeros inserted before min(index, row count).
    std::shared_ptr<NeuralNetworkConnector> WithInputAdded(std::size_t index) const;
    // The row at min(index, row count - 1) removed; without rows an equal copy.
    std::shared_ptr<NeuralNetworkConnector> WithInputRemoved(std::size_t index) const;
    // A 0.0 inserted before min(index, row length) in every row.
    std::shared_ptr<NeuralNetworkConnector> WithOutputAdded(std::size_t index) const;
    // The entry at min(index, row length - 1) removed from every row that has one.
    std::shared_ptr<NeuralNetworkConnector> WithOutputRemoved(std::size_t index) const;
    // One weight nudged (mostly), every weight nudged, or every row shuffled.
    std::shared_ptr<NeuralNetworkConnector> WithMutatedConnections() const;

    // The rows as a bare two-level array; an empty pointer gives an empty array.
    static nlohmann::json Serialise(std::shared_ptr<NeuralNetworkConnector> const& connector);
    // The connector of a serialised array, or an empty pointer when it is not an array of equal rows of numbers.
    static std::shared_ptr<NeuralNetworkConnector> Deserialise(nlohmann::json const& value);

private:
    // The pass over the rows themselves, each over its own length: for rows of different lengths.
    void PassForwardRowByRow(std::vector<double> const& inputs, std::vector<double>& outputs) const;

    bool even_;
    // The rows one after the other (see Packed); empty when they differ in length.
    std::vector<double> packed_;
};
