/*
 * Checks the scatter graph's axis ranges through its getters and its drawing through the pixels of
 * a grabbed picture. The drawing tests set points, recalculate the bounds and show the graph at a
 * fixed size, in that order, because new points alone leave the ranges as they were. PixelOf then
 * repeats the graph's own layout to find where a data value should land, and PixelAt reads the
 * colour painted there.
 */
#include "ui/ScatterGraph.h"
#include "ui/GraphPainter.h"
#include "ui/support/WidgetTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
constexpr unsigned RED = 0xFF0000;
constexpr unsigned BLUE = 0x0000FF;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QSize GRAPH_SIZE(400, 300);

using Points = std::vector<ScatterGraph::DataPoint>;

// Where the graph maps (x, y) with its current ranges.
QPoint PixelOf(ScatterGraph& graph, double x, double y)
{
    // The scratch image is only a surface for PaintAxes, which returns the origin the mapping
    // needs. Size, font, ranges and axis titles must match those of the graph, or the computed
    // pixel drifts away from the painted one.
    QImage scratch(graph.size(), QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setFont(graph.font());
    const GraphPainter graphPainter(painter, graph.size());
    const QPointF origin =
        graphPainter.PaintAxes(graph.GetDisplayedXRange(), graph.GetDisplayedYRange(), "Energy", "Age");
    const PlotMapping mapping(origin, graphPainter.PlotArea(origin).size(), graph.GetDisplayedXRange(),
                              graph.GetDisplayedYRange());
    return mapping.Map(x, y).toPoint();
}

QRgb PixelAt(ScatterGraph& graph, QPoint pixel)
{
    // The mask drops the alpha byte, so that the result compares equal to plain RGB constants such
    // as RED.
    return Grab(graph).pixel(pixel) & 0xFFFFFF;
}

TEST(ScatterGraph, AxesFollowThePointsOnlyWhenRecalculated)
{
    ScatterGraph graph(nullptr, "Title", "Energy", "Age");
    EXPECT_EQ(graph.GetDisplayedXRange().First, 0.0);
    EXPECT_EQ(graph.GetDisplayedYRange().Last, 0.0);
    Points points{{RED, 10.0, -1.0}, {RED, 20.0, 1.0}, {BLUE, 15.0, 0.5}};
    graph.SetPoints(std::move(points));
    EXPECT_TRUE(points.empty()) << "the caller gets the previous points back";
    EXPECT_TRUE(graph.GetAxisBounds().IsEmpty());

    graph.RecalculateAxisBounds();
    EXPECT_EQ(graph.GetDisplayedXRange().First, 10.0);
    EXPECT_EQ(graph.GetDisplayedXRange().Last, 20.0);
    EXPECT_EQ(graph.GetDisplayedYRange().First, -1.0);
    EXPECT_EQ(graph.GetDisplayedYRange().Last, 1.0);

    Points next{{RED, 0.0, 0.0}};
    graph.SetPoints(std::move(next));
    // SetPoints hands back what the graph held before: the three points of the first call, in
    // exchange for this single one.
    ASSERT_EQ(next.size(), 3u);
    // The new point at 0 lies outside 10 to 20, yet the range stays until the next recalculation.
    EXPECT_EQ(graph.GetDisplayedXRange().First, 10.0);

    graph.Reset();
    EXPECT_EQ(graph.GetDisplayedXRange().Last, 0.0);
    EXPECT_EQ(graph.GetDisplayedYRange().First, 0.0);
    Points left;
    graph.SetPoints(std::move(left));
    EXPECT_TRUE(left.empty()) << "Reset removed the points";
}

TEST(ScatterGraph, SpreadsThePointsOverThePlotAreaInTheOrderGiven)
{
    ScatterGraph graph(nullptr, "Title", "Energy", "Age");
    // Blue and red share (15, 0) with red later in the list, so drawing in any other order would
    // show blue there.
    graph.SetPoints({{RED, 10.0, -1.0}, {RED, 20.0, 1.0}, {BLUE, 15.0, 0.0}, {RED, 15.0, 0.0}, {BLUE, 12.5, 0.5}});
    graph.RecalculateAxisBounds();
    ShowAt(graph, GRAPH_SIZE);
    EXPECT_EQ(PixelAt(graph, PixelOf(graph, 15.0, 0.0)), RED) << "the later point covers the earlier";
    EXPECT_EQ(PixelAt(graph, PixelOf(graph, 12.5, 0.5)), BLUE);
    // The extremes sit on the edges of the plot area, the parts inside it drawn.
    EXPECT_EQ(PixelAt(graph, PixelOf(graph, 10.0, -1.0) + QPoint(1, -1)), RED);
    EXPECT_EQ(PixelAt(graph, PixelOf(graph, 20.0, 1.0) + QPoint(-1, 1)), RED);
}

TEST(ScatterGraph, DrawsASinglePointInTheMiddleAndNonFinitePointsNowhere)
{
    ScatterGraph graph(nullptr, "Title", "Energy", "Age");
    // A point with one non-finite coordinate is dropped whole: x = 1 beside the infinite y does
    // not widen the x range, which stays at 4 to 4.
    graph.SetPoints({{BLUE, NaN, 3.0}, {RED, 4.0, 7.0}, {BLUE, 1.0, std::numeric_limits<double>::infinity()}});
    graph.RecalculateAxisBounds();
    EXPECT_EQ(graph.GetDisplayedXRange().First, 4.0);
    EXPECT_EQ(graph.GetDisplayedYRange().Last, 7.0);
    ShowAt(graph, GRAPH_SIZE);
    const QImage painted = Grab(graph);
    const QPoint middle = PixelOf(graph, 4.0, 7.0);
    EXPECT_EQ(painted.pixel(middle) & 0xFFFFFF, RED);
    EXPECT_GT(CountPixels(painted, graph.rect(), QColor(RED)), 20);
    EXPECT_EQ(CountPixels(painted, graph.rect(), QColor(BLUE)), 0);

    // The middle of the area, measured from the axes the graph draws: its black axis lines.
    int axisX = 0;
    // Walks right along the point's row to the first black pixel, the vertical axis. The row must
    // cross that axis, since nothing else ends the loop.
    while (painted.pixel(axisX, middle.y()) != qRgb(0, 0, 0))
    {
        ++axisX;
    }
    // With the axis at 50 in a 400 wide graph, for example, the middle would be (50 + 400) / 2 =
    // 225; one pixel is allowed for rounding.
    EXPECT_NEAR(middle.x(), (axisX + graph.width()) / 2, 1);
}

TEST(ScatterGraph, ShowsTheGraticuleReadoutTowardsTheCentre)
{
    ScatterGraph graph(nullptr, "Title", "Energy", "Age");
    graph.SetPoints({{RED, 0.0, 0.0}, {RED, 100.0, 10.0}});
    graph.RecalculateAxisBounds();
    ShowAt(graph, GRAPH_SIZE);
    EXPECT_FALSE(graph.hasMouseTracking());
    graph.SetGraticuleHidden(false);
    EXPECT_EQ(graph.cursor().shape(), Qt::CrossCursor);
    // (330, 220) is right of and below the centre (200, 150), so the readout belongs above and to
    // the left of the mouse, where it has the most room.
    QTest::mouseMove(&graph, QPoint(330, 220));
    SettleEvents();
    const QImage painted = Grab(graph);
    EXPECT_EQ(painted.pixel(330, 100) & 0xFFFFFF, 0u) << "the vertical line inverts the white background";
    EXPECT_GT(CountPixels(painted, QRect(300, 205, 28, 12), QColor(Qt::black)), 0) << "the readout above left";
    EXPECT_EQ(CountPixels(painted, QRect(332, 222, 28, 12), QColor(Qt::black)), 0);
    graph.SetGraticuleHidden(true);
    EXPECT_EQ(graph.cursor().shape(), Qt::ArrowCursor);
}
} // namespace
