/*
 * Limits zooms and turns wheel movement into zoom factors.
 */
#include "ui/ViewZoom.h"

#include <QWheelEvent>

#include <algorithm>

namespace
{
constexpr double FACTOR_PER_EIGHTH_DEGREE = 0.001;
}

double ViewZoom::Clamp(double zoom)
{
    return std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
}

double ViewZoom::WheelFactor(QWheelEvent const& event)
{
    // A turn of -2000 gives -1.0 here, which the clamp raises to 0.1.
    double const factor = 1.0 + FACTOR_PER_EIGHTH_DEGREE * event.angleDelta().y();
    return std::clamp(factor, MIN_WHEEL_FACTOR, MAX_WHEEL_FACTOR);
}
