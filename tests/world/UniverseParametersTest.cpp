/*
 * Checks a default-constructed parameter set field by field with exact comparisons, so a change to
 * any of these defaults has to be repeated here.
 */
#include "world/UniverseParameters.h"

#include <gtest/gtest.h>

TEST(UniverseParameters, DefaultsInFieldOrder)
{
    UniverseParameters const parameters;
    EXPECT_EQ(parameters.lunarCycle, 0.0);
    EXPECT_EQ(parameters.meanGeneMutationCount, 1.0);
    EXPECT_EQ(parameters.geneMutationStdDev, 5.0);
    EXPECT_EQ(parameters.meanChromosomeMutationCount, 0.8);
    EXPECT_EQ(parameters.chromosomeMutationStdDev, 0.2);
    EXPECT_EQ(parameters.foodSpawnRate, 1.0);
}
