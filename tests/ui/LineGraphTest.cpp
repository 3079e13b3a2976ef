/*
 * Checks the line graph against simpler models of the same behaviour and against hand-worked
 * values. Its axis bounds are compared with a reference that rescans the stored points, through
 * long random runs of operations; its painted lines are compared pixel by pixel with a reference
 * that draws one segment at a time. Further tests cover the point cap, axis overrides, hidden
 * plots and the crosshair with its readout. The painting tests show the graph at a fixed size,
 * grab it, and compute the axes' origin again to know where the plot area lies.
 */
#include "ui/LineGraph.h"
#include "ui/GraphPainter.h"
#include "ui/support/WidgetTestSupport.h"

#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
// Besides being a bad coordinate, NaN stands for "no override" in the case tables below.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// Plain RGB values without alpha, so a grabbed pixel is masked with 0xFFFFFF before it is compared
// with them.
constexpr unsigned RED = 0xFF0000;
constexpr unsigned BLUE = 0x0000FF;
// The mouse positions in the crosshair tests are chosen for this size, whose centre is at 200,
// 150.
const QSize GRAPH_SIZE(400, 300);

using Points = std::vector<std::pair<double, double>>;

// The bounds as first designed: widened point by point while buffers fill, rescanned from every stored point of
// every visible plot whenever a visible plot is full after a point or a plot is hidden or shown.
class RescanningGraph
{
public:
    explicit RescanningGraph(std::size_t capacity) : capacity_(capacity) {}

    void AddPlot() { plots_.push_back({false, Zoan::CircularBuffer<std::pair<double, double>>(capacity_)}); }

    void AddPoint(std::size_t index, double x, double y)
    {
        if (index >= plots_.size())
        {
            return;
        }
        Plot& plot = plots_[index];
        // The point is stored before the hidden flag is looked at, so a hidden plot goes on
        // collecting and shows its newest points when it is shown again.
        plot.points.PushBack({x, y});
        if (!plot.hidden)
        {
            Widen(x, y);
            // A push into a full buffer drops the oldest point, which may have been the one that
            // set a bound. Widening cannot shrink a range, so the bounds are computed afresh.
            if (plot.points.Size() == plot.points.Capacity())
            {
                Rescan();
            }
        }
    }

    void SetHidden(std::size_t index, bool hidden)
    {
        // at throws for an index past the end, unlike AddPoint, which ignores it.
        plots_.at(index).hidden = hidden;
        Rescan();
    }

    void Resize(std::size_t capacity)
    {
        // Kept for plots added later. The bounds are deliberately left as they are, even if points
        // were dropped; they catch up at the next rescan.
        capacity_ = capacity;
        for (Plot& plot : plots_)
        {
            plot.points.Resize(capacity);
        }
    }

    void Reset()
    {
        // Reset empties the buffers but keeps the plots and their hidden flags.
        bounds_ = {EMPTY_MIN, EMPTY_MAX, EMPTY_MIN, EMPTY_MAX};
        for (Plot& plot : plots_)
        {
            plot.points.Clear();
        }
    }

    std::size_t PlotCount() const { return plots_.size(); }
    // The order is x minimum, x maximum, y minimum, y maximum, the same as in BoundsOf.
    std::array<double, 4> Bounds() const { return bounds_; }

private:
    // An empty range has its minimum above its maximum, which WidenAxis takes as the sign that no
    // value has been seen.
    static constexpr double EMPTY_MIN = std::numeric_limits<double>::max();
    static constexpr double EMPTY_MAX = -std::numeric_limits<double>::max();

    struct Plot
    {
        bool hidden;
        Zoan::CircularBuffer<std::pair<double, double>> points;
    };

    static void WidenAxis(double& min, double& max, double value)
    {
        if (min <= max)
        {
            // The comparisons are strict, so of two equal values the one met first stays. This
            // shows with 0 and -0, which compare equal but differ in the bits the test checks.
            min = value < min ? value : min;
            max = value > max ? value : max;
        }
        else
        {
            // The first value becomes both ends, as widening from the empty marks would leave one
            // of them wrong.
            min = value;
            max = value;
        }
    }

