/*
 * Collects points for several plots and draws them over one pair of axes. Each new point goes into
 * its plot's own window and, if the plot is visible, into the shared bounds, and then a repaint is
 * requested. Painting works the displayed ranges out afresh from those bounds and the overrides,
 * so axes, lines and crosshair agree. Whatever changes which points count must end in a
 * recalculation of the bounds, because widening alone can never shrink them.
 */
#include "ui/LineGraph.h"

#include "ui/GraphPainter.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// An empty result leaves that end of the axis to the automatic bounds. The stored value survives
// being switched off, so switching on again brings it back.
std::optional<double> OverrideIf(bool enabled, double value)
{
    return enabled ? std::optional<double>(value) : std::nullopt;
}

bool IsFinite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}
} // namespace

LineGraph::LineGraph(QWidget* parent, QString xAxisTitle, QString yAxisTitle, std::size_t dataPointCount)
    : QWidget(parent), xAxisTitle_(std::move(xAxisTitle)), yAxisTitle_(std::move(yAxisTitle)),
      dataPointCount_(std::min(dataPointCount, MAX_DATA_POINT_COUNT))
{
    GraphPainter::SetWhiteBackground(*this);
}

LineGraph::~LineGraph() = default;

// Both windows get the same size, so they drop the same points. The new plot is empty, so the
// shared bounds need no recalculation.
void LineGraph::AddPlot(unsigned colour, QString name)
{
    plots_.push_back(Plot{std::move(name), colour, false,
                          Zoan::CircularBuffer<std::pair<double, double>>(dataPointCount_),
                          SlidingWindowBounds(dataPointCount_)});
    update();
}

void LineGraph::AddPoint(std::size_t plotIndex, double x, double y)
{
    if (plotIndex >= plots_.size())
    {
        return;
    }
    Plot& plot = plots_[plotIndex];
    plot.points.PushBack({x, y});
    // Hidden plots go on recording, so showing one again needs no replay of its points.
    plot.bounds.Push(x, y);
    if (!plot.hidden)
    {
        bounds_.Widen(x, y);
        // The point just added may have replaced an extreme.
        if (plot.points.Size() == plot.points.Capacity())
        {
            // Widening cannot undo a lost extreme. With room for 3 points, x values 1, 2, 3 span 1
            // to 3; adding 4 drops the 1, widening gives 1 to 4, and only this call brings it to 2
            // to 4.
            RecalculateAxisBounds();
        }
    }
    update();
}

void LineGraph::SetPlotHidden(std::size_t plotIndex, bool hidden)
{
    // Unlike AddPoint, a bad index throws here, before anything has changed.
    plots_.at(plotIndex).hidden = hidden;
    RecalculateAxisBounds();
}

void LineGraph::Reset()
{
    bounds_ = GraphBounds{};
    for (Plot& plot : plots_)
    {
        plot.points.Clear();
        plot.bounds.Clear();
    }
    update();
}

void LineGraph::SetGraticuleHidden(bool hidden)
{
    graticuleHidden_ = hidden;
    GraphPainter::SetGraticuleCursor(*this, hidden);
    update();
}

Zoan::Range<double> LineGraph::GetDisplayedXRange() const
{
    return bounds_.DisplayedX(OverrideIf(xAxisMinOverrideEnabled_, xAxisMinOverride_),
                              OverrideIf(xAxisMaxOverrideEnabled_, xAxisMaxOverride_));
}

Zoan::Range<double> LineGraph::GetDisplayedYRange() const
{
    return bounds_.DisplayedY(OverrideIf(yAxisMinOverrideEnabled_, yAxisMinOverride_),
                              OverrideIf(yAxisMaxOverrideEnabled_, yAxisMaxOverride_));
}

void LineGraph::EnableXAxisMinOverride(bool enabled)
{
    StoreAndRepaint(xAxisMinOverrideEnabled_, enabled);
}

void LineGraph::EnableXAxisMaxOverride(bool enabled)
{
    StoreAndRepaint(xAxisMaxOverrideEnabled_, enabled);
}

void LineGraph::EnableYAxisMinOverride(bool enabled)
{
    StoreAndRepaint(yAxisMinOverrideEnabled_, enabled);
}

void LineGraph::EnableYAxisMaxOverride(bool enabled)
{
    StoreAndRepaint(yAxisMaxOverrideEnabled_, enabled);
}

void LineGraph::SetXAxisMinOverride(double value)
{
    StoreAndRepaint(xAxisMinOverride_, value);
}

void LineGraph::SetXAxisMaxOverride(double value)
{
    StoreAndRepaint(xAxisMaxOverride_, value);
}

void LineGraph::SetYAxisMinOverride(double value)
{
    StoreAndRepaint(yAxisMinOverride_, value);
}

void LineGraph::SetYAxisMaxOverride(double value)
{
    StoreAndRepaint(yAxisMaxOverride_, value);
}

