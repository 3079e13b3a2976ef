#include "genetics/Genome.h"
#include "genetics/genes/GeneBrain.h"
#include "genetics/genes/GeneEffectorFilterMouth.h"
#include "genetics/genes/GeneEffectorTail.h"
#include "genetics/genes/GenePigment.h"
#include "world/Egg.h"
#include "world/MeatChunk.h"
#include "world/QuadTree.h"
#include "world/Swimmer.h"
#include "world/UniverseParameters.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// The brain and effectors a seeded swimmer usually carries: a brain, two pigments, a tail and a filter mouth.
std::shared_ptr<Genome> TypicalGenome()
{
    return std::make_shared<Genome>(
        std::vector<std::shared_ptr<Gene>>{GenePigment::Generate(), GenePigment::Generate(), GeneBrain::Generate(7),
                                           GeneEffectorTail::Generate(7), GeneEffectorFilterMouth::Generate(7)});
}

// Takes each hatchling and drops the previous one, so the benchmark measures hatching and not a growing world.
class LastEntityContainer : public EntityContainerInterface
{
public:
    void AddEntity(std::shared_ptr<Entity> const& entity) override { last_ = entity; }
    void ForEachCollidingWith(Point const&, EntityCallback const&) const override {}
    void ForEachCollidingWith(Line const&, EntityCallback const&) const override {}
    void ForEachCollidingWith(Rect const&, EntityCallback const&) const override {}
    void ForEachCollidingWith(Circle const&, EntityCallback const&) const override {}

    std::shared_ptr<Entity> last_;
};

// One swimmer tick in a leaf shared with a few meat chunks too large for its filter mouth, so the world stays as
// it is from one tick to the next.
void SwimmerTick(benchmark::State& state)
{
    QuadTree tree(Rect{-500.0, -500.0, 500.0, 500.0});
    for (int i = 0; i < 12; ++i)
    {
        tree.AddEntity(std::make_shared<MeatChunk>(0.04, Transform{-15.0 + 2.5 * i, 4.0, 0.0}, 0.0));
    }
    auto swimmer = std::make_shared<Swimmer>(0.2, Transform{0.0, 0.0, 0.0}, TypicalGenome());
    tree.AddEntity(swimmer);
    UniverseParameters const parameters;

    for (auto _ : state)
    {
        swimmer->energy_ = 0.2;
        swimmer->transform_ = Transform{0.0, 0.0, 0.0};
        swimmer->velocity_ = 0.0;
        swimmer->Tick(*tree.root_, parameters);
        benchmark::DoNotOptimize(swimmer->energy_);
    }
}
BENCHMARK(SwimmerTick);

// One egg hatching: offspring creation with the world's default mutation rates, then expression including the
// pigment's pixmap.
void EggHatching(benchmark::State& state)
{
    auto const genome = TypicalGenome();
    auto const mother = std::make_shared<Swimmer>(0.5, Transform{0.0, 0.0, 0.0}, genome);
    UniverseParameters const parameters;
    LastEntityContainer container;

    for (auto _ : state)
    {
        auto egg =
            std::make_shared<Egg>(std::shared_ptr<Swimmer>(mother), 0.1, Transform{0.0, 0.0, 0.0}, genome, genome, 0u);
        egg->Tick(container, parameters);
        benchmark::DoNotOptimize(container.last_);
    }
}
BENCHMARK(EggHatching);
} // namespace