    void Widen(double x, double y)
    {
        // A point counts as a whole or not at all: with x = 2 and y infinite, x does not widen its
        // axis either.
        if (std::isfinite(x) && std::isfinite(y))
        {
            WidenAxis(bounds_[0], bounds_[1], x);
            WidenAxis(bounds_[2], bounds_[3], y);
        }
    }

    void Rescan()
    {
        bounds_ = {EMPTY_MIN, EMPTY_MAX, EMPTY_MIN, EMPTY_MAX};
        // Plots are visited in the order they were added. The order matters for ties, since the
        // first of two equal zeros decides the sign.
        for (const Plot& plot : plots_)
        {
            if (!plot.hidden)
            {
                plot.points.ForEach([this](const std::pair<double, double>& point)
                                    { Widen(point.first, point.second); });
            }
        }
    }

    std::size_t capacity_;
    std::vector<Plot> plots_;
    std::array<double, 4> bounds_{EMPTY_MIN, EMPTY_MAX, EMPTY_MIN, EMPTY_MAX};
};

// The bit patterns, so that -0 and 0 differ.
std::array<std::uint64_t, 4> Bits(const std::array<double, 4>& values)
{
    return {std::bit_cast<std::uint64_t>(values[0]), std::bit_cast<std::uint64_t>(values[1]),
            std::bit_cast<std::uint64_t>(values[2]), std::bit_cast<std::uint64_t>(values[3])};
}

std::array<double, 4> BoundsOf(const LineGraph& graph)
{
    const GraphBounds bounds = graph.GetAxisBounds();
    // Puts the fields in the order of RescanningGraph::Bounds, so that the two arrays can be
    // compared element by element.
    return {bounds.xMin, bounds.xMax, bounds.yMin, bounds.yMax};
}

Points StoredPoints(const LineGraph& graph, std::size_t plotIndex)
{
    Points points;
    graph.ForEachPlot(
        [&points, plotIndex](const LineGraph::Plot& plot, std::size_t index)
        {
            // An index without a plot matches nothing and gives an empty list.
            if (index == plotIndex)
            {
                plot.points.ForEach([&points](const std::pair<double, double>& point) { points.push_back(point); });
            }
        });
    return points;
}

TEST(LineGraphBounds, MatchRescanningEveryStoredPointThroughAnySequenceOfOperations)
{
    // Few distinct values, signed zeros and non-finite ones among them, so ties and breaks are common.
    const std::vector<double> pool{0.0, -0.0, 1.0, -1.0, 2.5, 2.5, 7.0, NaN, INF, -INF};
    for (std::uint32_t seed = 1; seed <= 6; ++seed)
    {
        std::mt19937 random(seed);
        // The generator's sequence is fixed by the standard, while the library's distributions may
        // differ between implementations. Taking the remainder keeps each seed's run the same
        // everywhere.
        auto draw = [&random](int below) { return static_cast<int>(random() % static_cast<std::uint32_t>(below)); };
        auto value = [&]()
        { return draw(4) == 0 ? std::ldexp(static_cast<double>(draw(2001) - 1000), -4) : pool[draw(10)]; };
        // Capacities run from 0 to 5, small enough for buffers to fill and roll over often.
        const std::size_t capacity = static_cast<std::size_t>(draw(6));
        LineGraph graph(nullptr, "x", "y", capacity);
        RescanningGraph reference(capacity);
        for (int step = 0; step < 5000; ++step)
        {
            const int operation = draw(100);
            // Of 100 draws, 80 add a point, 12 hide or show a plot, 6 change the capacity and 2
            // reset. With no plot yet, each draw lands here, because the other branches need a
            // valid index or something to work on.
            if (operation < 80 || reference.PlotCount() == 0)
            {
                if (reference.PlotCount() < 3 && draw(10) == 0)
                {
                    graph.AddPlot(RED, "plot");
                    reference.AddPlot();
                }
                // One index past the end now and then, which both ignore.
                const std::size_t index = static_cast<std::size_t>(draw(static_cast<int>(reference.PlotCount()) + 1));
                // Drawn in two statements because the order in which function arguments are
                // evaluated is unspecified, and the sequence of random numbers must not depend on
                // it.
                const double x = value();
                const double y = value();
                graph.AddPoint(index, x, y);
                reference.AddPoint(index, x, y);
            }
            else if (operation < 92)
            {
                // This index is always within range, since hiding a plot that does not exist
                // throws.
                const std::size_t index = static_cast<std::size_t>(draw(static_cast<int>(reference.PlotCount())));
                const bool hidden = draw(2) == 0;
                graph.SetPlotHidden(index, hidden);
                reference.SetHidden(index, hidden);
            }
            else if (operation < 98)
            {
                const std::size_t count = static_cast<std::size_t>(draw(7));
                graph.SetPlotDataPointCount(count);
                reference.Resize(count);
            }
            else
            {
                graph.Reset();
                reference.Reset();
            }
            // Compared after each step, so a failure names the first step at which the two part.
            ASSERT_EQ(Bits(BoundsOf(graph)), Bits(reference.Bounds())) << "seed " << seed << ", step " << step;
            graph.ForEachPlot(
                [](const LineGraph::Plot& plot, std::size_t)
                {
                    ASSERT_TRUE(plot.bounds.IsValid());
                    // The plot's own bounds structure must hold as many entries as there are
                    // stored points, which catches a slip before it shows in the axis bounds.
                    ASSERT_EQ(plot.bounds.Size(), plot.points.Size());
                });
        }
    }
}

