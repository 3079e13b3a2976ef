#pragma once

// The world-wide settings handed to every tick. The universe writes the lunar cycle at the start of each tick; the
// user writes the rest between ticks. Nothing checks them: offspring creation uses the deviations by magnitude.
struct UniverseParameters
{
    double lunarCycle = 0.0;
    double meanGeneMutationCount = 1.0;
    double geneMutationStdDev = 5.0;
    double meanChromosomeMutationCount = 0.8;
    double chromosomeMutationStdDev = 0.2;
    double foodSpawnRate = 1.0;
};
