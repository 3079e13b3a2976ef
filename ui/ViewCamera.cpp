/*
 * Maps between widget pixels and scene points by one formula and its inverse, and gives a painter
 * the same mapping, so drawing and picking agree. SetZoom clamps, so the divisions by zoom_ never
 * meet zero.
 */
#include "ui/ViewCamera.h"

#include "ui/ViewZoom.h"

#include <QPainter>

namespace
{
// The widget's centre, in whole pixels as the painter's origin is placed.
QPoint CentreOf(QSize widget)
{
    return {widget.width() / 2, widget.height() / 2};
}
} // namespace

void ViewCamera::SetZoom(double zoom)
{
    zoom_ = ViewZoom::Clamp(zoom);
}

void ViewCamera::SetPan(double x, double y)
{
    panX_ = x;
    panY_ = y;
}

QPointF ViewCamera::ToScene(QPointF const& local, QSize widget) const
{
    QPoint const centre = CentreOf(widget);
    return {(local.x() - centre.x()) / zoom_ - panX_, (local.y() - centre.y()) / zoom_ - panY_};
}

QPointF ViewCamera::ToLocal(QPointF const& scene, QSize widget) const
{
    QPoint const centre = CentreOf(widget);
    return {centre.x() + (scene.x() + panX_) * zoom_, centre.y() + (scene.y() + panY_) * zoom_};
}

void ViewCamera::Apply(QPainter& painter, QSize widget) const
{
    QPoint const centre = CentreOf(widget);
    // Points pass through these calls last to first: pan, scale, centre. With centre 400, zoom 2
    // and pan 10, scene x 5 lands at 430.
    painter.translate(centre.x(), centre.y());
    painter.scale(zoom_, zoom_);
    painter.translate(panX_, panY_);
}

void ViewCamera::StartDrag(QPoint pixel)
{
    dragging_ = true;
    lastMouseX_ = pixel.x();
    lastMouseY_ = pixel.y();
}

bool ViewCamera::DragTo(QPoint pixel)
{
    if (!dragging_)
    {
        return false;
    }
    // Pixels become scene units: 20 pixels at zoom 4 pan by 5.
    panX_ += (pixel.x() - lastMouseX_) / zoom_;
    panY_ += (pixel.y() - lastMouseY_) / zoom_;
    lastMouseX_ = pixel.x();
    lastMouseY_ = pixel.y();
    return true;
}