TEST(LineGraphBounds, FollowTheWindowOnceFullAndLagAResizeUntilTheNextPointToAFullPlot)
{
    LineGraph graph(nullptr, "x", "y", 3);
    graph.AddPlot(RED, "plot");
    graph.AddPoint(0, 1.0, 9.0);
    graph.AddPoint(0, 2.0, 1.0);
    graph.AddPoint(0, 3.0, 2.0);
    // The fourth point pushes out (1, 9), so the x minimum rises from 1 to 2 and the y maximum
    // falls from 9 to 3.
    graph.AddPoint(0, 4.0, 3.0);
    EXPECT_EQ(StoredPoints(graph, 0), (Points{{2.0, 1.0}, {3.0, 2.0}, {4.0, 3.0}}));
    EXPECT_EQ(graph.GetAxisBounds().xMin, 2.0);
    EXPECT_EQ(graph.GetAxisBounds().yMax, 3.0);

    graph.SetPlotDataPointCount(2);
    EXPECT_EQ(StoredPoints(graph, 0), (Points{{3.0, 2.0}, {4.0, 3.0}}));
    // The point at x = 2 is gone, yet the bound still shows it: a resize alone does not recompute.
    EXPECT_EQ(graph.GetAxisBounds().xMin, 2.0);
    // The buffer of two is full, so this push drops x = 3 and recomputes, giving a minimum of 4.
    graph.AddPoint(0, 5.0, 4.0);
    EXPECT_EQ(graph.GetAxisBounds().xMin, 4.0);

    graph.SetPlotDataPointCount(4);
    // Growing to four loses nothing, so the third point fits beside the two already there.
    graph.AddPoint(0, 6.0, 0.0);
    EXPECT_EQ(StoredPoints(graph, 0), (Points{{4.0, 3.0}, {5.0, 4.0}, {6.0, 0.0}}));
}

TEST(LineGraphBounds, IgnoreNonFinitePointsThoughTheyAreStored)
{
    LineGraph graph(nullptr, "x", "y", 10);
    graph.AddPlot(RED, "plot");
    graph.AddPoint(0, NaN, 1.0);
    // Though the y value was finite, the NaN in x keeps the whole point out of the bounds.
    EXPECT_TRUE(graph.GetAxisBounds().IsEmpty());
    graph.AddPoint(0, 1.0, 5.0);
    graph.AddPoint(0, 2.0, INF);
    graph.AddPoint(0, 3.0, 6.0);
    EXPECT_EQ(StoredPoints(graph, 0).size(), 4u);
    EXPECT_EQ(graph.GetAxisBounds().xMin, 1.0);
    EXPECT_EQ(graph.GetAxisBounds().xMax, 3.0);
    // The infinite y at x = 2 is skipped, so the top comes from the last point.
    EXPECT_EQ(graph.GetAxisBounds().yMax, 6.0);
}

