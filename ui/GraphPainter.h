#pragma once

#include "foundation/RangeConverter.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cmath>
#include <limits>

class QMouseEvent;
class QPainter;
class QRegion;
class QString;
class QWidget;

// What the line and scatter graphs share: their widget settings and, on a painter open on a widget of the given
// size, the range labels, axes and titles around a plot area in the widget's top right, the clip to that area
// and the inverting crosshair with its readout. Texts use the widget's own font.
class GraphPainter
{
public:
    // Draws on painter over a widget of widgetSize.
    GraphPainter(QPainter& painter, QSize widgetSize) : painter_(painter), size_(widgetSize) {}

    // Gives a graph widget its white background, filled before every paint.
    static void SetWhiteBackground(QWidget& graph);
    // Tracks the mouse and shows the cross cursor while the crosshair shows; the arrow and no tracking otherwise.
    static void SetGraticuleCursor(QWidget& graph, bool hidden);
    // The event's position rounded to whole pixels, halves away from zero.
    static QPointF MousePixel(const QMouseEvent& event);

    // The size of text laid out in (0, 0, 50, 50) aligned left and top; it may exceed that square.
    QSizeF MeasureText(const QString& text) const;
    // Draws text aligned left and top in the rectangle of its measured size at topLeft, in the current pen.
    void DrawText(QPointF topLeft, QSizeF size, const QString& text) const;

    // Draws the four range labels, both axes and both titles; returns the origin, the bottom-left corner of the
    // plot area. The bottom margin is two title rows: the x labels with the x title, then a free row.
    QPointF PaintAxes(Zoan::Range<double> xRange, Zoan::Range<double> yRange, const QString& xAxisTitle,
                      const QString& yAxisTitle) const;
    // The plot area of origin: from the origin's x to the right edge, from the top down to the origin's y.
    QRectF PlotArea(QPointF origin) const;
    // Replaces the clip by region within the whole pixels of the plot area, its edges and the axes included.
    void ClipToPlotArea(const QRegion& region, QPointF origin) const;
    // Unless mouse lies outside plotArea: inverts a horizontal and a vertical line through it, and shows the
    // values under it in a box towards the widget's centre.
    void PaintGraticule(QPointF mouse, const QRectF& plotArea, Zoan::Range<double> xRange,
                        Zoan::Range<double> yRange) const;

private:
    QPainter& painter_;
    QSize size_;
};

// Maps values to pixels of a plot area: the x range onto its width from the origin rightwards, the y range onto
// its height from the origin upwards. An axis whose range has no width maps every value to the area's middle.
class PlotMapping
{
public:
    // The mapping of the two displayed ranges onto the area right of and above origin.
    PlotMapping(QPointF origin, QSizeF area, Zoan::Range<double> xRange, Zoan::Range<double> yRange)
        : origin_(origin), area_(area), xRange_(xRange), yRange_(yRange)
    {
    }

    // The pixel of (x, y); not finite when either value is not, or when the mapping overflows.
    QPointF Map(double x, double y) const
    {
        return {origin_.x() + Fraction(x, xRange_) * area_.width(),
                origin_.y() - Fraction(y, yRange_) * area_.height()};
    }

    // The plot area's bottom-left corner.
    QPointF Origin() const { return origin_; }

private:
    static double Fraction(double value, Zoan::Range<double> range)
    {
        const double width = range.Last - range.First;
        if (width != 0.0)
        {
            return (value - range.First) / width;
        }
        // Every finite value is the one value shown; a non-finite one still maps nowhere.
        return std::isfinite(value) ? 0.5 : std::numeric_limits<double>::quiet_NaN();
    }

    QPointF origin_;
    QSizeF area_;
    Zoan::Range<double> xRange_;
    Zoan::Range<double> yRange_;
};
