#include "foundation/Random.h"
#include "world/CollisionRules.h"
#include "world/FeedDispenser.h"
#include "world/FoodPellet.h"
#include "world/QuadTree.h"
#include "world/UniverseParameters.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace
{

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using RTreePoint = bg::model::point<double, 2, bg::cs::cartesian>;
using RTreeBox = bg::model::box<RTreePoint>;
using RTreeValue = std::pair<RTreeBox, Entity*>;
using RTree = bgi::rtree<RTreeValue, bgi::rstar<16>>;

constexpr double DISPENSER_RADIUS = 950.0;
constexpr unsigned SPAWN_ATTEMPTS_PER_DISPENSER = 11'500;

// The world's food as seeding and the dispensers lay it out: two discs of radius 950 around (±1000, 0), about
// 20,000 pellets in all, in a tree tuned as the universe tunes it. The same pellets also fill an R-tree of their
// bounding boxes.
struct PelletWorld
{
    QuadTree tree{{-500, -500, 500, 500}};
    std::vector<std::shared_ptr<FeedDispenser>> dispensers;
    RTree rtree;
    std::size_t pelletCount = 0;

    PelletWorld()
    {
        Random::entropy_.seed(20261221);
        tree.SetEntityTargetPerQuad(25, 5);
        for (double const x : {1000.0, -1000.0})
        {
            auto dispenser = std::make_shared<FeedDispenser>(tree, x, 0.0, DISPENSER_RADIUS, 0.001);
            // Rebalance between batches so that the spawn checks search small leaves.
            for (unsigned done = 0; done < SPAWN_ATTEMPTS_PER_DISPENSER; done += 500)
            {
                dispenser->AddPelletsImmediately(500);
                tree.Rebalance();
            }
            dispensers.push_back(std::move(dispenser));
        }
        UniverseParameters const parameters;
        for (int i = 0; i < 20; ++i)
        {
            tree.Tick(parameters);
        }
        std::vector<RTreeValue> values;
        tree.ForEach(
            [&values](std::shared_ptr<Entity> const& entity)
            {
                double const x = entity->transform_.x;
                double const y = entity->transform_.y;
                double const r = entity->radius_;
                values.emplace_back(RTreeBox({x - r, y - r}, {x + r, y + r}), entity.get());
            });
        pelletCount = values.size();
        rtree = RTree(values.begin(), values.end());
    }

    static PelletWorld& Get()
    {
        static PelletWorld world;
        return world;
    }
};

// Query shapes spread over the discs, drawn once per shape kind.
Point SpotInADisc(std::mt19937& engine)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double const centre = unit(engine) < 0.5 ? 1000.0 : -1000.0;
    double const angle = unit(engine) * 2.0 * std::numbers::pi;
    double const distance = DISPENSER_RADIUS * std::sqrt(unit(engine));
    return {centre + std::cos(angle) * distance, std::sin(angle) * distance};
}

template <typename Shape> Shape MakeShape(std::mt19937& engine);

template <> Point MakeShape<Point>(std::mt19937& engine)
{
    return SpotInADisc(engine);
}

// A segment of length 1 to 50 in any direction.
template <> Line MakeShape<Line>(std::mt19937& engine)
{
    Point const start = SpotInADisc(engine);
    double const length = std::uniform_real_distribution<double>(1.0, 50.0)(engine);
    double const angle = std::uniform_real_distribution<double>(0.0, 2.0 * std::numbers::pi)(engine);
    return {start, {start.x + std::sin(angle) * length, start.y + std::cos(angle) * length}};
}

// A rectangle with sides of 1 to 50.
template <> Rect MakeShape<Rect>(std::mt19937& engine)
{
    Point const corner = SpotInADisc(engine);
    std::uniform_real_distribution<double> side(1.0, 50.0);
    double const width = side(engine);
    double const height = side(engine);
    return {corner.x, corner.y, corner.x + width, corner.y + height};
}

// A circle of radius 5 to 30.
template <> Circle MakeShape<Circle>(std::mt19937& engine)
{
    Point const centre = SpotInADisc(engine);
    return {centre, std::uniform_real_distribution<double>(5.0, 30.0)(engine)};
}

