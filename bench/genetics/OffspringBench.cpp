/*
 * Times three steps of making a swimmer: breeding a child genome, breeding one and building a
 * swimmer from it, and expressing a single pigment gene. The two breeding benchmarks each generate
 * one parent genome before their loop and pass it as both parents, so generating genes is not
 * timed. The difference between their times is roughly the cost of building the swimmer.
 */
#include "genetics/Genome.h"
#include "genetics/genes/GeneBrain.h"
#include "genetics/genes/GeneEffectorFilterMouth.h"
#include "genetics/genes/GeneEffectorProboscisMouth.h"
#include "genetics/genes/GeneEffectorSpike.h"
#include "genetics/genes/GeneEffectorSpringTail.h"
#include "genetics/genes/GeneEffectorTail.h"
#include "genetics/genes/GenePigment.h"
#include "world/Swimmer.h"
#include "world/UniverseParameters.h"

#include <benchmark/benchmark.h>

namespace
{

// Passed to the brain and all five effector generators, so the whole genome is built for one
// width.
constexpr unsigned BRAIN_WIDTH = 7;

// The organs and colours a swimmer of the world typically carries.
std::shared_ptr<Genome> TypicalGenome()
{
    std::vector<std::shared_ptr<Gene>> genes{
        GeneBrain::Generate(BRAIN_WIDTH),
        GenePigment::Generate(),
        GenePigment::Generate(),
        GeneEffectorTail::Generate(BRAIN_WIDTH),
        GeneEffectorSpringTail::Generate(BRAIN_WIDTH),
        GeneEffectorFilterMouth::Generate(BRAIN_WIDTH),
        GeneEffectorProboscisMouth::Generate(BRAIN_WIDTH),
        GeneEffectorSpike::Generate(BRAIN_WIDTH),
    };
    return std::make_shared<Genome>(std::move(genes));
}

void BM_CreateOffspring(benchmark::State& state)
{
    auto const parent = TypicalGenome();
    UniverseParameters const parameters;
    for (auto _ : state)
    {
        // The child is a temporary, so its destruction is timed too.
        benchmark::DoNotOptimize(Genome::CreateOffspring(*parent, *parent, parameters));
    }
}
BENCHMARK(BM_CreateOffspring);

// What a hatching egg does: the child genome, then a swimmer expressed from it, pigment pixmaps included.
void BM_HatchEgg(benchmark::State& state)
{
    auto const parent = TypicalGenome();
    UniverseParameters const parameters;
    for (auto _ : state)
    {
        auto child = Genome::CreateOffspring(*parent, *parent, parameters);
        // Breeding can yield no child; such an iteration still counts, which lowers the mean time.
        if (child)
        {
            benchmark::DoNotOptimize(std::make_shared<Swimmer>(1.0, Transform{0.0, 0.0, 0.0}, std::move(child)));
        }
    }
}
BENCHMARK(BM_HatchEgg);

void BM_ExpressPigment(benchmark::State& state)
{
    GenePigment const pigment(0.5, 0.2, 0.4, 0.6, 50.0);
    // The empty gene list leaves the pigment under test as the only gene expressed in the loop.
    auto const swimmer = std::make_shared<Swimmer>(1.0, Transform{0.0, 0.0, 0.0},
                                                   std::make_shared<Genome>(std::vector<std::shared_ptr<Gene>>{}));
    for (auto _ : state)
    {
        // A fresh phenotype each time keeps one expression from building on the last.
        Phenotype phenotype;
        pigment.ExpressGene(*swimmer, phenotype);
        benchmark::DoNotOptimize(phenotype.colour);
    }
}
BENCHMARK(BM_ExpressPigment);

} // namespace
