#pragma once

#include "foundation/Geometry.h"
#include "world/CollisionRules.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// What the collision tests read of the entities of a quad tree leaf, one body per entity in the leaf's order: the
// centre, the radius and whether the entity was live when its body was taken. The values lie in separate arrays, so
// that a point or circle query tests two bodies at a time.
class LeafBodies
{
public:
    struct Body
    {
        Circle circle;
        bool live;
    };

    // The number of bodies.
    std::size_t Size() const { return x_.size(); }
    // No bodies, keeping the capacity.
    void Clear();
    // count bodies, the new ones with no extent and not live.
    void Resize(std::size_t count);
    // Room for count bodies without allocating.
    void Reserve(std::size_t count);
    // One more body at the end.
    void PushBack(Body const& body);
    // Body i replaced.
    void Set(std::size_t i, Body const& body);
    // Body i.
    Body Get(std::size_t i) const;
    // Body from copied over body to.
    void Copy(std::size_t from, std::size_t to);

    // Writes the indices in [first, end) of the live bodies that collide with shape to hits, in order, and answers
    // how many it wrote. Each test is CollisionRules::Collides, step for step.
    template <typename Shape>
    std::size_t Collect(Shape const& shape, std::size_t first, std::size_t end, std::size_t* hits) const;

private:
    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<double> radius_;
    // All bits set for a live body, none for the others: the mask a test of two bodies combines with.
    std::vector<std::int64_t> live_;
};

template <typename Shape>
std::size_t LeafBodies::Collect(Shape const& shape, std::size_t first, std::size_t end, std::size_t* hits) const
{
    // Counted rather than branched on: whether a body is hit is a coin toss to the processor.
    std::size_t count = 0;
    std::size_t i = first;
    if constexpr (std::is_same_v<Shape, Point> || std::is_same_v<Shape, Circle>)
    {
        using Pair = double __attribute__((vector_size(16)));
        using Mask = std::int64_t __attribute__((vector_size(16)));
        auto const load = [](auto const* values)
        {
            std::conditional_t<std::is_same_v<std::remove_cv_t<std::remove_pointer_t<decltype(values)>>, double>, Pair,
                               Mask>
                pair;
            std::memcpy(&pair, values, sizeof pair);
            return pair;
        };
        Point const centre = [&shape]
        {
            if constexpr (std::is_same_v<Shape, Point>)
            {
                return shape;
            }
            else
            {
                return shape.centre;
            }
        }();
        Pair const cx = {centre.x, centre.x};
        Pair const cy = {centre.y, centre.y};
        for (; i + 2 <= end; i += 2)
        {
            Pair const dx = load(x_.data() + i) - cx;
            Pair const dy = load(y_.data() + i) - cy;
            Pair reach = load(radius_.data() + i);
            if constexpr (std::is_same_v<Shape, Circle>)
            {
                reach = reach + Pair{shape.radius, shape.radius};
            }
            Mask const hit = (reach * reach >= dx * dx + dy * dy) & load(live_.data() + i);
            hits[count] = i;
            count += static_cast<std::size_t>(hit[0] & 1);
            hits[count] = i + 1;
            count += static_cast<std::size_t>(hit[1] & 1);
        }
    }
    for (; i < end; ++i)
    {
        bool const hit = CollisionRules::Collides(shape, Circle{{x_[i], y_[i]}, radius_[i]});
        hits[count] = i;
        count += static_cast<std::size_t>(live_[i] & static_cast<std::int64_t>(hit));
    }
    return count;
}
