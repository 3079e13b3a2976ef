/*
 * Keeps the four parallel arrays of a leaf's bodies in step: every change is made to all of them,
 * so one index means the same body in each. Indices are not checked and must be below Size().
 */
#include "world/LeafBodies.h"

void LeafBodies::Clear()
{
    x_.clear();
    y_.clear();
    radius_.clear();
    live_.clear();
}

void LeafBodies::Resize(std::size_t count)
{
    // Shrinking drops the tail, which is how the tree cuts off leftovers after moving the kept
    // bodies forward.
    x_.resize(count);
    y_.resize(count);
    radius_.resize(count);
    live_.resize(count);
}

void LeafBodies::Reserve(std::size_t count)
{
    x_.reserve(count);
    y_.reserve(count);
    radius_.reserve(count);
    live_.reserve(count);
}

void LeafBodies::PushBack(Body const& body)
{
    x_.push_back(body.circle.centre.x);
    y_.push_back(body.circle.centre.y);
    radius_.push_back(body.circle.radius);
    // As a mask, -1 has all bits set, so combining it with a comparison keeps the result, while 0
    // clears it.
    live_.push_back(body.live ? -1 : 0);
}

void LeafBodies::Set(std::size_t i, Body const& body)
{
    x_[i] = body.circle.centre.x;
    y_[i] = body.circle.centre.y;
    radius_[i] = body.circle.radius;
    live_[i] = body.live ? -1 : 0;
}

LeafBodies::Body LeafBodies::Get(std::size_t i) const
{
    return {{{x_[i], y_[i]}, radius_[i]}, live_[i] != 0};
}

void LeafBodies::Copy(std::size_t from, std::size_t to)
{
    x_[to] = x_[from];
    y_[to] = y_[from];
    radius_[to] = radius_[from];
    live_[to] = live_[from];
}