TEST(LineGraph, IgnoresPointsPastTheLastPlotAndRefusesToHideOne)
{
    LineGraph graph(nullptr, "x", "y", 10);
    graph.AddPlot(RED, "plot");
    graph.AddPoint(0, 1.0, 1.0);
    graph.AddPoint(1, 5.0, 5.0);
    EXPECT_EQ(graph.GetAxisBounds().xMax, 1.0);
    EXPECT_THROW(graph.SetPlotHidden(1, true), std::out_of_range);
    // The failed call must leave the graph as it was.
    EXPECT_EQ(graph.GetAxisBounds().xMax, 1.0);
    EXPECT_EQ(StoredPoints(graph, 0), (Points{{1.0, 1.0}}));
}

TEST(LineGraph, CapsTheNumberOfPointsKept)
{
    LineGraph graph(nullptr, "x", "y", std::size_t{1} << 40);
    EXPECT_EQ(graph.GetDataPointCount(), LineGraph::MAX_DATA_POINT_COUNT);
    graph.AddPlot(RED, "plot");
    // The largest 32-bit signed integer; the cap has to hold for later changes as well as in the
    // constructor.
    graph.SetPlotDataPointCount(2147483647);
    EXPECT_EQ(graph.GetDataPointCount(), LineGraph::MAX_DATA_POINT_COUNT);
    graph.ForEachPlot([](const LineGraph::Plot& plot, std::size_t)
                      { EXPECT_EQ(plot.points.Capacity(), LineGraph::MAX_DATA_POINT_COUNT); });
}

struct DisplayedRangeCase
{
    const char* name;
    Points points;
    // Overrides of x min and x max, NaN for none.
    double minOverride;
    double maxOverride;
    // The range expected once the two ends have been put in ascending order.
    double low;
    double high;
};

TEST(LineGraph, DisplaysTheOverridesInForceElseTheBoundsElseZero)
{
    // Each end is its override if enabled, else the bound, else zero, and the ends are then
    // ordered. A minimum of 9 with an upper bound of 6 is therefore shown as 6 to 9, and overrides
    // of 50 and 10 as 10 to 50.
    const std::vector<DisplayedRangeCase> cases{
        {"no points", {}, NaN, NaN, 0.0, 0.0},
        {"no points, max override", {}, NaN, 8.0, 0.0, 8.0},
        {"bounds", {{2.0, 0.0}, {6.0, 1.0}}, NaN, NaN, 2.0, 6.0},
        {"min override within", {{2.0, 0.0}, {6.0, 1.0}}, 3.0, NaN, 3.0, 6.0},
        {"min override above the max bound", {{2.0, 0.0}, {6.0, 1.0}}, 9.0, NaN, 6.0, 9.0},
        {"overrides the wrong way round", {{2.0, 0.0}, {6.0, 1.0}}, 50.0, 10.0, 10.0, 50.0},
    };
    for (const DisplayedRangeCase& test : cases)
    {
        LineGraph graph(nullptr, "x", "y", 10);
        graph.AddPlot(RED, "plot");
        for (const auto& [x, y] : test.points)
        {
            graph.AddPoint(0, x, y);
        }
        // For a NaN the override is switched off but still given the value, so these cases also
        // check that a disabled override has no effect.
        graph.EnableXAxisMinOverride(!std::isnan(test.minOverride));
        graph.SetXAxisMinOverride(test.minOverride);
        graph.EnableXAxisMaxOverride(!std::isnan(test.maxOverride));
        graph.SetXAxisMaxOverride(test.maxOverride);
        EXPECT_EQ(graph.GetDisplayedXRange().First, test.low) << test.name;
        EXPECT_EQ(graph.GetDisplayedXRange().Last, test.high) << test.name;
    }
}

