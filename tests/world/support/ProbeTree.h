#pragma once

#include "world/QuadTree.h"
#include "world/UniverseParameters.h"
#include "world/support/ProbeEntity.h"

#include <memory>

namespace worldtest
{

// A tree over (-500, -500, 500, 500) for the tree tests to insert plain probes into, with default parameters to
// tick it by.
struct ProbeTree
{
    QuadTree tree{{-500, -500, 500, 500}};
    UniverseParameters parameters;

    // Adds a plain probe at (x, y) of the given radius to the tree and answers it.
    std::shared_ptr<ProbeEntity> Insert(double x, double y, double radius = 1.0)
    {
        auto entity = ProbeEntity::At(x, y, radius);
        tree.AddEntity(entity);
        return entity;
    }
};

} // namespace worldtest
