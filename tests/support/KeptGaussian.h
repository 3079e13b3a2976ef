#pragma once

#include "foundation/Random.h"

#include <random>

// Leaves the program-wide normal distribution without a kept value, so that its next value comes from the engine:
// reseeding then repeats its draws, and a fresh distribution over a copy of the engine stays in step with it.
inline void DrainKeptGaussian()
{
    std::mt19937 const before = Random::entropy_;
    Random::Gaussian(0.0, 1.0);
    if (Random::entropy_ != before)
    {
        Random::Gaussian(0.0, 1.0);
    }
}
