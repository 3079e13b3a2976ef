#pragma once

#include "foundation/Geometry.h"
#include "world/Universe.h"

#include <QCoreApplication>

#include <fstream>
#include <memory>
#include <string>

// Runs every queued call and posted event (repaints included), so that the handlers of queued connections have
// run before a test looks at their effects.
inline void SettleEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The square the main window builds every world over.
inline constexpr Rect WORLD_RECT{-500.0, -500.0, 500.0, 500.0};

// A freshly populated world over the window's square.
inline std::shared_ptr<Universe> MakeUniverse()
{
    return std::make_shared<Universe>(WORLD_RECT);
}

// The first live entity of type T in the world's tree walk, or empty when it holds none.
template <typename T> std::shared_ptr<T> FirstEntityOf(Universe const& universe)
{
    std::shared_ptr<T> found;
    universe.quadTree_.ForEach(
        [&found](std::shared_ptr<Entity> const& entity)
        {
            if (!found)
            {
                found = std::dynamic_pointer_cast<T>(entity);
            }
        });
    return found;
}

// The process's resident memory in KiB, from /proc/self/status; 0 when it cannot be read.
inline long ResidentMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmRSS:")
        {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}
