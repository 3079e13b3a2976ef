/*
 * Draws a point set over axes whose ranges are stored apart from the points, so new data appears
 * on the old scale until RecalculateAxisBounds runs. The setters only change state and schedule a
 * repaint. paintEvent then gets the plot area's origin from painting the axes, maps the points
 * into that area and lays the crosshair on top.
 */
#include "ui/ScatterGraph.h"

#include "ui/GraphPainter.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

ScatterGraph::ScatterGraph(QWidget* parent, QString title, QString xAxisTitle, QString yAxisTitle)
    : QWidget(parent), title_(std::move(title)), xAxisTitle_(std::move(xAxisTitle)), yAxisTitle_(std::move(yAxisTitle))
{
    GraphPainter::SetWhiteBackground(*this);
}

ScatterGraph::~ScatterGraph() = default;

void ScatterGraph::SetPoints(std::vector<DataPoint>&& points)
{
    points_.swap(points);
    update();
}

void ScatterGraph::RecalculateAxisBounds()
{
    // Starts from empty bounds, since widening alone could never shrink them to a smaller set.
    bounds_ = GraphBounds{};
    for (const DataPoint& point : points_)
    {
        bounds_.Widen(point.x, point.y);
    }
    update();
}

void ScatterGraph::Reset()
{
    bounds_ = GraphBounds{};
    points_.clear();
    update();
}

void ScatterGraph::SetGraticuleHidden(bool hidden)
{
    graticuleHidden_ = hidden;
    GraphPainter::SetGraticuleCursor(*this, hidden);
    update();
}

void ScatterGraph::mouseMoveEvent(QMouseEvent* event)
{
    mousePosition_ = GraphPainter::MousePixel(*event);
    update();
}

void ScatterGraph::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QPointF origin = PaintAxes(painter);
    PaintTitle(painter);
    const GraphPainter graphPainter(painter, size());
    // Set only after the axes and title are painted, as their text would otherwise be clipped too.
    graphPainter.ClipToPlotArea(event->region(), origin);
    const QRectF plotArea = graphPainter.PlotArea(origin);
    const PlotMapping mapping(origin, plotArea.size(), GetDisplayedXRange(), GetDisplayedYRange());
    for (const DataPoint& point : points_)
    {
        const QPointF pixel = mapping.Map(point.x, point.y);
        // Tests the mapped pixel rather than the data, which also catches a non-finite result of
        // the mapping itself.
        if (std::isfinite(pixel.x()) && std::isfinite(pixel.y()))
        {
            const QColor colour(QRgb(point.colour));
            painter.setPen(QPen(QBrush(colour), 1.0));
            painter.setBrush(colour);
            // Centres the circle on the point: pixel (100, 50) gives a box from (97, 47) to (103,
            // 53).
            painter.drawEllipse(QRectF(pixel.x() - 3.0, pixel.y() - 3.0, 6.0, 6.0));
        }
    }
    if (!graticuleHidden_)
    {
        PaintGraticule(painter, mousePosition_, plotArea);
    }
}

QPointF ScatterGraph::PaintAxes(QPainter& painter) const
{
    return GraphPainter(painter, size())
        .PaintAxes(GetDisplayedXRange(), GetDisplayedYRange(), xAxisTitle_, yAxisTitle_);
}

void ScatterGraph::PaintTitle(QPainter& painter) const
{
    const GraphPainter graphPainter(painter, size());
    const QSizeF titleSize = graphPainter.MeasureText(title_);
    painter.setPen(Qt::black);
    // Centred along the bottom edge: in a widget 400 wide, a title 80 wide starts at 160.
    graphPainter.DrawText(QPointF(width() / 2.0 - titleSize.width() / 2.0, height() - titleSize.height()), titleSize,
                          title_);
}

void ScatterGraph::PaintGraticule(QPainter& painter, QPointF mouse, QRectF plotArea) const
{
    GraphPainter(painter, size()).PaintGraticule(mouse, plotArea, GetDisplayedXRange(), GetDisplayedYRange());
}
