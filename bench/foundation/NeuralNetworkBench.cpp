#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Utility.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace
{

constexpr unsigned WIDTH = 7;

// Runs ours and theirs in alternating batches inside every iteration, so that both see the same load of a shared
// machine, and reports the nanoseconds per call of each and the ratio ours / theirs.
template <typename Ours, typename Theirs> void TimeSideBySide(benchmark::State& state, Ours&& ours, Theirs&& theirs)
{
    constexpr int BATCH = 512;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration theirsTime{};
    for (auto _ : state)
    {
        auto const start = Clock::now();
        for (int i = 0; i < BATCH; ++i)
        {
            ours();
        }
        auto const middle = Clock::now();
        for (int i = 0; i < BATCH; ++i)
        {
            theirs();
        }
        auto const end = Clock::now();
        oursTime += middle - start;
        theirsTime += end - middle;
    }
    double const calls = static_cast<double>(state.iterations()) * BATCH;
    double const oursNs = std::chrono::duration<double, std::nano>(oursTime).count() / calls;
    double const theirsNs = std::chrono::duration<double, std::nano>(theirsTime).count() / calls;
    state.counters["ours_ns"] = oursNs;
    state.counters["eigen_ns"] = theirsNs;
    state.counters["ratio"] = oursNs / theirsNs;
}

bool SameBits(std::vector<double> const& ours, Eigen::VectorXd const& theirs)
{
    if (ours.size() != static_cast<std::size_t>(theirs.size()))
    {
        return false;
    }
    for (std::size_t i = 0; i < ours.size(); ++i)
    {
        if (ours[i] != theirs[static_cast<Eigen::Index>(i)])
        {
            return false;
        }
    }
    return true;
}

// The layers of a network as Eigen matrices, node by input.
std::vector<Eigen::MatrixXd> EigenLayers(NeuralNetwork const& network)
{
    std::vector<Eigen::MatrixXd> layers;
    network.ForEach(
        [&layers](unsigned node, unsigned layer, auto const& weights)
        {
            if (layers.size() < layer)
            {
                layers.emplace_back(WIDTH, WIDTH);
            }
            for (std::size_t i = 0; i < weights.size(); ++i)
            {
                layers[layer - 1](node, static_cast<Eigen::Index>(i)) = weights[i];
            }
        });
    return layers;
}

// The forward pass the way Eigen does it, with the same tanh.
void EigenForward(std::vector<Eigen::MatrixXd> const& layers, Eigen::VectorXd& values, Eigen::VectorXd& sums)
{
    for (Eigen::MatrixXd const& layer : layers)
    {
        sums.noalias() = layer * values;
        values = sums.unaryExpr([](double sum) { return std::tanh(sum); });
    }
}

// A brain of width 7 with the given number of layers, the per-tick thinking of one swimmer, beside the same
// weights in Eigen. The outputs must agree to the bit before anything is timed.
void NeuralNetworkForwardPropogate(benchmark::State& state)
{
    NeuralNetwork const network(static_cast<unsigned int>(state.range(0)), WIDTH,
                                NeuralNetwork::InitialWeights::Random);
    std::vector<Eigen::MatrixXd> const layers = EigenLayers(network);
    std::vector<double> values(WIDTH, 0.5);
    Eigen::VectorXd theirs = Eigen::VectorXd::Constant(WIDTH, 0.5);
    Eigen::VectorXd sums(WIDTH);
    network.ForwardPropogate(values);
    EigenForward(layers, theirs, sums);
    if (!SameBits(values, theirs))
    {
        state.SkipWithError("the two forward passes disagree");
        return;
    }
    TimeSideBySide(
        state,
        [&]
        {
            network.ForwardPropogate(values);
            benchmark::DoNotOptimize(values.data());
            benchmark::ClobberMemory();
        },
        [&]
        {
            EigenForward(layers, theirs, sums);
            benchmark::DoNotOptimize(theirs.data());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(NeuralNetworkForwardPropogate)->ArgName("layers")->Arg(0)->Arg(1)->Arg(3);

// A sense or effector linking seven values to seven, into zeroed outputs as an effector does, beside the same
// weights in Eigen (the connector's rows are the columns of Eigen's output-by-input matrix).
void NeuralNetworkConnectorPassForward(benchmark::State& state)
{
    NeuralNetworkConnector::Connections rows(WIDTH, std::vector<double>(WIDTH));
    for (std::size_t i = 0; i < WIDTH; ++i)
    {
        for (std::size_t j = 0; j < WIDTH; ++j)
        {
            rows[i][j] = std::sin(static_cast<double>(i * WIDTH + j));
        }
    }
    NeuralNetworkConnector const weighted(std::move(rows));
    Eigen::MatrixXd matrix(WIDTH, WIDTH);
    weighted.ForEach(
        [&matrix](std::size_t input, auto const& weights)
        {
            for (std::size_t j = 0; j < weights.size(); ++j)
            {
                matrix(static_cast<Eigen::Index>(j), static_cast<Eigen::Index>(input)) = weights[j];
            }
        });
    std::vector<double> const inputs{0.5, -0.25, 0.75, 0.125, -1.0, 0.3, 0.9};
    Eigen::VectorXd const theirInputs = Eigen::Map<Eigen::VectorXd const>(inputs.data(), WIDTH);
    std::vector<double> outputs(WIDTH, 0.0);
    Eigen::VectorXd theirs = Eigen::VectorXd::Zero(WIDTH);
    auto const oursOnce = [&]
    {
        Zoan::SetToZero(outputs);
        weighted.PassForward(inputs, outputs);
    };
    auto const theirsOnce = [&]
    {
        theirs.setZero();
        theirs.noalias() += matrix * theirInputs;
    };
    oursOnce();
    theirsOnce();
    if (!SameBits(outputs, theirs))
    {
        state.SkipWithError("the two passes disagree");
        return;
    }
    TimeSideBySide(
        state,
        [&]
        {
            oursOnce();
            benchmark::DoNotOptimize(outputs.data());
            benchmark::ClobberMemory();
        },
        [&]
        {
            theirsOnce();
            benchmark::DoNotOptimize(theirs.data());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(NeuralNetworkConnectorPassForward);

} // namespace
