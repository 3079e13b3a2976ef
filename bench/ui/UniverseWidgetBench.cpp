#include "ui/UniverseWidget.h"

#include "foundation/Random.h"
#include "world/Entity.h"
#include "world/Universe.h"

#include <QApplication>
#include <QImage>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

constexpr Rect WORLD{-500.0, -500.0, 500.0, 500.0};
constexpr int TICKS = 2000;
// About the view's share of the main window on a 1920 by 1080 screen.
constexpr int WIDTH = 1248;
constexpr int HEIGHT = 720;

// The default world after its first ticks, built once for every benchmark.
std::shared_ptr<Universe> const& AgedWorld()
{
    static std::shared_ptr<Universe> const universe = []
    {
        Random::entropy_.seed(1);
        auto world = std::make_shared<Universe>(WORLD);
        for (int tick = 0; tick < TICKS; ++tick)
        {
            world->Tick();
        }
        return world;
    }();
    return universe;
}

// The zoom at which every entity lies inside the view, the world origin at its centre.
double WholeWorldZoom(Universe const& universe)
{
    double reachX = 1.0;
    double reachY = 1.0;
    universe.quadTree_.ForEach(
        [&](std::shared_ptr<Entity> const& entity)
        {
            reachX = std::max(reachX, std::abs(entity->transform_.x) + entity->radius_);
            reachY = std::max(reachY, std::abs(entity->transform_.y) + entity->radius_);
        });
    return std::min(WIDTH / 2.0 / reachX, HEIGHT / 2.0 / reachY);
}

// Zooms from 1 to zoom with one wheel turn, as a user would.
void WheelTo(UniverseWidget& view, double zoom)
{
    int const delta = static_cast<int>(std::floor((zoom - 1.0) * 1000.0));
    QPointF const centre(WIDTH / 2.0, HEIGHT / 2.0);
    QWheelEvent event(centre, centre, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&view, &event);
}

// One whole paint of the view into an offscreen image, at the home zoom or zoomed out to the whole world.
void PaintAgedWorld(benchmark::State& state, bool wholeWorld)
{
    UniverseWidget view;
    view.resize(WIDTH, HEIGHT);
    view.SetTicksPaused(true);
    view.SetFpsTarget(0.0);
    view.SetUniverse(AgedWorld());
    if (wholeWorld)
    {
        WheelTo(view, WholeWorldZoom(*AgedWorld()));
    }
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["zoom"] = view.GetZoom();
}

void BM_PaintHomeZoom(benchmark::State& state)
{
    PaintAgedWorld(state, false);
}
BENCHMARK(BM_PaintHomeZoom)->Unit(benchmark::kMillisecond);

void BM_PaintWholeWorld(benchmark::State& state)
{
    PaintAgedWorld(state, true);
}
BENCHMARK(BM_PaintWholeWorld)->Unit(benchmark::kMillisecond);

} // namespace
