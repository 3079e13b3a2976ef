#pragma once

#include "foundation/CircularBuffer.h"
#include "foundation/RangeConverter.h"
#include "ui/GraphBounds.h"
#include "ui/SlidingWindowBounds.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <utility>
#include <vector>

class PlotMapping;

// Series of (x, y) points drawn as lines over shared axes that follow the visible plots' points, each end of
// either axis open to a manual override, with a key of the visible plots and an optional crosshair readout.
//
// The automatic bounds widen with every point added to a visible plot and are recalculated from all visible
// plots whenever a visible plot's buffer is full after a point, or a plot is hidden or shown; resizing the
// buffers leaves them as they were until then.
class LineGraph : public QWidget
{
    Q_OBJECT

public:
    // The most points a plot keeps: each takes two doubles and its share of the bounds' queues, and larger
    // counts would exhaust memory.
    static constexpr std::size_t MAX_DATA_POINT_COUNT = 1'000'000;

    // One series. Its points and their bounds keep the same window.
    struct Plot
    {
        QString name;
        // 0xRRGGBB; the top byte is ignored, the colour is always opaque.
        unsigned colour;
        // A hidden plot is neither drawn, nor keyed, nor counted in the automatic bounds.
        bool hidden;
        Zoan::CircularBuffer<std::pair<double, double>> points;
        SlidingWindowBounds bounds;
    };

    // A graph without plots whose plots each keep dataPointCount points (at most MAX_DATA_POINT_COUNT).
    LineGraph(QWidget* parent, QString xAxisTitle, QString yAxisTitle, std::size_t dataPointCount);
    ~LineGraph() override;

    // Appends a visible plot with no points.
    void AddPlot(unsigned colour, QString name);
    // Appends (x, y) to the plot at plotIndex, replacing its oldest point when full; ignores an index past the
    // end. A point with a non-finite coordinate is kept but neither drawn nor counted in the bounds.
    void AddPoint(std::size_t plotIndex, double x, double y);
    // Hides or shows the plot at plotIndex and recalculates the bounds; raises std::out_of_range past the end.
    void SetPlotHidden(std::size_t plotIndex, bool hidden);
    // Empties the bounds and every plot's points, keeping the plots themselves.
    void Reset();
    // Calls function with each plot and its index, in order.
    template <typename Function> void ForEachPlot(Function&& function) const
    {
        for (std::size_t index = 0; index < plots_.size(); ++index)
        {
            function(std::as_const(plots_[index]), index);
        }
    }
    // Shows or hides the crosshair; while it shows, the mouse is tracked and the cursor is a cross.
    void SetGraticuleHidden(bool hidden);

    // The number of points each plot keeps.
    std::size_t GetDataPointCount() const { return dataPointCount_; }
    // The automatic bounds, possibly empty.
    GraphBounds GetAxisBounds() const { return bounds_; }
    // The x range drawn: the overrides in force, else the automatic bounds, else 0 to 0; low to high.
    Zoan::Range<double> GetDisplayedXRange() const;
    // The y range drawn, as GetDisplayedXRange.
    Zoan::Range<double> GetDisplayedYRange() const;

public slots:
    // Each switches one override on or off; the automatic bounds are untouched.
    void EnableXAxisMinOverride(bool enabled);
    void EnableXAxisMaxOverride(bool enabled);
    void EnableYAxisMinOverride(bool enabled);
    void EnableYAxisMaxOverride(bool enabled);
    // Each sets one override's value, used while it is switched on.
    void SetXAxisMinOverride(double value);
    void SetXAxisMaxOverride(double value);
    void SetYAxisMinOverride(double value);
    void SetYAxisMaxOverride(double value);
    // Makes every plot, present and future, keep count points (at most MAX_DATA_POINT_COUNT), keeping the
    // newest; the bounds catch up on the next point to a full visible plot.
    void SetPlotDataPointCount(std::size_t count);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF PaintAxes(QPainter& painter) const;
    void PaintKey(QPainter& painter) const;
    // Draws the segments of each visible plot with one call.
    void PaintPlots(QPainter& painter, const PlotMapping& mapping);
    void PaintGraticule(QPainter& painter, QPointF mouse, QRectF plotArea) const;
    void RecalculateAxisBounds();
    // Stores value in member and requests a repaint.
    template <typename T> void StoreAndRepaint(T& member, T value);

    GraphBounds bounds_;
    QString xAxisTitle_;
    QString yAxisTitle_;
    std::vector<Plot> plots_;
    std::size_t dataPointCount_;
    bool xAxisMinOverrideEnabled_ = false;
    bool xAxisMaxOverrideEnabled_ = false;
    bool yAxisMinOverrideEnabled_ = false;
    bool yAxisMaxOverrideEnabled_ = false;
    double xAxisMinOverride_ = 0.0;
    double xAxisMaxOverride_ = 0.0;
    double yAxisMinOverride_ = 0.0;
    double yAxisMaxOverride_ = 0.0;
    bool graticuleHidden_ = true;
    QPointF mousePosition_;
    // The segments of the plot being drawn, kept between paints so a warm paint allocates nothing.
    std::vector<QLineF> segments_;
};
