#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>

class QPainter;

// Where a view that pans and zooms a scene looks from: the scene point p is drawn at the pixel
// centre + (p + pan) * zoom, the centre being the widget's size halved to whole pixels. A drag moves the scene
// along with the mouse. The universe view and the brain view share it, so both map, paint and pan alike.
class ViewCamera
{
public:
    // Pixels per scene unit, always within the zoom range of ViewZoom.
    double GetZoom() const { return zoom_; }
    // Sets the zoom, held within the zoom range of ViewZoom.
    void SetZoom(double zoom);
    // The pan offset in scene units.
    QPointF GetPan() const { return {panX_, panY_}; }
    // Sets the pan offset in scene units.
    void SetPan(double x, double y);

    // The scene point under the widget point local, in a widget of the given size.
    QPointF ToScene(QPointF const& local, QSize widget) const;
    // The widget point showing the scene point, in a widget of the given size.
    QPointF ToLocal(QPointF const& scene, QSize widget) const;
    // Makes the painter draw scene coordinates into a widget of the given size.
    void Apply(QPainter& painter, QSize widget) const;

    // Starts a drag at the widget pixel.
    void StartDrag(QPoint pixel);
    // Ends the drag, if one is on.
    void EndDrag() { dragging_ = false; }
    // True while a drag is on.
    bool IsDragging() const { return dragging_; }
    // While a drag is on, moves the scene by the mouse's travel to the widget pixel; answers whether it moved.
    bool DragTo(QPoint pixel);

private:
    double panX_ = 0.0;
    double panY_ = 0.0;
    double zoom_ = 1.0;
    double lastMouseX_ = 0.0;
    double lastMouseY_ = 0.0;
    bool dragging_ = false;
};
