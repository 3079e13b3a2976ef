#include "foundation/Random.h"
#include "genetics/GeneFactory.h"
#include "genetics/Genome.h"
#include "ui/InspectorPanel.h"
#include "world/Swimmer.h"
#include "world/Universe.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace
{
void SettleEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The inspector on its Entity tab with automatic refresh ticked, showing a swimmer of a brain, two pigments,
// four effectors and the given number of senses, in a freshly populated world.
struct RefreshingPanel
{
    explicit RefreshingPanel(unsigned senses)
    {
        Random::entropy_.seed(20240601);
        std::map<GeneFactory::Tag, unsigned> const counts{{GeneFactory::Tag::Brain, 1},
                                                          {GeneFactory::Tag::Sense, senses},
                                                          {GeneFactory::Tag::Effector, 4},
                                                          {GeneFactory::Tag::Pigment, 2}};
        swimmer = std::make_shared<Swimmer>(300.0, Transform{0.0, 0.0, 0.0},
                                            GeneFactory::Get().GenerateCustomGenome(counts, 7));
        panel.resize(434, 816);
        panel.show();
        panel.SetUniverse(universe);
        panel.SetEntity(swimmer);
        panel.findChild<QCheckBox*>("refreshAutoCheckBox")->setChecked(true);
        SettleEvents();
    }

    std::shared_ptr<Universe> universe = std::make_shared<Universe>(Rect{-500.0, -500.0, 500.0, 500.0});
    std::shared_ptr<Swimmer> swimmer;
    InspectorPanel panel{nullptr};
};

// One automatic refresh as the user sees it: the tick marks it due, the view's paint runs it (picture and
// values), and the table repaints, calling every shown row's value.
void BM_AutoRefresh(benchmark::State& state)
{
    RefreshingPanel fixture(static_cast<unsigned>(state.range(0)));
    for (auto _ : state)
    {
        fixture.panel.OnUniverseTick();
        fixture.panel.OnUniversePainted();
        SettleEvents();
    }
    state.counters["genes"] = static_cast<double>(fixture.swimmer->genome_->GetGeneCount());
}
BENCHMARK(BM_AutoRefresh)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// A tick between two paints: with the refresh already due, it only keeps the mark.
void BM_TickBetweenPaints(benchmark::State& state)
{
    RefreshingPanel fixture(static_cast<unsigned>(state.range(0)));
    for (auto _ : state)
    {
        fixture.panel.OnUniverseTick();
    }
}
BENCHMARK(BM_TickBetweenPaints)->Arg(100)->Unit(benchmark::kNanosecond);
} // namespace
