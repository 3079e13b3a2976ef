#pragma once

#include "foundation/RangeConverter.h"
#include "ui/GraphBounds.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

// A set of coloured points drawn as small filled circles over a pair of axes, with a title along the bottom
// and an optional crosshair readout. The caller replaces the whole set at once; the axes follow it only when
// asked to.
class ScatterGraph : public QWidget
{
public:
    struct DataPoint
    {
        // 0xRRGGBB; the top byte is ignored, the colour is always opaque.
        unsigned colour;
        double x;
        double y;
    };

    // An empty graph with its title and axis titles.
    ScatterGraph(QWidget* parent, QString title, QString xAxisTitle, QString yAxisTitle);
    ~ScatterGraph() override;

    // Takes over points, handing the previous points back through it; the bounds stay as they were.
    void SetPoints(std::vector<DataPoint>&& points);
    // Makes the bounds those of the points held. Points with a non-finite coordinate are drawn nowhere and
    // never widen the bounds.
    void RecalculateAxisBounds();
    // Empties the bounds and the points.
    void Reset();
    // Shows or hides the crosshair; while it shows, the mouse is tracked and the cursor is a cross.
    void SetGraticuleHidden(bool hidden);

    // The bounds as last recalculated, possibly empty.
    GraphBounds GetAxisBounds() const { return bounds_; }
    // The x range drawn: the bounds, or 0 to 0 while they are empty.
    Zoan::Range<double> GetDisplayedXRange() const { return bounds_.DisplayedX(); }
    // The y range drawn, as GetDisplayedXRange.
    Zoan::Range<double> GetDisplayedYRange() const { return bounds_.DisplayedY(); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF PaintAxes(QPainter& painter) const;
    void PaintTitle(QPainter& painter) const;
    void PaintGraticule(QPainter& painter, QPointF mouse, QRectF plotArea) const;

    QString title_;
    GraphBounds bounds_;
    QString xAxisTitle_;
    QString yAxisTitle_;
    std::vector<DataPoint> points_;
    bool graticuleHidden_ = true;
    QPointF mousePosition_;
};
