#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// A brain of width 7 with the given number of layers: the per-tick thinking of one swimmer.
void NeuralNetworkForwardPropogate(benchmark::State& state)
{
    NeuralNetwork const network(static_cast<unsigned int>(state.range(0)), 7, NeuralNetwork::InitialWeights::Random);
    std::vector<double> values(7, 0.5);
    for (auto _ : state)
    {
        network.ForwardPropogate(values);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(NeuralNetworkForwardPropogate)->ArgName("layers")->Arg(0)->Arg(1)->Arg(3);

// A sense or effector linking seven values to seven.
void NeuralNetworkConnectorPassForward(benchmark::State& state)
{
    NeuralNetworkConnector const connector(7, 7);
    std::vector<double> const inputs(7, 0.5);
    std::vector<double> outputs(7, 0.0);
    for (auto _ : state)
    {
        connector.PassForward(inputs, outputs);
        benchmark::DoNotOptimize(outputs.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(NeuralNetworkConnectorPassForward);

} // namespace
