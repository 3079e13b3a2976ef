#pragma once

#include "foundation/Geometry.h"
#include "world/Entity.h"

#include <algorithm>

// The geometric rules of the quad tree: containment, where a query may search, which quads a shape touches and
// which entities collide with it. A rectangle contains (x, y) when left <= x < right and top <= y < bottom; every
// entity counts as the circle of its radius around its centre.
struct CollisionRules
{
    // How far beyond a shape a query looks when choosing where to start.
    static constexpr double SEARCH_MARGIN = 12.0;

    // True when the rectangle contains (x, y), left and top edges included.
    static bool Contains(Rect const& rect, double x, double y)
    {
        return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
    }

    // True when the box overlaps the quad's rectangle.
    static bool Overlaps(Rect const& quad, Rect const& box)
    {
        return box.right >= quad.left && box.left < quad.right && box.bottom >= quad.top && box.top < quad.bottom;
    }

    // True when the quad's rectangle holds the whole box.
    static bool Holds(Rect const& quad, Rect const& box)
    {
        return quad.left <= box.left && box.left < quad.right && box.right <= quad.right && quad.top <= box.top &&
               box.top < quad.bottom && box.bottom <= quad.bottom;
    }

    // The rectangle grown by margin on every side.
    static Rect Grown(Rect const& rect, double margin)
    {
        return {rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin};
    }

    // The box a query for the shape searches.
    static Rect SearchBox(Point const& point) { return Grown({point.x, point.y, point.x, point.y}, SEARCH_MARGIN); }
    static Rect SearchBox(Line const& line)
    {
        Rect const bounds{std::min(line.start.x, line.end.x), std::min(line.start.y, line.end.y),
                          std::max(line.start.x, line.end.x), std::max(line.start.y, line.end.y)};
        return Grown(bounds, SEARCH_MARGIN);
    }
    static Rect SearchBox(Rect const& rect) { return Grown(rect, SEARCH_MARGIN); }
    static Rect SearchBox(Circle const& circle)
    {
        // The circle's bounds first, then the margin: adding the two distances first rounds differently.
        Point const c = circle.centre;
        double const r = circle.radius;
        return Grown({c.x - r, c.y - r, c.x + r, c.y + r}, SEARCH_MARGIN);
    }

    // True when the circle touches the rectangle. A centre level with an edge's span touches once the outer bounds
    // allow; beyond a corner the corner must lie within the radius.
    static bool CircleTouchesRect(Point const& centre, double radius, Rect const& rect)
    {
        double const cx = centre.x;
        double const cy = centre.y;
        if (rect.left > cx + radius || rect.right <= cx - radius || rect.top > cy + radius ||
            rect.bottom <= cy - radius)
        {
            return false;
        }
        if ((rect.left <= cx && cx < rect.right) || (rect.top <= cy && cy < rect.bottom))
        {
            return true;
        }
        // A centre exactly level with the right edge takes the right corners: the circle does reach them.
        double const cornerX = cx < rect.left ? rect.left : rect.right;
        double const cornerY = cy <= rect.top ? rect.top : rect.bottom;
        return radius * radius >= Squared(cx - cornerX) + Squared(cy - cornerY);
    }

    // True when the segment from a to b crosses the edge from e1 to e2. Parallel segments never cross.
    static bool SegmentsCross(Point const& a, Point const& b, Point const& e1, Point const& e2)
    {
        double const d = (e2.y - e1.y) * (b.x - a.x) - (e2.x - e1.x) * (b.y - a.y);
        if (d == 0.0)
        {
            return false;
        }
        double const ua = ((e2.x - e1.x) * (a.y - e1.y) - (e2.y - e1.y) * (a.x - e1.x)) / d;
        double const ub = ((b.x - a.x) * (a.y - e1.y) - (b.y - a.y) * (a.x - e1.x)) / d;
        return 0.0 <= ua && ua <= 1.0 && 0.0 <= ub && ub <= 1.0;
    }

    // Quad tests: does the shape touch the quad's rectangle?
    static bool Touches(Point const& point, Rect const& quad) { return Contains(quad, point.x, point.y); }
    static bool Touches(Line const& line, Rect const& quad)
    {
        Point const a = line.start;
        Point const b = line.end;
        if (Contains(quad, a.x, a.y) || Contains(quad, b.x, b.y))
        {
            return true;
        }
        // A segment whose bounds miss the closed rectangle can cross none of its edges.
        if (std::max(a.x, b.x) < quad.left || std::min(a.x, b.x) > quad.right || std::max(a.y, b.y) < quad.top ||
            std::min(a.y, b.y) > quad.bottom)
        {
            return false;
        }
        Point const topLeft{quad.left, quad.top};
        Point const topRight{quad.right, quad.top};
        Point const bottomLeft{quad.left, quad.bottom};
        Point const bottomRight{quad.right, quad.bottom};
        return SegmentsCross(a, b, topLeft, topRight) || SegmentsCross(a, b, topLeft, bottomLeft) ||
               SegmentsCross(a, b, bottomRight, topRight) || SegmentsCross(a, b, bottomRight, bottomLeft);
    }
    static bool Touches(Rect const& rect, Rect const& quad) { return Overlaps(quad, rect); }
    static bool Touches(Circle const& circle, Rect const& quad)
    {
        return CircleTouchesRect(circle.centre, circle.radius, quad);
    }

    // Body tests: does the circle of an entity, its body, collide with the shape? Boundaries count as contact.
    static bool Collides(Point const& point, Circle const& body)
    {
        return Squared(body.radius) >= SquaredDistance(body.centre, point);
    }
    static bool Collides(Circle const& circle, Circle const& body)
    {
        return Squared(body.radius + circle.radius) >= SquaredDistance(body.centre, circle.centre);
    }
    static bool Collides(Rect const& rect, Circle const& body)
    {
        return CircleTouchesRect(body.centre, body.radius, rect);
    }
    // The segment collides when its point closest to the centre lies within the radius: an end point when the
    // centre projects beyond that end, else the foot of the perpendicular (compared without dividing).
    static bool Collides(Line const& line, Circle const& body)
    {
        Point const a = line.start;
        Point const b = line.end;
        double const dx = b.x - a.x;
        double const dy = b.y - a.y;
        double const ex = body.centre.x - a.x;
        double const ey = body.centre.y - a.y;
        double const along = ex * dx + ey * dy;
        double const lengthSquared = dx * dx + dy * dy;
        if (lengthSquared == 0.0 || along <= 0.0)
        {
            return Collides(a, body);
        }
        if (along >= lengthSquared)
        {
            return Collides(b, body);
        }
        double const across = ex * dy - ey * dx;
        return across * across <= Squared(body.radius) * lengthSquared;
    }

    // Entity tests: the body tests on the entity's circle.
    static Circle BodyOf(Entity const& entity) { return {{entity.transform_.x, entity.transform_.y}, entity.radius_}; }
    template <typename Shape> static bool Collides(Shape const& shape, Entity const& entity)
    {
        return Collides(shape, BodyOf(entity));
    }

private:
    static double Squared(double value) { return value * value; }
    static double SquaredDistance(Point const& centre, Point const& point)
    {
        return Squared(centre.x - point.x) + Squared(centre.y - point.y);
    }
};
