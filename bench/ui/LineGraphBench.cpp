#include "foundation/CircularBuffer.h"
#include "ui/GraphBounds.h"
#include "ui/LineGraph.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <utility>

namespace
{
constexpr std::size_t POINTS = 20000;

// A random walk from 500, as the population graphs draw, sampled every 100 ticks.
class Walk
{
public:
    explicit Walk(std::uint32_t seed) : random_(seed) {}
    std::pair<double, double> Next()
    {
        value_ += step_(random_);
        return {static_cast<double>(tick_++) * 100.0, value_};
    }

private:
    std::mt19937 random_;
    std::normal_distribution<double> step_{0.0, 5.0};
    std::uint64_t tick_ = 0;
    double value_ = 500.0;
};

// A graph whose plots are full, each with its own walk.
void Fill(LineGraph& graph, int plots)
{
    for (int plot = 0; plot < plots; ++plot)
    {
        graph.AddPlot(0x102030u * static_cast<unsigned>(plot + 1), QString("Plot %1").arg(plot));
        Walk walk(static_cast<std::uint32_t>(plot));
        for (std::size_t point = 0; point < POINTS; ++point)
        {
            const auto [x, y] = walk.Next();
            graph.AddPoint(static_cast<std::size_t>(plot), x, y);
        }
    }
}

// One paint of the catalogue's densest page: twelve full plots, into an image the size of a graph tab.
void LineGraphPaintTwelveFullPlots(benchmark::State& state)
{
    LineGraph graph(nullptr, "Time (tick)", "Value", POINTS);
    Fill(graph, 12);
    graph.resize(1600, 900);
    QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        graph.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(LineGraphPaintTwelveFullPlots)->Unit(benchmark::kMillisecond);

// One sample into a full plot: the buffer, its window bounds and the graph's bounds.
void LineGraphAddPointToFullPlot(benchmark::State& state)
{
    LineGraph graph(nullptr, "Time (tick)", "Value", POINTS);
    Fill(graph, 1);
    Walk walk(99);
    for (auto _ : state)
    {
        const auto [x, y] = walk.Next();
        graph.AddPoint(0, x, y);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LineGraphAddPointToFullPlot);

// For comparison: a sample into a full plot that rescans every stored point for the bounds.
void LineGraphAddPointRescanning(benchmark::State& state)
{
    Zoan::CircularBuffer<std::pair<double, double>> points(POINTS);
    Walk walk(0);
    for (std::size_t point = 0; point < POINTS; ++point)
    {
        points.PushBack(walk.Next());
    }
    for (auto _ : state)
    {
        points.PushBack(walk.Next());
        GraphBounds bounds;
        points.ForEach([&bounds](const std::pair<double, double>& point) { bounds.Widen(point.first, point.second); });
        benchmark::DoNotOptimize(bounds);
    }
}
BENCHMARK(LineGraphAddPointRescanning);
} // namespace
