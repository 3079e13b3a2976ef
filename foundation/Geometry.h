#pragma once

// Plain geometric values in world units. Containment and collision rules belong to their users.

// A point.
struct Point
{
    double x;
    double y;
};

// The segment from start to end.
struct Line
{
    Point start;
    Point end;
};

// An axis-aligned rectangle with left <= right and top <= bottom.
struct Rect
{
    double left;
    double top;
    double right;
    double bottom;
};

// A disc.
struct Circle
{
    Point centre;
    double radius;
};
