/*
 * Lays out and paints the frame of a graph with a caller's QPainter. PaintAxes comes first: it
 * sizes the margins from the measured texts and returns the origin, from which PlotArea and
 * ClipToPlotArea derive the area that PaintGraticule later needs. Clipping belongs after the axes,
 * since labels and titles lie outside the plot area. The painter's state is shared, so a pen or
 * clip set here stays in force for the caller unless restored.
 */
#include "ui/GraphPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace
{
// Measuring and drawing share this alignment, so a text fits the rectangle sized for it.
constexpr Qt::Alignment TEXT_ALIGNMENT = Qt::AlignLeft | Qt::AlignTop;

QString RangeLabel(double value)
{
    // Two fixed decimals: 12.5 reads "12.50" and 0.004 reads "0.00".
    return QString("%1").arg(value, 0, 'f', 2);
}
} // namespace

void GraphPainter::SetWhiteBackground(QWidget& graph)
{
    QPalette whiteBackground = graph.palette();
    whiteBackground.setBrush(QPalette::Window, QBrush(Qt::white));
    graph.setPalette(whiteBackground);
    graph.setAutoFillBackground(true);
}

void GraphPainter::SetGraticuleCursor(QWidget& graph, bool hidden)
{
    // Without tracking, Qt reports mouse moves only while a button is held, and the crosshair
    // could not follow a hovering mouse.
    graph.setMouseTracking(!hidden);
    graph.setCursor(hidden ? Qt::ArrowCursor : Qt::CrossCursor);
}

QPointF GraphPainter::MousePixel(const QMouseEvent& event)
{
    return QPointF(std::round(event.position().x()), std::round(event.position().y()));
}

QSizeF GraphPainter::MeasureText(const QString& text) const
{
    return painter_.boundingRect(QRectF(0.0, 0.0, 50.0, 50.0), TEXT_ALIGNMENT, text).size();
}

void GraphPainter::DrawText(QPointF topLeft, QSizeF size, const QString& text) const
{
    painter_.drawText(QRectF(topLeft, size), TEXT_ALIGNMENT, text);
}

QPointF GraphPainter::PaintAxes(Zoan::Range<double> xRange, Zoan::Range<double> yRange, const QString& xAxisTitle,
                                const QString& yAxisTitle) const
{
    const QString yLow = RangeLabel(yRange.First);
    const QString yHigh = RangeLabel(yRange.Last);
    const QString xLow = RangeLabel(xRange.First);
    const QString xHigh = RangeLabel(xRange.Last);
    const QSizeF yLowSize = MeasureText(yLow);
    const QSizeF yHighSize = MeasureText(yHigh);
    const QSizeF xLowSize = MeasureText(xLow);
    const QSizeF xHighSize = MeasureText(xHigh);
    const QSizeF xTitleSize = MeasureText(xAxisTitle);
    const QSizeF yTitleSize = MeasureText(yAxisTitle);
    const double width = size_.width();
    const double height = size_.height();

    // The y title is rotated, so its height counts towards the left margin. With y labels 30 and
    // 24 wide and titles 15 high on a widget 300 high, the origin is (45, 270); the wider label
    // then spans x 14 to 44, just left of the axis.
    const QPointF origin(std::max(yLowSize.width(), yHighSize.width()) + yTitleSize.height(),
                         height - 2.0 * xTitleSize.height());
    DrawText(QPointF(origin.x() - 1.0 - yHighSize.width(), 0.0), yHighSize, yHigh);
    DrawText(QPointF(origin.x() - 1.0 - yLowSize.width(), origin.y() - yLowSize.height()), yLowSize, yLow);
    DrawText(origin, xLowSize, xLow);
    DrawText(QPointF(width - 1.0 - xHighSize.width(), origin.y()), xHighSize, xHigh);

    painter_.setPen(Qt::black);
    painter_.drawLine(origin, QPointF(origin.x(), 0.0));
    painter_.drawLine(origin, QPointF(width, origin.y()));

    DrawText(QPointF(origin.x() + (width - origin.x() - xTitleSize.width()) / 2.0, height - 2.0 * xTitleSize.height()),
             xTitleSize, xAxisTitle);
    // Rotated a quarter turn back about its own centre, so it reads upwards beside the y axis.
    painter_.translate(yTitleSize.height() / 2.0, origin.y() / 2.0);
    painter_.rotate(270.0);
    DrawText(QPointF(-yTitleSize.width() / 2.0, -yTitleSize.height() / 2.0), yTitleSize, yAxisTitle);
    // Drops the whole transform, including one the caller had set before.
    painter_.resetTransform();
    return origin;
}

QRectF GraphPainter::PlotArea(QPointF origin) const
{
    return QRectF(origin.x(), 0.0, size_.width() - origin.x(), origin.y());
}

void GraphPainter::ClipToPlotArea(const QRegion& region, QPointF origin) const
{
    // A QRect built from two corners includes both, so an origin of (45, 270) keeps column 45 and
    // row 270, where the axes run.
    const QRect area(QPoint(static_cast<int>(origin.x()), 0), QPoint(size_.width(), static_cast<int>(origin.y())));
    painter_.setClipRegion(region.intersected(area));
}

void GraphPainter::PaintGraticule(QPointF mouse, const QRectF& plotArea, Zoan::Range<double> xRange,
                                  Zoan::Range<double> yRange) const
{
    // An area of no width or height contains nothing, so the converters below never divide by zero.
    if (!plotArea.contains(mouse))
    {
        return;
    }
    // Exclusion with a white pen inverts what is beneath, so the lines show on any graph colour.
    // The restore ends that mode and the clip before the readout is drawn.
    painter_.save();
    painter_.setClipRect(plotArea);
    painter_.setCompositionMode(QPainter::CompositionMode_Exclusion);
    painter_.setPen(Qt::white);
    painter_.drawLine(QPointF(0.0, mouse.y()), QPointF(size_.width(), mouse.y()));
    painter_.drawLine(QPointF(mouse.x(), 0.0), QPointF(mouse.x(), size_.height()));
    painter_.restore();

    const Zoan::RangeConverter toX({plotArea.left(), plotArea.left() + plotArea.width()}, xRange);
    // Pixel y grows downwards, so the bottom edge is paired with the low end of the range.
    const Zoan::RangeConverter toY({plotArea.bottom(), plotArea.top()}, yRange);
    const QString text =
        QString("(%1, %2)").arg(toX.Convert(mouse.x()), 0, 'g', -1).arg(toY.Convert(mouse.y()), 0, 'g', -1);
    const QSizeF textSize = MeasureText(text);
    const QSizeF boxSize(textSize.width() + 1.0, textSize.height());
    // The box flips sides at the widget's middle to stay in view. On a 400 by 300 widget with a 61
    // by 15 box, a mouse at (300, 100) puts its top left at (239, 100), and one at (100, 250) at
    // (100, 235).
    const double left = mouse.x() > size_.width() / 2 ? mouse.x() - boxSize.width() : mouse.x();
    const double top = mouse.y() < size_.height() / 2 ? mouse.y() : mouse.y() - boxSize.height();
    const QRectF box(QPointF(left, top), boxSize);
    painter_.setPen(Qt::black);
    // The fill stops one pixel short on each side, so it does not cover the crosshair lines along
    // the box's edges.
    painter_.fillRect(box.adjusted(1.0, 1.0, -1.0, -1.0), Qt::white);
    painter_.drawText(box, Qt::AlignLeft, text);
}
