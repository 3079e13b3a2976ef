#pragma once

#include "foundation/Random.h"

#include <cmath>
#include <limits>
#include <random>

// The canonical uniform value in [0, 1) that the system's draws are made of.
inline double Canonical(std::mt19937& engine)
{
    return std::generate_canonical<double, std::numeric_limits<double>::digits>(engine);
}

// A uniform double in [min, max] as the random source draws it.
inline double UniformDouble(std::mt19937& engine, double min, double max)
{
    double const upper = std::nextafter(max, std::numeric_limits<double>::max());
    return Canonical(engine) * (upper - min) + min;
}

// A fair coin as the random source tosses it.
inline bool Coin(std::mt19937& engine)
{
    return std::bernoulli_distribution(0.5)(engine);
}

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

// Leaves both normal distributions of the dual-peak draws (random network weights) without a kept value, so that
// two runs from the same seed draw the same weights. A draw that takes nothing from the engine beyond its coin used
// the value its peak kept, so that peak now keeps none.
inline void DrainDualPeaks()
{
    bool drained[2] = {false, false};
    while (!drained[0] || !drained[1])
    {
        std::mt19937 mirror = Random::entropy_;
        bool const first = Coin(mirror);
        Random::DualPeakGaussians<double>(1, 0.0, 1.0, 0.0, 1.0);
        drained[first ? 0 : 1] = Random::entropy_ == mirror;
    }
}

// Restarts the program-wide source at seed with no normal value kept from an earlier pair, so runs from one seed
// repeat.
inline void Reseed(unsigned seed)
{
    DrainKeptGaussian();
    DrainDualPeaks();
    Random::entropy_.seed(seed);
}