template <typename Shape> std::vector<Shape> const& Shapes()
{
    static std::vector<Shape> const shapes = []
    {
        std::mt19937 engine(7);
        std::vector<Shape> made;
        for (int i = 0; i < 4096; ++i)
        {
            made.push_back(MakeShape<Shape>(engine));
        }
        return made;
    }();
    return shapes;
}

// What the R-tree filters by: the shape's bounding box.
RTreeBox QueryGeometry(Point const& point)
{
    return {{point.x, point.y}, {point.x, point.y}};
}
// A segment is filtered as a segment, which the R-tree tests against its boxes exactly.
bg::model::segment<RTreePoint> QueryGeometry(Line const& line)
{
    return {{line.start.x, line.start.y}, {line.end.x, line.end.y}};
}
RTreeBox QueryGeometry(Rect const& rect)
{
    return {{rect.left, rect.top}, {rect.right, rect.bottom}};
}
RTreeBox QueryGeometry(Circle const& circle)
{
    Point const c = circle.centre;
    return {{c.x - circle.radius, c.y - circle.radius}, {c.x + circle.radius, c.y + circle.radius}};
}

void ReportCounts(benchmark::State& state, std::size_t hits, std::size_t queries)
{
    state.counters["pellets"] = static_cast<double>(PelletWorld::Get().pelletCount);
    state.counters["hits/query"] = queries == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(queries);
}

// One world tick of the tree over the pellets: rebalance when flagged, tick each, settle.
void QuadTreeTick(benchmark::State& state)
{
    PelletWorld& world = PelletWorld::Get();
    UniverseParameters const parameters;
    std::size_t rebalances = 0;
    std::size_t ticks = 0;
    for (auto _ : state)
    {
        rebalances += world.tree.rebalanceRequired_ ? 1 : 0;
        ++ticks;
        world.tree.Tick(parameters);
    }
    ReportCounts(state, 0, 0);
    state.counters["rebalancing"] = static_cast<double>(rebalances) / static_cast<double>(ticks);
}
BENCHMARK(QuadTreeTick)->Unit(benchmark::kMicrosecond);

// One collision query through the interface the entities use, with the callback passed as a function reference.
template <typename Shape> void QuadTreeForEachCollidingWith(benchmark::State& state)
{
    PelletWorld const& world = PelletWorld::Get();
    std::vector<Shape> const& shapes = Shapes<Shape>();
    std::size_t hits = 0;
    std::size_t queries = 0;
    auto const count = [&hits](std::shared_ptr<Entity> const&) { ++hits; };
    for (auto _ : state)
    {
        world.tree.ForEachCollidingWith(shapes[queries++ % shapes.size()], count);
    }
    benchmark::DoNotOptimize(hits);
    ReportCounts(state, hits, queries);
}

// The same queries through a Boost R-tree of the pellets' bounding boxes, filtered by the shape's bounding box\n// (a
// segment by itself), then the same exact collision test.
template <typename Shape> void RTreeQuery(benchmark::State& state)
{
    PelletWorld const& world = PelletWorld::Get();
    std::vector<Shape> const& shapes = Shapes<Shape>();
    std::size_t hits = 0;
    std::size_t queries = 0;
    for (auto _ : state)
    {
        Shape const& shape = shapes[queries++ % shapes.size()];
        world.rtree.query(bgi::intersects(QueryGeometry(shape)),
                          boost::make_function_output_iterator(
                              [&hits, &shape](RTreeValue const& value)
                              {
                                  Entity const& entity = *value.second;
                                  if (!entity.terminated_ && CollisionRules::Collides(shape, entity))
                                  {
                                      ++hits;
                                  }
                              }));
    }
    benchmark::DoNotOptimize(hits);
    ReportCounts(state, hits, queries);
}

BENCHMARK_TEMPLATE(QuadTreeForEachCollidingWith, Point);
BENCHMARK_TEMPLATE(RTreeQuery, Point);
BENCHMARK_TEMPLATE(QuadTreeForEachCollidingWith, Line);
BENCHMARK_TEMPLATE(RTreeQuery, Line);
BENCHMARK_TEMPLATE(QuadTreeForEachCollidingWith, Rect);
BENCHMARK_TEMPLATE(RTreeQuery, Rect);
BENCHMARK_TEMPLATE(QuadTreeForEachCollidingWith, Circle);
BENCHMARK_TEMPLATE(RTreeQuery, Circle);

} // namespace
