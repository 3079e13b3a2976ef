#pragma once

#include "foundation/FunctionRef.h"
#include "foundation/Geometry.h"

#include <memory>

class Entity;

// What an entity sees of the world during its tick: a place to add entities and collision questions. The queries
// report live entities only, each once, and look only into the part of the world the shape touches.
class EntityContainerInterface
{
public:
    // Called once for each entity reported. It refers to the caller's function object without copying it, so a query
    // allocates nothing; it is valid only during the call it is passed to.
    using EntityCallback = Zoan::FunctionRef<void(std::shared_ptr<Entity> const&)>;

    virtual ~EntityContainerInterface() = default;

    // Adds the entity to the world (through a quad: queued until the end of the current tick).
    virtual void AddEntity(std::shared_ptr<Entity> const& entity) = 0;

    // Calls callback for each live entity whose circle contains the point.
    virtual void ForEachCollidingWith(Point const& point, EntityCallback const& callback) const = 0;
    // Calls callback for each live entity whose circle meets the segment.
    virtual void ForEachCollidingWith(Line const& line, EntityCallback const& callback) const = 0;
    // Calls callback for each live entity whose circle meets the rectangle.
    virtual void ForEachCollidingWith(Rect const& rect, EntityCallback const& callback) const = 0;
    // Calls callback for each live entity whose circle meets the circle.
    virtual void ForEachCollidingWith(Circle const& circle, EntityCallback const& callback) const = 0;
};
