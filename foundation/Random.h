#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

// The one source of randomness of the program. Every draw function keeps its distribution object for the whole
// run and only resets its parameters, so the values for a seed depend on the order of all draws in the program.
class Random
{
public:
    Random() = delete;

    // The program-wide engine: default-seeded with 5489 at static initialisation, reseeded once at start-up.
    static inline std::mt19937 entropy_;

    // A uniform value in [min, max], both bounds included.
    template <std::floating_point T> static T Number(T min, T max)
    {
        // Computed from the canonical value rather than through a uniform real distribution: the same values for
        // ordered bounds, and still defined when min lies above max.
        T const upper = std::nextafter(max, std::numeric_limits<T>::max());
        T const u = std::generate_canonical<T, std::numeric_limits<T>::digits>(entropy_);
        return u * (upper - min) + min;
    }

    // A uniform integer in [min, max], both bounds included; min must not exceed max.
    template <std::integral T> static T Number(T min, T max)
    {
        static std::uniform_int_distribution<T> distribution;
        distribution.param(typename std::uniform_int_distribution<T>::param_type(min, max));
        return distribution(entropy_);
    }

    // count uniform integers in [min, max], drawn in order.
    template <std::integral T> static std::vector<T> Numbers(typename std::vector<T>::size_type count, T min, T max)
    {
        static std::uniform_int_distribution<T> distribution;
        distribution.param(typename std::uniform_int_distribution<T>::param_type(min, max));
        std::vector<T> values;
        values.reserve(count);
        for (typename std::vector<T>::size_type i = 0; i < count; ++i)
        {
            values.push_back(distribution(entropy_));
        }
        return values;
    }

    // A fair coin: true when the canonical value is below 0.5.
    static bool Boolean()
    {
        static std::bernoulli_distribution d(0.5);
        return d(entropy_);
    }

    // A normal value of the given mean and of the absolute value of the given deviation; a deviation of 0 answers
    // the mean exactly and still takes the draw.
    template <std::floating_point T> static T Gaussian(T mean, T standardDeviation)
    {
        // Fixed at (0, 1) because the standard distribution refuses a deviation of 0; scaling afterwards gives the
        // same values as setting the parameters, including for the value kept from the previous pair.
        static std::normal_distribution<T> distribution(T{0}, T{1});
        T const z = distribution(entropy_);
        return z * std::abs(standardDeviation) + mean;
    }

    // A Poisson count of the given mean.
    template <std::unsigned_integral T> static T Poisson(T mean)
    {
        static std::poisson_distribution<T> distribution;
        distribution.param(typename std::poisson_distribution<T>::param_type(static_cast<double>(mean)));
        return distribution(entropy_);
    }

    // count values, each taken from the first normal peak or the second as a fair coin decides.
    template <std::floating_point T>
    static std::vector<T> DualPeakGaussians(typename std::vector<T>::size_type count, T meanOne, T deviationOne,
                                            T meanTwo, T deviationTwo)
    {
        using Parameters = typename std::normal_distribution<T>::param_type;
        static std::normal_distribution<T> distributionOne;
        static std::normal_distribution<T> distributionTwo;
        distributionOne.param(Parameters(meanOne, deviationOne));
        distributionTwo.param(Parameters(meanTwo, deviationTwo));
        std::vector<T> values;
        values.reserve(count);
        for (typename std::vector<T>::size_type i = 0; i < count; ++i)
        {
            bool const first = Boolean();
            values.push_back(first ? distributionOne(entropy_) : distributionTwo(entropy_));
        }
        return values;
    }
};