void LineGraph::SetPlotDataPointCount(std::size_t count)
{
    dataPointCount_ = std::min(count, MAX_DATA_POINT_COUNT);
    for (Plot& plot : plots_)
    {
        plot.points.Resize(dataPointCount_);
        plot.bounds.Resize(dataPointCount_);
    }
}

void LineGraph::mouseMoveEvent(QMouseEvent* event)
{
    mousePosition_ = GraphPainter::MousePixel(*event);
    update();
}

void LineGraph::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QPointF origin = PaintAxes(painter);
    // The key sits along the bottom edge of the widget, so it is drawn before painting is clipped
    // to the plot area.
    PaintKey(painter);
    const GraphPainter graphPainter(painter, size());
    graphPainter.ClipToPlotArea(event->region(), origin);
    const QRectF plotArea = graphPainter.PlotArea(origin);
    PaintPlots(painter, PlotMapping(origin, plotArea.size(), GetDisplayedXRange(), GetDisplayedYRange()));
    if (!graticuleHidden_)
    {
        PaintGraticule(painter, mousePosition_, plotArea);
    }
}

QPointF LineGraph::PaintAxes(QPainter& painter) const
{
    return GraphPainter(painter, size())
        .PaintAxes(GetDisplayedXRange(), GetDisplayedYRange(), xAxisTitle_, yAxisTitle_);
}

// Measures every visible entry first, then draws the row centred. An entry is a square as high as
// the text, a gap of 3, the name and 3 more. Names 40 and 60 wide and 12 high take 58 and 78, so
// in a widget 400 wide the entries start at 132 and 190.
void LineGraph::PaintKey(QPainter& painter) const
{
    const GraphPainter graphPainter(painter, size());
    double total = 0.0;
    for (const Plot& plot : plots_)
    {
        if (!plot.hidden)
        {
            const QSizeF nameSize = graphPainter.MeasureText(plot.name);
            total += nameSize.width() + nameSize.height() + 6.0;
        }
    }
    double x = (width() - total) / 2.0;
    painter.setPen(Qt::black);
    for (const Plot& plot : plots_)
    {
        if (!plot.hidden)
        {
            const QSizeF nameSize = graphPainter.MeasureText(plot.name);
            const double top = height() - nameSize.height();
            painter.fillRect(QRectF(x, top, nameSize.height(), nameSize.height()), QColor(QRgb(plot.colour)));
            graphPainter.DrawText(QPointF(x + nameSize.height() + 3.0, top), nameSize, plot.name);
            x += nameSize.width() + nameSize.height() + 6.0;
        }
    }
}

void LineGraph::PaintPlots(QPainter& painter, const PlotMapping& mapping)
{
    // Separate lines, not a polyline: the raster engine places some pixels of a polyline's joins differently from
    // those of the same segments drawn apart. One call per plot still saves a painter call per segment.
    for (const Plot& plot : plots_)
    {
        if (plot.hidden)
        {
            continue;
        }
        // A point joins the one before unless that one lies on the origin (the first point starts from it) or
        // was not drawable, so a non-finite point or one on the origin ends a line.
        segments_.clear();
        // The origin doubles as the mark for "no point to join to". Points A, B, NaN, C, D
        // therefore give the segments A-B and C-D, with a gap between them.
        QPointF previous = mapping.Origin();
        plot.points.ForEach(
            [this, &mapping, &previous](const std::pair<double, double>& point)
            {
                // The check comes after the mapping, so it also catches a finite point whose pixel
                // is not finite.
                const QPointF pixel = mapping.Map(point.first, point.second);
                if (!IsFinite(pixel))
                {
                    previous = mapping.Origin();
                    return;
                }
                if (previous != mapping.Origin())
                {
                    segments_.emplace_back(previous, pixel);
                }
                previous = pixel;
            });
        painter.setPen(QPen(QBrush(QColor(QRgb(plot.colour))), 1.0));
        // The cast cannot overflow: a plot keeps at most a million points and so has fewer
        // segments than that.
        painter.drawLines(segments_.data(), static_cast<int>(segments_.size()));
    }
}

void LineGraph::PaintGraticule(QPainter& painter, QPointF mouse, QRectF plotArea) const
{
    GraphPainter(painter, size()).PaintGraticule(mouse, plotArea, GetDisplayedXRange(), GetDisplayedYRange());
}

// Starts from empty bounds so that the range can shrink, and merges each plot's own window bounds
// instead of scanning its points. With all plots hidden the bounds stay empty.
void LineGraph::RecalculateAxisBounds()
{
    bounds_ = GraphBounds{};
    for (const Plot& plot : plots_)
    {
        if (!plot.hidden)
        {
            bounds_.Widen(plot.bounds.Current());
        }
    }
    update();
}

// The template can be defined here because only this file's slots use it. Both arguments must have
// the same type, or T cannot be deduced.
template <typename T> void LineGraph::StoreAndRepaint(T& member, T value)
{
    member = value;
    update();
}
