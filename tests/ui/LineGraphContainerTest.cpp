/*
 * Checks the page that puts a column of controls beside a line graph. Most tests build a page with
 * four plots of known points, reach the controls by their row and column in the grid, click or
 * type, and then read the ranges, point counts or painted pixels from the graph. The grid order is
 * therefore part of what is tested: axis overrides come first, then the graticule box, the point
 * count and one show box per plot. The last test follows a shared token to check the order in
 * which the page is torn down.
 */
#include "ui/LineGraph.h"
#include "ui/LineGraphContainerWidget.h"
#include "ui/support/WidgetTestSupport.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
// Both the plot's colour and the colour searched for in grabbed images, so no other plot may use
// it.
constexpr unsigned SWIMMER_COLOUR = 0x3333FF;
constexpr int OVERRIDES = 4;

// The page of a Population graph, each plot with a few points, Swimmer the highest.
struct PopulationPage
{
    PopulationPage() : graph(new LineGraph(nullptr, "Time (tick)", "Number of Entities", 20000))
    {
        graph->AddPlot(0x00F100, "Food Pellet");
        graph->AddPlot(0xFF0000, "Meat Chunk");
        graph->AddPlot(SWIMMER_COLOUR, "Swimmer");
        graph->AddPlot(0xFF44FF, "Egg");
        for (int tick = 0; tick < 5; ++tick)
        {
            for (std::size_t plot = 0; plot < 4; ++plot)
            {
                // Gives y values of 10 to 14, 11 to 15, 52 to 56 and 13 to 17 for the four plots,
                // over x from 0 to 400. The automatic y range is thus 10 to 56, and its top falls
                // to 17 once plot 2 is hidden.
                graph->AddPoint(plot, tick * 100.0, (plot == 2 ? 50.0 : 10.0) + tick + static_cast<double>(plot));
            }
        }
        // The page gets its own reference to the token while the member keeps another; the
        // teardown test drops the member's one first. The graph was made without a parent and gets
        // the page as its parent here.
        page = std::make_unique<LineGraphContainerWidget>(nullptr, std::shared_ptr<int>(token), graph);
        ShowAt(*page, QSize(900, 500));
        grid = qobject_cast<QGridLayout*>(page->findChild<QScrollArea*>()->widget()->layout());
    }

    template <typename Widget> Widget* At(int row, int column) const
    {
        // An empty cell, a cell without a widget and a widget of another type all give null, so a
        // test can also check that a control is absent.
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item == nullptr ? nullptr : qobject_cast<Widget*>(item->widget());
    }
    QCheckBox* OverrideBox(int index) const { return At<QCheckBox>(index, 0); }
    QDoubleSpinBox* OverrideValue(int index) const { return At<QDoubleSpinBox>(index, 1); }
    QCheckBox* HideGraticule() const { return At<QCheckBox>(4, 0); }
    QSpinBox* DataPoints() const { return At<QSpinBox>(5, 1); }
    // Rows 0 to 3 hold the overrides, 4 the graticule box and 5 the point count, so plot 2 has its
    // box in row 8.
    QCheckBox* ShowBox(int plot) const { return At<QCheckBox>(6 + plot, 0); }

    std::shared_ptr<int> token = std::make_shared<int>(7);
    LineGraph* graph;
    std::unique_ptr<LineGraphContainerWidget> page;
    QGridLayout* grid;
};

// Checks or unchecks a box as the user does.
void Click(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton);
    SettleEvents();
}

TEST(LineGraphContainer, StartsWithOverridesOffTheGraticuleHiddenAndEveryPlotShown)
{
    PopulationPage page;
    // This order gives the indices used by the later tests: 0 and 1 are the ends of the x axis, 2
    // and 3 those of the y axis.
    const std::array<const char*, OVERRIDES> texts{"x-axis Min", "x-axis Max", "y-axis Min", "y-axis Max"};
    for (int index = 0; index < OVERRIDES; ++index)
    {
        ASSERT_NE(page.OverrideBox(index), nullptr);
        EXPECT_EQ(page.OverrideBox(index)->text(), texts[index]);
        EXPECT_FALSE(page.OverrideBox(index)->isChecked());
        ASSERT_NE(page.OverrideValue(index), nullptr);
        EXPECT_FALSE(page.OverrideValue(index)->isEnabled());
    }
    EXPECT_EQ(page.HideGraticule()->text(), "Hide Graticule");
    EXPECT_TRUE(page.HideGraticule()->isChecked());
    EXPECT_EQ(page.At<QLabel>(5, 0)->text(), "# Data Points");
    EXPECT_EQ(page.DataPoints()->value(), 20000);
    const std::array<const char*, 4> shows{"Show Food Pellet", "Show Meat Chunk", "Show Swimmer", "Show Egg"};
    for (int plot = 0; plot < 4; ++plot)
    {
        ASSERT_NE(page.ShowBox(plot), nullptr);
        EXPECT_EQ(page.ShowBox(plot)->text(), shows[plot]);
        EXPECT_TRUE(page.ShowBox(plot)->isChecked());
    }
    // There is no fifth plot, so the row after the last show box must be empty.
    EXPECT_EQ(page.ShowBox(4), nullptr);
    EXPECT_EQ(page.graph->parentWidget(), page.page.get());
}

