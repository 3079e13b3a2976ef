#include "world/LeafBodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace
{

// Bodies on and around the edge of reach from (0, 0), a dead one and one of no extent, an odd number so that the
// last one is tested alone.
std::vector<LeafBodies::Body> EdgeBodies()
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const justOut = std::nextafter(5.0, 10.0);
    return {
        {{{3.0, 4.0}, 0.0}, true},     // centre at distance 5
        {{{3.0, 4.0}, 1.0}, true},     // reaching 1 nearer
        {{{justOut, 0.0}, 0.0}, true}, // a hair beyond 5
        {{{0.5, 0.5}, 1.0}, false},    // over the centre, but dead
        {{{1.0, 1.0}, nan}, true},     // a radius that is not a number
        {{{-2.0, 0.0}, 2.0}, true},    // its edge on the centre
        {{{0.0, -5.0}, 0.0}, true},    // centre at distance 5 below
    };
}

template <typename Shape>
std::vector<std::size_t> Expected(Shape const& shape, std::vector<LeafBodies::Body> const& all)
{
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        if (all[i].live && CollisionRules::Collides(shape, all[i].circle))
        {
            expected.push_back(i);
        }
    }
    return expected;
}

template <typename Shape>
std::vector<std::size_t> Collected(Shape const& shape, LeafBodies const& bodies, std::size_t first)
{
    std::vector<std::size_t> hits(bodies.Size());
    hits.resize(bodies.Collect(shape, first, bodies.Size(), hits.data()));
    return hits;
}

} // namespace

// Two bodies are tested at a time for points and circles: every lane must decide as the scalar rule does, the
// boundary and a radius that is not a number included, from an even start and from an odd one.
TEST(LeafBodiesTest, CollectDecidesEveryBodyAsTheScalarRuleDoes)
{
    std::vector<LeafBodies::Body> const all = EdgeBodies();
    LeafBodies bodies;
    for (LeafBodies::Body const& body : all)
    {
        bodies.PushBack(body);
    }
    for (double const radius : {5.0, 0.0, 4.0})
    {
        Circle const circle{{0.0, 0.0}, radius};
        EXPECT_EQ(Collected(circle, bodies, 0), Expected(circle, all)) << "circle of radius " << radius;
    }
    EXPECT_EQ(Collected(Circle{{0.0, 0.0}, 5.0}, bodies, 0), (std::vector<std::size_t>{0, 1, 5, 6}));
    Point const centre{0.0, 0.0};
    EXPECT_EQ(Collected(centre, bodies, 0), Expected(centre, all));
    EXPECT_EQ(Collected(centre, bodies, 0), (std::vector<std::size_t>{5}));

    std::vector<std::size_t> fromOne = Expected(Circle{{0.0, 0.0}, 5.0}, all);
    fromOne.erase(fromOne.begin());
    EXPECT_EQ(Collected(Circle{{0.0, 0.0}, 5.0}, bodies, 1), fromOne);
}
