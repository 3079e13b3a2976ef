#pragma once

class QWheelEvent;

// The zoom rules of the two views that pan and zoom a scene: the universe view and the brain view.
namespace ViewZoom
{
// The zoom never leaves this range, so a view is never shrunk to a dot or blown up past one element's detail, and
// every division by the zoom stays finite.
inline constexpr double MIN_ZOOM = 1e-3;
inline constexpr double MAX_ZOOM = 1e3;
// One wheel event zooms by at most this factor either way, however wild the flick, and never through zero.
inline constexpr double MIN_WHEEL_FACTOR = 0.1;
inline constexpr double MAX_WHEEL_FACTOR = 10.0;

// The zoom held within its range.
double Clamp(double zoom);
// The factor a wheel event zooms by: 0.1 % per eighth of a degree of vertical turn, so one notch of 120 gives
// exactly 1.12 or 0.88, held within the wheel factor's range.
double WheelFactor(QWheelEvent const& event);
} // namespace ViewZoom