TEST(LineGraphContainer, ControlsAreNeverCutOffByTheirScrollBar)
{
    // A page too low for its controls shows the vertical bar; without a horizontal one, controls wider than what
    // the bar leaves would be cut off at the edge.
    PopulationPage page;
    page.page->resize(900, 120);
    SettleEvents();
    auto const& controls = *page.page->findChild<QScrollArea*>();
    // Without the vertical bar the width check below would prove nothing, so its presence is
    // required first.
    ASSERT_TRUE(controls.verticalScrollBar()->isVisible());
    EXPECT_LE(controls.widget()->minimumSizeHint().width(), controls.viewport()->width());
}

TEST(LineGraphContainer, UncheckingAShowBoxHidesThePlotItsKeyAndItsShareOfTheRange)
{
    PopulationPage page;
    EXPECT_GT(CountPixels(Grab(*page.graph), page.graph->rect(), QColor(SWIMMER_COLOUR)), 0);
    Click(page.ShowBox(2));
    // The Egg plot now reaches highest, with 10 + 4 + 3 = 17.
    EXPECT_EQ(page.graph->GetDisplayedYRange().Last, 17.0);
    // The whole graph is searched, so a key entry left in the plot's colour would fail as well.
    EXPECT_EQ(CountPixels(Grab(*page.graph), page.graph->rect(), QColor(SWIMMER_COLOUR)), 0);
    Click(page.ShowBox(2));
    EXPECT_EQ(page.graph->GetDisplayedYRange().Last, 56.0);
}

TEST(LineGraphContainer, UncheckingHideGraticuleGivesTheGraphACrossCursor)
{
    PopulationPage page;
    EXPECT_EQ(page.graph->cursor().shape(), Qt::ArrowCursor);
    Click(page.HideGraticule());
    EXPECT_EQ(page.graph->cursor().shape(), Qt::CrossCursor);
    // Without mouse tracking a widget gets move events just while a button is held, and the
    // crosshair could not follow the cursor.
    EXPECT_TRUE(page.graph->hasMouseTracking());
    Click(page.HideGraticule());
    EXPECT_EQ(page.graph->cursor().shape(), Qt::ArrowCursor);
}

TEST(LineGraphContainer, AnOverrideStartsAtTheBoundItReplacesWithinTheAutomaticBounds)
{
    PopulationPage page;
    const struct
    {
        int index;
        double low;
        double high;
        double start;
    } cases[]{{0, 0.0, 400.0, 0.0}, {1, 0.0, 400.0, 400.0}, {2, 10.0, 56.0, 10.0}, {3, 10.0, 56.0, 56.0}};
    // The overrides stay on from case to case. As each starts at the bound it replaces, the
    // displayed ranges must stay put even with all four in force.
    for (const auto& test : cases)
    {
        const Zoan::Range<double> xBefore = page.graph->GetDisplayedXRange();
        const Zoan::Range<double> yBefore = page.graph->GetDisplayedYRange();
        Click(page.OverrideBox(test.index));
        QDoubleSpinBox* value = page.OverrideValue(test.index);
        EXPECT_TRUE(value->isEnabled());
        EXPECT_EQ(value->minimum(), test.low);
        EXPECT_EQ(value->maximum(), test.high);
        EXPECT_EQ(value->value(), test.start);
        EXPECT_EQ(page.graph->GetDisplayedXRange().First, xBefore.First);
        EXPECT_EQ(page.graph->GetDisplayedXRange().Last, xBefore.Last);
        EXPECT_EQ(page.graph->GetDisplayedYRange().First, yBefore.First);
        EXPECT_EQ(page.graph->GetDisplayedYRange().Last, yBefore.Last);
    }

    // A step of the y maximum moves the axis at once; switching the override off restores the automatic end.
    QDoubleSpinBox* yMax = page.OverrideValue(3);
    yMax->setFocus();
    // One step down takes the maximum from 56 to 55, with no Enter needed.
    QTest::keyClick(yMax, Qt::Key_Down);
    SettleEvents();
    EXPECT_EQ(page.graph->GetDisplayedYRange().Last, 55.0);
    Click(page.OverrideBox(3));
    EXPECT_FALSE(yMax->isEnabled());
    EXPECT_EQ(page.graph->GetDisplayedYRange().Last, 56.0);
}