TEST(LineGraph, HidingThePlotThatReachedTheTopShrinksTheYRangeAndShowingItWidensIt)
{
    // With room for 100 points no buffer fills, so the range can shrink here just through hiding.
    LineGraph graph(nullptr, "x", "y", 100);
    graph.AddPlot(RED, "low");
    graph.AddPlot(BLUE, "high");
    graph.AddPoint(0, 0.0, 1.0);
    graph.AddPoint(0, 1.0, 2.0);
    graph.AddPoint(1, 0.0, 10.0);
    graph.SetPlotHidden(1, true);
    EXPECT_EQ(graph.GetDisplayedYRange().Last, 2.0);
    graph.SetPlotHidden(1, false);
    EXPECT_EQ(graph.GetDisplayedYRange().Last, 10.0);
}

// The origin the graph's axes give for its current ranges and titles.
QPointF OriginOf(LineGraph& graph, const QString& xAxisTitle, const QString& yAxisTitle)
{
    // The axes are painted on a throwaway image for the sake of the returned origin. Size, font
    // and titles have to match the real graph's, or the origin would not be the one it painted
    // with.
    QImage scratch(graph.size(), QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setFont(graph.font());
    return GraphPainter(painter, graph.size())
        .PaintAxes(graph.GetDisplayedXRange(), graph.GetDisplayedYRange(), xAxisTitle, yAxisTitle);
}

// The graph's lines drawn one segment at a time, each point mapped by the plain formula, on a transparent image.
QImage PaintLinesPairByPair(LineGraph& graph, QPointF origin)
{
    QImage image(graph.size(), QImage::Format_ARGB32);
    // The transparent background lets the caller tell by alpha which pixels a line has touched.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Limits drawing to the area right of the y axis and above the x axis, where the graph may
    // draw its lines.
    painter.setClipRect(
        QRect(QPoint(static_cast<int>(origin.x()), 0), QPoint(graph.width(), static_cast<int>(origin.y()))));
    const double width = graph.width() - origin.x();
    const double height = origin.y();
    const Zoan::Range<double> xRange = graph.GetDisplayedXRange();
    const Zoan::Range<double> yRange = graph.GetDisplayedYRange();
    auto map = [&](double x, double y)
    {
        // A range of no width would divide by zero, so it maps to the middle. Otherwise, with the
        // origin at x = 50, a width of 400 and a range of 0 to 10, the value 5 gives 5 / 10 * 350
        // + 50 = 225.
        const double px = xRange.First == xRange.Last
                              ? origin.x() + width / 2.0
                              : (x - xRange.First) / (xRange.Last - xRange.First) * width + origin.x();
        // Pixel rows count downwards, so larger values are subtracted from the origin's row.
        const double py = yRange.First == yRange.Last
                              ? origin.y() - height / 2.0
                              : origin.y() - (y - yRange.First) / (yRange.Last - yRange.First) * height;
        return QPointF(px, py);
    };
    graph.ForEachPlot(
        [&](const LineGraph::Plot& plot, std::size_t)
        {
            if (plot.hidden)
            {
                return;
            }
            painter.setPen(QPen(QBrush(QColor(QRgb(plot.colour))), 1.0));
            // The origin doubles as the mark for "no previous point". A point that maps exactly
            // onto it thus ends its line, and the next point starts a new one.
            QPointF previous = origin;
            plot.points.ForEach(
                [&](const std::pair<double, double>& point)
                {
                    const QPointF pixel = map(point.first, point.second);
                    // The pixel is tested as well as the point, since the mapping itself can yield
                    // a value that is not finite.
                    if (!std::isfinite(point.first) || !std::isfinite(point.second) || !std::isfinite(pixel.x()) ||
                        !std::isfinite(pixel.y()))
                    {
                        previous = origin;
                        return;
                    }
                    if (previous != origin)
                    {
                        painter.drawLine(previous, pixel);
                    }
                    previous = pixel;
                });
        });
    return image;
}

struct LineCase
{
    const char* name;
    // The first plot is drawn in RED and any further one in BLUE.
    std::vector<Points> plots;
    // An override of the y maximum, NaN for none.
    double yMaxOverride = NaN;
};

TEST(LineGraphPainting, DrawsTheSamePixelsAsOneLinePerPairOfNeighbours)
{
    Points zigzag;
    for (int i = 0; i < 200; ++i)
    {
        // A sine wave with a seven-step sawtooth on top, so the slope keeps changing over 200
        // closely spaced points.
        zigzag.push_back({i * 0.37, std::sin(i * 0.3) * 40.0 + (i % 7) * 3.1});
    }
    // The first three points lie within 0.02 of an x range of 10, less than a pixel apart at this
    // size, and the two at x = 5 run straight down.
    Points steep{{0.0, 0.0}, {0.01, 100.0}, {0.02, -50.0}, {5.0, 100.0}, {5.0, -100.0}, {10.0, 3.0}};
    const std::vector<LineCase> cases{
        {"a long zigzag over a short one", {zigzag, {{1.0, 10.0}, {30.0, -20.0}, {60.0, 25.0}}}},
        {"clipped by an override within the data", {zigzag}, 10.0},
        {"steep and doubling back", {steep}},
        {"breaks at non-finite points",
         {{{0.0, 1.0}, {1.0, 3.0}, {2.0, NaN}, {3.0, 0.0}, {4.0, 2.0}, {INF, 1.0}, {5.0, 2.0}, {6.0, 0.0}}}},
        {"a point on the origin ends its line", {{{1.0, 2.0}, {0.0, 0.0}, {2.0, 1.0}, {3.0, 2.0}}}},
        {"one point", {{{1.0, 1.0}}}},
        {"all at one y", {{{0.0, 4.0}, {3.0, 4.0}, {7.0, 4.0}}}},
        {"all at one y but a break", {{{0.0, 4.0}, {3.0, 4.0}, {4.0, NaN}, {5.0, 4.0}, {7.0, 4.0}}}},
        {"all at one x", {{{2.0, 0.0}, {2.0, 3.0}, {2.0, 1.0}}}},
    };
    for (const LineCase& test : cases)
    {
        LineGraph graph(nullptr, "Time", "Value", 1000);
        for (std::size_t plot = 0; plot < test.plots.size(); ++plot)
        {
            graph.AddPlot(plot == 0 ? RED : BLUE, plot == 0 ? "first" : "second");
            for (const auto& [x, y] : test.plots[plot])
            {
                graph.AddPoint(plot, x, y);
            }
        }
        graph.EnableYAxisMaxOverride(!std::isnan(test.yMaxOverride));
        graph.SetYAxisMaxOverride(test.yMaxOverride);
        ShowAt(graph, GRAPH_SIZE);
        const QImage painted = Grab(graph);
        // Must be given the titles passed to the constructor above, since the axes are laid out
        // with them.
        const QPointF origin = OriginOf(graph, "Time", "Value");
        const QImage reference = PaintLinesPairByPair(graph, origin);
        int differing = 0;
        int drawn = 0;
        for (int y = 0; y <= static_cast<int>(origin.y()); ++y)
        {
            for (int x = static_cast<int>(origin.x()); x < graph.width(); ++x)
            {
                const QRgb expected = reference.pixel(x, y);
                const QRgb actual = painted.pixel(x, y) & 0xFFFFFF;
                const bool isLine = actual == RED || actual == BLUE;
                drawn += isLine ? 1 : 0;
                // Where the reference drew, the colour has to be the same; elsewhere the pixel may
                // be anything but a line colour, which lets the background and axes pass.
                differing += qAlpha(expected) != 0 ? (actual != (expected & 0xFFFFFF)) : isLine;
            }
        }
        EXPECT_EQ(differing, 0) << test.name;
        // Stops at the x axis, so the key along the bottom, which uses the same colours, is not
        // counted.
        const QRect leftOfPlotArea(0, 0, static_cast<int>(origin.x()), static_cast<int>(origin.y()));
        EXPECT_EQ(CountPixels(painted, leftOfPlotArea, QColor(RED)), 0) << test.name;
        // Guards against two blank images agreeing: lines must appear when the first plot has more
        // than one point, and none when it has one.
        EXPECT_EQ(drawn > 0, test.plots[0].size() > 1) << test.name;
    }
}

TEST(LineGraphPainting, MapsARangeOfNoWidthToTheMiddleOfThePlotArea)
{
    LineGraph graph(nullptr, "Time", "Value", 100);
    graph.AddPlot(RED, "flat");
    graph.AddPoint(0, 0.0, 4.0);
    graph.AddPoint(0, 10.0, 4.0);
    graph.AddPlot(BLUE, "upright");
    graph.AddPoint(1, 5.0, 0.0);
    graph.AddPoint(1, 5.0, 8.0);
    // With the flat plot hidden, the x range shrinks to 5 to 5, which has no width.
    graph.SetPlotHidden(0, true);
    ShowAt(graph, GRAPH_SIZE);
    const QPointF origin = OriginOf(graph, "Time", "Value");
    const int middleX = static_cast<int>(origin.x() + (graph.width() - origin.x()) / 2.0);
    QImage painted = Grab(graph);
    // The line spans the whole y range of 0 to 8, so it should fill each row of this one-pixel
    // column above the x axis.
    EXPECT_EQ(CountPixels(painted, QRect(middleX, 0, 1, static_cast<int>(origin.y())), QColor(BLUE)),
              static_cast<int>(origin.y()));

    graph.SetPlotHidden(0, false);
    graph.SetPlotHidden(1, true);
    SettleEvents();
    const int middleY = static_cast<int>(origin.y() / 2.0);
    painted = Grab(graph);
    // Counts from one pixel right of the y axis to the edge of the image; the rectangle reaches
    // further, but the expected number covers just the columns inside.
    EXPECT_EQ(CountPixels(painted, QRect(static_cast<int>(origin.x()) + 1, middleY, graph.width(), 1), QColor(RED)),
              graph.width() - static_cast<int>(origin.x()) - 1);
}

TEST(LineGraphPainting, LeavesAGapAtANonFinitePoint)
{
    LineGraph graph(nullptr, "Time", "Value", 100);
    graph.AddPlot(RED, "plot");
    for (const auto& [x, y] : Points{{0.0, 0.5}, {1.0, 1.0}, {2.0, NaN}, {3.0, 1.0}, {4.0, 0.0}})
    {
        graph.AddPoint(0, x, y);
    }
    ShowAt(graph, GRAPH_SIZE);
    const QPointF origin = OriginOf(graph, "Time", "Value");
    // The x range of 0 to 4 spans the plot area, so one unit is a quarter of its width.
    const double step = (graph.width() - origin.x()) / 4.0;
    const QImage painted = Grab(graph);
    // The NaN at x = 2 removes the segments on both sides of it, which leaves the space from x = 1
    // to x = 3 empty. Two pixels are trimmed from each side so that the ends of the neighbouring
    // lines do not count.
    const QRect gap(static_cast<int>(origin.x() + step) + 2, 0, static_cast<int>(2.0 * step) - 4,
                    static_cast<int>(origin.y()));
    EXPECT_EQ(CountPixels(painted, gap, QColor(RED)), 0);
    EXPECT_GT(CountPixels(painted, QRect(0, 0, gap.left(), graph.height()), QColor(RED)), 0);
    EXPECT_GT(CountPixels(painted, QRect(gap.right() + 1, 0, graph.width(), graph.height()), QColor(RED)), 0);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on, so the widget still paints as usual.
        return false;
    }
};

