#pragma once

#include "foundation/Random.h"
#include "genetics/GeneFactory.h"
#include "world/Swimmer.h"
#include "world/Universe.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>

namespace worldtest
{

// Adds extraSwimmers swimmers of the default genome with 0.3 joules, at random spots of the two dispensers' discs in
// turn and at random headings, drawn spot, genome, heading for each: the crowded worlds of the tests and the
// benchmarks.
inline void Crowd(Universe& universe, std::int64_t extraSwimmers)
{
    for (std::int64_t i = 0; i < extraSwimmers; ++i)
    {
        FeedDispenser const& dispenser = *universe.feedDispensers_[static_cast<std::size_t>(i) % 2];
        Point const spot = dispenser.RandomSpot();
        auto genome = GeneFactory::Get().GenerateDefaultGenome(7);
        double const rotation = Random::Number<double>(0.0, 2.0 * std::numbers::pi);
        universe.quadTree_.root_->RehomeRecursive(
            std::make_shared<Swimmer>(0.3, Transform{spot.x, spot.y, rotation}, std::move(genome)), false);
    }
}

} // namespace worldtest