TEST(LineGraphContainer, AnOverrideOfAGraphWithoutPointsSpansZeroToZero)
{
    auto* graph = new LineGraph(nullptr, "x", "y", 100);
    LineGraphContainerWidget page(nullptr, std::make_shared<int>(0), graph);
    ShowAt(page, QSize(600, 400));
    auto* grid = qobject_cast<QGridLayout*>(page.findChild<QScrollArea*>()->widget()->layout());
    QTest::mouseClick(grid->itemAtPosition(0, 0)->widget(), Qt::LeftButton);
    SettleEvents();
    const auto* value = qobject_cast<QDoubleSpinBox*>(grid->itemAtPosition(0, 1)->widget());
    // A graph without points has no bounds to offer, so both limits fall back to zero.
    EXPECT_EQ(value->minimum(), 0.0);
    EXPECT_EQ(value->maximum(), 0.0);
    EXPECT_EQ(graph->GetDisplayedXRange().First, 0.0);
    EXPECT_EQ(graph->GetDisplayedXRange().Last, 0.0);
}

TEST(LineGraphContainer, ATypedPointCountAppliesOnEnterOrFocusOutAndAnArrowStepAtOnce)
{
    PopulationPage page;
    // Keyboard focus needs an active window; without one the focus checks below could not hold.
    page.page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.page.get()));
    QSpinBox* count = page.DataPoints();
    count->setFocus();
    // Selects the old number so that the typed digits replace it instead of being added to it.
    QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(count, "30000");
    SettleEvents();
    EXPECT_EQ(page.graph->GetDataPointCount(), 20000u);
    // Typing 30000 passes through 3 and 30. Had each digit been applied, the buffers would have
    // been cut to 3 points on the way, so finding 5 shows that none was.
    page.graph->ForEachPlot([](const LineGraph::Plot& plot, std::size_t) { EXPECT_EQ(plot.points.Size(), 5u); });
    QTest::keyClick(count, Qt::Key_Return);
    SettleEvents();
    EXPECT_EQ(page.graph->GetDataPointCount(), 30000u);

    QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(count, "3");
    // Tab moves the focus away, which applies the typed number just as Enter does.
    QTest::keyClick(count, Qt::Key_Tab);
    SettleEvents();
    EXPECT_FALSE(count->hasFocus());
    EXPECT_EQ(page.graph->GetDataPointCount(), 3u);

    count->setFocus();
    QTest::keyClick(count, Qt::Key_Up);
    SettleEvents();
    EXPECT_EQ(page.graph->GetDataPointCount(), 4u);
}

TEST(LineGraphContainer, APointCountOfOneLeavesEachPlotItsNewestPointAndNoLine)
{
    PopulationPage page;
    QSpinBox* count = page.DataPoints();
    count->setFocus();
    QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(count, "1");
    QTest::keyClick(count, Qt::Key_Return);
    SettleEvents();
    page.graph->ForEachPlot(
        [](const LineGraph::Plot& plot, std::size_t)
        {
            ASSERT_EQ(plot.points.Size(), 1u);
            // The newest point is that of tick 4, at x = 4 * 100.
            EXPECT_EQ(plot.points.At(0).first, 400.0);
        });
    // The key along the bottom keeps its colours; above it no line is left.
    const QImage painted = Grab(*page.graph);
    EXPECT_EQ(
        CountPixels(painted, QRect(0, 0, page.graph->width(), page.graph->height() * 4 / 5), QColor(SWIMMER_COLOUR)),
        0);
    EXPECT_GT(CountPixels(painted, page.graph->rect(), QColor(SWIMMER_COLOUR)), 0);
}

TEST(LineGraphContainer, CapsThePointCountItOffers)
{
    PopulationPage page;
    EXPECT_EQ(page.DataPoints()->minimum(), 1);
    // The box's limit equals the graph's own cap, so it cannot offer a count that the graph would
    // cut down.
    EXPECT_EQ(page.DataPoints()->maximum(), static_cast<int>(LineGraph::MAX_DATA_POINT_COUNT));
}

TEST(LineGraphContainer, EndsTheTickTaskBeforeTheGraphGoes)
{
    auto page = std::make_unique<PopulationPage>();
    const std::weak_ptr<int> token = page->token;
    // Leaves the page as the holder of the token; with this reference kept, the token could not
    // expire.
    page->token.reset();
    bool taskEndedFirst = false;
    // The graph emits destroyed while it is being deleted, so the lambda records whether the token
    // was already gone at that moment.
    QObject::connect(page->graph, &QObject::destroyed, [&token, &taskEndedFirst] { taskEndedFirst = token.expired(); });
    EXPECT_FALSE(token.expired());
    // Deletes the page and, with it, the graph as its child. The pointer page->graph dangles from
    // here on.
    page->page.reset();
    EXPECT_TRUE(taskEndedFirst);
    EXPECT_TRUE(token.expired());
}
} // namespace