TEST(LineGraphGraticule, IsOffAtFirstSoMouseMovesNeitherRepaintNorChangeTheCursor)
{
    LineGraph graph(nullptr, "Time", "Value", 100);
    ShowAt(graph, GRAPH_SIZE);
    EXPECT_EQ(graph.cursor().shape(), Qt::ArrowCursor);
    PaintCounter counter;
    graph.installEventFilter(&counter);
    QTest::mouseMove(&graph, QPoint(200, 100));
    QTest::mouseMove(&graph, QPoint(220, 120));
    SettleEvents();
    EXPECT_EQ(counter.paints, 0);

    graph.SetGraticuleHidden(false);
    EXPECT_EQ(graph.cursor().shape(), Qt::CrossCursor);
    SettleEvents();
    // Showing the graticule may repaint by itself, so the count starts afresh before the mouse
    // moves.
    counter.paints = 0;
    QTest::mouseMove(&graph, QPoint(200, 100));
    SettleEvents();
    EXPECT_GT(counter.paints, 0);

    graph.SetGraticuleHidden(true);
    EXPECT_EQ(graph.cursor().shape(), Qt::ArrowCursor);
}

// Dark pixels of the readout's text in area, the crosshair's own lines left out by the caller.
int DarkPixels(const QImage& image, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
    {
        for (int x = area.left(); x <= area.right(); ++x)
        {
            // Counts pixels in the darker half of the grey scale. The loops include bottom and
            // right because QRect counts those as its last row and column.
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return count;
}

TEST(LineGraphGraticule, InvertsLinesThroughTheCursorWithTheReadoutTowardsTheCentre)
{
    LineGraph graph(nullptr, "Time", "Value", 100);
    graph.AddPlot(RED, "plot");
    graph.SetGraticuleHidden(false);
    ShowAt(graph, GRAPH_SIZE);
    const struct
    {
        QPoint mouse;
        bool readoutRight;
        bool readoutBelow;
    } cases[]{{{120, 60}, true, true}, {{320, 200}, false, false}, {{320, 60}, false, true}, {{120, 200}, true, false}};
    for (const auto& test : cases)
    {
        QTest::mouseMove(&graph, test.mouse);
        SettleEvents();
        const QImage painted = Grab(graph);
        const int x = test.mouse.x();
        const int y = test.mouse.y();
        // Inverted white is black. The probe lies 60 pixels to the side, well past the strips
        // searched for the readout's text.
        EXPECT_EQ(painted.pixel(x + 60, y) & 0xFFFFFF, 0u) << "the horizontal line inverts the white background";
        EXPECT_EQ(painted.pixel(x, y - 30) & 0xFFFFFF, 0u) << "the vertical line inverts the white background";
        // These two give just the columns and the next two just the rows; a corner is put together
        // from one of each. They start two pixels off the crosshair so that its own lines are not
        // counted as text.
        const QRect right(x + 2, 0, 30, 0);
        const QRect left(x - 32, 0, 30, 0);
        const QRect below(0, y + 2, 0, 10);
        const QRect above(0, y - 12, 0, 10);
        const QRect expected((test.readoutRight ? right : left).left(), (test.readoutBelow ? below : above).top(), 30,
                             10);
        // The diagonally opposite corner, which has to stay empty. For 120, 60 the text is sought
        // from 122, 62 and its absence checked from 88, 48.
        const QRect mirrored((test.readoutRight ? left : right).left(), (test.readoutBelow ? above : below).top(), 30,
                             10);
        EXPECT_GT(DarkPixels(painted, expected), 0) << x << ", " << y;
        EXPECT_EQ(DarkPixels(painted, mirrored), 0) << x << ", " << y;
    }
}

TEST(LineGraphGraticule, DrawsNothingOutsideThePlotArea)
{
    LineGraph graph(nullptr, "Time", "Value", 100);
    ShowAt(graph, GRAPH_SIZE);
    const QImage before = Grab(graph);
    graph.SetGraticuleHidden(false);
    // At x = 5 the cursor is left of the y axis, so the image must equal, pixel for pixel, the one
    // grabbed with the graticule hidden.
    QTest::mouseMove(&graph, QPoint(5, 100));
    SettleEvents();
    EXPECT_EQ(Grab(graph), before);
}
} // namespace
