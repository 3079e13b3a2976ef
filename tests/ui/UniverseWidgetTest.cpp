/*
 * Tests the universe view as a clock, a camera, a mouse tool and a painter. Most tests use a
 * fixture that stops both timers, so ticks come from StepForwards and paints from grabbing a
 * picture or settling events. A typical test places entities in an empty world, shows it, turns
 * world positions into pixels for the mouse, and then checks the view's state, its signals and the
 * quad tree. Clock tests build their own views, because they need timers in their initial state.
 * Calls that change zoom or pan must precede the pixel conversions that depend on them.
 */
#include "ui/UniverseWidget.h"

#include "genetics/GeneFactory.h"
#include "support/RandomDraws.h"
#include "ui/ViewZoom.h"
#include "ui/support/WidgetTestSupport.h"
#include "world/Egg.h"
#include "world/FoodPellet.h"
#include "world/MeatChunk.h"
#include "world/Spike.h"
#include "world/Swimmer.h"
#include "world/Universe.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace
{

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr QPoint CENTRE{WIDTH / 2, HEIGHT / 2};
// The overlay boxes are filled with this colour too, which matters when a test tells a box from
// what lies behind it.
const QColor BACKGROUND(200, 255, 255);
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// The longest interval a timer can take as an int; targets that would need more are expected to
// stop here.
constexpr int LONGEST_INTERVAL = std::numeric_limits<int>::max();

// A world holding nothing but what a test places in it: no dispensers, no food spawning.
std::shared_ptr<Universe> MakeEmptyUniverse()
{
    auto universe = MakeUniverse();
    // The tree is emptied once, while the two settings below keep later ticks from adding food. A
    // test can therefore step this world and still know its contents.
    universe->quadTree_.Clear();
    universe->feedDispensers_.clear();
    universe->parameters_.foodSpawnRate = 0.0;
    return universe;
}

// The swimmer belongs to no world until Place adds it to a tree.
std::shared_ptr<Swimmer> MakeSwimmer(double x, double y)
{
    return std::make_shared<Swimmer>(1.0, Transform{x, y, 0.0}, GeneFactory::Get().GenerateDefaultGenome(7));
}

// Returns the same pointer with its own type, so a test can create an entity, add it and keep a
// handle to it in one expression.
template <typename T> std::shared_ptr<T> Place(Universe& universe, std::shared_ptr<T> entity)
{
    universe.quadTree_.AddEntity(entity);
    return entity;
}

// Every live entity of the world, in the tree's visiting order.
std::vector<std::shared_ptr<Entity>> EntitiesOf(Universe const& universe)
{
    std::vector<std::shared_ptr<Entity>> entities;
    universe.quadTree_.ForEach([&entities](std::shared_ptr<Entity> const& entity) { entities.push_back(entity); });
    return entities;
}

// Compares pointers, not contents, so it tells whether this very entity is in the tree. An entity
// held by the mouse is not.
bool Holds(Universe const& universe, std::shared_ptr<Entity> const& entity)
{
    std::vector<std::shared_ptr<Entity>> const entities = EntitiesOf(universe);
    return std::ranges::find(entities, entity) != entities.end();
}

template <typename T> int CountOf(Universe const& universe)
{
    int count = 0;
    for (auto const& entity : EntitiesOf(universe))
    {
        // The cast also succeeds for classes derived from T, so those would be counted as well.
        count += dynamic_cast<T const*>(entity.get()) != nullptr ? 1 : 0;
    }
    return count;
}

// Sends the event straight to the widget, so the zoom has changed by the time this returns. One
// ordinary wheel notch is a delta of 120.
void Wheel(QWidget& widget, int verticalDelta)
{
    QWheelEvent event(QPointF(CENTRE), widget.mapToGlobal(QPointF(CENTRE)), QPoint(), QPoint(0, verticalDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// The bounding box of every pixel that differs between two pictures of one size.
QRect ChangedArea(QImage const& a, QImage const& b)
{
    // Starts as a null rectangle, which is also the result for identical pictures. Differences at
    // (0, 0) and (79, 34) alone would give QRect(0, 0, 80, 35).
    QRect area;
    for (int y = 0; y < a.height(); ++y)
    {
        for (int x = 0; x < a.width(); ++x)
        {
            if (a.pixel(x, y) != b.pixel(x, y))
            {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

// Grabbing runs a real paint of the widget, with its side effects: it raises the paint count,
// emits Painted and lets the view follow its selected entity. Take a picture only where another
// paint does no harm.
QImage Picture(QWidget& widget)
{
    return widget.grab().toImage();
}

// A view shown at a fixed size with its clock held still: ticks paused and no timed repaints, so that tests step
// and paint it themselves.
class UniverseWidgetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        view_.resize(WIDTH, HEIGHT);
        view_.show();
        // The clock is held before events are settled, so that the first paints finish without any
        // timer adding more.
        HoldClock();
        SettleEvents();
    }

    // Pausing stops the tick timer, and a frame target of 0 stops the paint timer. StepForwards
    // works all the same.
    void HoldClock()
    {
        view_.SetTicksPaused(true);
        view_.SetFpsTarget(0.0);
    }

    void Show(std::shared_ptr<Universe> universe)
    {
        view_.SetUniverse(std::move(universe));
        // Lets the repaint caused by the new world happen now, so that a spy created after Show
        // does not count it.
        SettleEvents();
    }

    // Uses the pan and zoom of the moment, so a pixel found before a camera change is stale after
    // it. Rounding to the nearest pixel can miss the exact position by up to half a pixel each
    // way.
    QPoint PixelOf(Entity const& entity) const
    {
        Point const local = view_.TransformSimToLocalCoords({entity.transform_.x, entity.transform_.y});
        return QPoint(static_cast<int>(std::lround(local.x)), static_cast<int>(std::lround(local.y)));
    }

    UniverseWidget view_;
};

// Clock

TEST(UniverseWidgetClockTest, BothTimersRunPreciselyAt25MsFromConstructionAndNothingTicksWithoutAUniverse)
{
    UniverseWidget view;
    for (QTimer const* timer : {&view.GetTickTimer(), &view.GetPaintTimer()})
    {
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 25);
        EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
        EXPECT_FALSE(timer->isSingleShot());
    }
    QSignalSpy ticked(&view, &UniverseWidget::Ticked);
    // 80 ms is room for about three intervals of 25 ms, so a tick without a universe would have
    // shown itself.
    QTest::qWait(80);
    EXPECT_EQ(ticked.count(), 0);
    EXPECT_EQ(view.GetTickDurationStats().Count(), 0u);
}

TEST(UniverseWidgetClockTest, RunningTickTimerTicksTheUniverseAndAnnouncesEachTick)
{
    UniverseWidget view;
    auto universe = MakeEmptyUniverse();
    view.SetUniverse(universe);
    QSignalSpy ticked(&view, &UniverseWidget::Ticked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticked.count() >= 2; }, 2000));
    // More than two ticks may have run by now; what matters is that the signal came once for each
    // of them.
    EXPECT_EQ(universe->tickCount_, static_cast<std::uint64_t>(ticked.count()));
}

// One row of the rule table. The interval is compared only when the timer should run, so the 0 in
// stopped rows is a filler.
struct TickRule
{
    bool limit;
    bool paused;
    double target;
    bool running;
    int interval;
};

TEST(UniverseWidgetClockTest, TickTimerFollowsLimitPauseAndTarget)
{
    // With the limit on, the interval is 1000 / target cut to whole milliseconds: 120 gives 8.33
    // and so 8, and 1e6 gives 0.001 and so 0. Tiny targets are capped; for 5e-324 the quotient
    // even overflows to infinity. Zero, negative and non-finite targets stop the timer. With the
    // limit off the target is ignored and the interval is 0, but a pause stops the timer in both
    // modes.
    std::vector<TickRule> const rules = {
        {true, false, 40.0, true, 25},
        {true, false, 120.0, true, 8},
        {true, false, 500.0, true, 2},
        {true, false, 0.25, true, 4000},
        {true, false, 1e6, true, 0},
        {true, false, 1e-12, true, LONGEST_INTERVAL},
        {true, false, 5e-324, true, LONGEST_INTERVAL},
        {true, false, 0.0, false, 0},
        {true, false, -5.0, false, 0},
        {true, false, NaN, false, 0},
        {true, false, INF, false, 0},
        {true, true, 40.0, false, 0},
        {false, true, 40.0, false, 0},
        {false, false, 40.0, true, 0},
        {false, false, 0.0, true, 0},
        {false, false, NaN, true, 0},
    };
    for (TickRule const& rule : rules)
    {
        // A new view for each row keeps the settings of one rule from leaking into the next.
        UniverseWidget view;
        view.SetTpsTarget(rule.target);
        view.SetLimitTickRate(rule.limit);
        view.SetTicksPaused(rule.paused);
        SCOPED_TRACE(testing::Message() << "limit " << rule.limit << ", paused " << rule.paused << ", target "
                                        << rule.target);
        EXPECT_EQ(view.GetTickTimer().isActive(), rule.running);
        if (rule.running)
        {
            EXPECT_EQ(view.GetTickTimer().interval(), rule.interval);
        }
        EXPECT_TRUE(view.GetPaintTimer().isActive());
    }
}

TEST(UniverseWidgetClockTest, PaintTimerFollowsTheFrameTarget)
{
    // The frame target follows the same arithmetic as the tick target: 1000 / 60 is 16.67 and
    // becomes 16, and a target that is not positive and finite stops the timer.
    std::vector<std::pair<double, std::optional<int>>> const rules = {
        {60.0, 16},          {30.0, 33},           {0.25, 4000},        {40.0, 25},          {1e-12, LONGEST_INTERVAL},
        {0.0, std::nullopt}, {-1.0, std::nullopt}, {NaN, std::nullopt}, {INF, std::nullopt},
    };
    for (auto const& [fps, interval] : rules)
    {
        UniverseWidget view;
        view.SetFpsTarget(fps);
        SCOPED_TRACE(testing::Message() << "fps " << fps);
        EXPECT_EQ(view.GetPaintTimer().isActive(), interval.has_value());
        if (interval)
        {
            EXPECT_EQ(view.GetPaintTimer().interval(), *interval);
        }
        EXPECT_TRUE(view.GetTickTimer().isActive());
    }
}

TEST(UniverseWidgetClockTest, ResumingRestartsTheTickTimerUnderTheRuleSetWhilePaused)
{
    UniverseWidget view;
    view.SetTicksPaused(true);
    EXPECT_FALSE(view.GetTickTimer().isActive());
    EXPECT_TRUE(view.GetPaintTimer().isActive());
    // The new target is remembered but must not restart the clock; it shows only in the interval
    // of 8 after resuming.
    view.SetTpsTarget(120.0);
    EXPECT_FALSE(view.GetTickTimer().isActive());
    view.SetTicksPaused(false);
    EXPECT_TRUE(view.GetTickTimer().isActive());
    EXPECT_EQ(view.GetTickTimer().interval(), 8);

    view.SetLimitTickRate(false);
    // A target of 0 has no effect while the rate is unlimited. Turning the limit back on puts it
    // in force, which stops the timer.
    view.SetTpsTarget(0.0);
    EXPECT_EQ(view.GetTickTimer().interval(), 0);
    view.SetLimitTickRate(true);
    EXPECT_FALSE(view.GetTickTimer().isActive());
}

TEST_F(UniverseWidgetTest, StepsWhilePausedRunAndAnnounceEachTickThenRepaintOnce)
{
    auto universe = MakeEmptyUniverse();
    Show(universe);
    QSignalSpy ticked(&view_, &UniverseWidget::Ticked);
    QSignalSpy painted(&view_, &UniverseWidget::Painted);

    view_.StepForwards(10);
    // Signals and counts are checked before any event is processed, so the ten ticks ran inside
    // the call itself.
    EXPECT_EQ(ticked.count(), 10);
    EXPECT_EQ(universe->tickCount_, 10u);
    EXPECT_EQ(view_.GetTickDurationStats().Count(), 10u);
    EXPECT_FALSE(view_.GetTickTimer().isActive());
    EXPECT_FALSE(view_.GetPaintTimer().isActive());
    SettleEvents();
    // Ten ticks lead to a single paint, and only once events are processed.
    EXPECT_EQ(painted.count(), 1);

    // Zero steps run no tick but still ask for a repaint, which raises the count to 2.
    view_.StepForwards(0);
    EXPECT_EQ(ticked.count(), 10);
    SettleEvents();
    EXPECT_EQ(painted.count(), 2);
}

TEST_F(UniverseWidgetTest, StepsWhileRunningHoldBothTimersAndRestartThemWithTheirIntervals)
{
    Show(MakeEmptyUniverse());
    view_.SetTpsTarget(120.0);
    view_.SetTicksPaused(false);
    view_.SetFpsTarget(60.0);
    // Filled from inside the Ticked handler, the one place where the timers can be seen in the
    // middle of a step. A check after the call would only find them restarted.
    std::vector<bool> activeDuringSteps;
    QObject::connect(
        &view_, &UniverseWidget::Ticked,
        [this, &activeDuringSteps]
        { activeDuringSteps.push_back(view_.GetTickTimer().isActive() || view_.GetPaintTimer().isActive()); });

    view_.StepForwards(3);
    EXPECT_EQ(activeDuringSteps, std::vector<bool>(3, false));
    EXPECT_TRUE(view_.GetTickTimer().isActive());
    EXPECT_EQ(view_.GetTickTimer().interval(), 8);
    EXPECT_TRUE(view_.GetPaintTimer().isActive());
    EXPECT_EQ(view_.GetPaintTimer().interval(), 16);

    // The path without ticks must restart the timers too, or a step of zero would freeze a running
    // view.
    view_.StepForwards(0);
    EXPECT_TRUE(view_.GetTickTimer().isActive());
    EXPECT_TRUE(view_.GetPaintTimer().isActive());
    // The connected lambda refers to a local vector but stays connected as long as the view lives.
    // With the timers stopped, no timed tick can reach it after the test body ends.
    HoldClock();
}

TEST_F(UniverseWidgetTest, NewUniverseClearsTheSelectionAndAnnouncesItEvenWhenNothingWasSelected)
{
    QSignalSpy selected(&view_, &UniverseWidget::EntitySelected);
    auto first = MakeEmptyUniverse();
    Show(first);
    // The spy was created before Show, so this is the announcement for the first world, sent
    // although nothing had been selected.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<std::shared_ptr<Entity>>(), nullptr);

    auto spike = Place(*first, std::make_shared<Spike>(Transform{0.0, 0.0, 0.0}));
    QTest::mouseClick(&view_, Qt::RightButton, Qt::NoModifier, PixelOf(*spike));
    EXPECT_EQ(view_.GetSelectedEntity(), spike);
    // Gives the tick statistics four entries, so that the last check can tell whether the change
    // of world kept them.
    view_.StepForwards(4);

    auto second = MakeEmptyUniverse();
    Show(second);
    EXPECT_EQ(view_.GetUniverse(), second);
    EXPECT_EQ(view_.GetSelectedEntity(), nullptr);
    EXPECT_EQ(selected.last().at(0).value<std::shared_ptr<Entity>>(), nullptr);
    // The statistics belong to the view and not to the world, so the four durations survive the
    // exchange.
    EXPECT_EQ(view_.GetTickDurationStats().Count(), 4u);
}

TEST_F(UniverseWidgetTest, WithoutAUniverseNothingTicksOrChangesAndThePaintIsBareButCounted)
{
    QSignalSpy ticked(&view_, &UniverseWidget::Ticked);
    QSignalSpy selected(&view_, &UniverseWidget::EntitySelected);
    view_.StepForwards(5);
    view_.SelectFittestSwimmer();
    view_.RemoveAllSwimmers();
    view_.RemoveAllFood();
    // Goes through press, move and release for each button, since selecting, dragging and panning
    // each begin with a different one.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    {
        QTest::mousePress(&view_, button, Qt::NoModifier, CENTRE);
        QTest::mouseMove(&view_, CENTRE + QPoint(20, 20));
        QTest::mouseRelease(&view_, button, Qt::NoModifier, CENTRE + QPoint(20, 20));
    }
    EXPECT_EQ(ticked.count(), 0);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_FALSE(view_.IsPanning());
    EXPECT_DOUBLE_EQ(view_.GetPan().x, 0.0);

    view_.SetDisplayRateStats(true);
    view_.SetDisplayDurationStats(true);
    std::uint64_t const paintsBefore = view_.GetPaintDurationStats().Count();
    QImage const picture = Picture(view_);
    // Both overlays are switched on, and their boxes would cover the top-left corner. Plain
    // background at (10, 10) therefore shows that they are left out as well.
    EXPECT_EQ(picture.pixelColor(10, 10), BACKGROUND);
    EXPECT_EQ(picture.pixelColor(WIDTH / 2, HEIGHT / 2), BACKGROUND);
    EXPECT_EQ(view_.GetPaintDurationStats().Count(), paintsBefore + 1);
}

// Camera

TEST_F(UniverseWidgetTest, CentrePixelIsTheWorldOriginAtAnyZoomAndConversionsInvertEachOther)
{
    // The factor 1.0 turns the integer pixel into a double, because narrowing is not allowed
    // inside the braces.
    Point const origin = view_.TransformLocalToSimCoords({CENTRE.x() * 1.0, CENTRE.y() * 1.0});
    EXPECT_DOUBLE_EQ(origin.x, 0.0);
    EXPECT_DOUBLE_EQ(origin.y, 0.0);
    view_.ZoomIn();
    view_.ZoomIn();
    Point const stillOrigin = view_.TransformLocalToSimCoords({CENTRE.x() * 1.0, CENTRE.y() * 1.0});
    EXPECT_DOUBLE_EQ(stillOrigin.x, 0.0);
    EXPECT_DOUBLE_EQ(stillOrigin.y, 0.0);

    // A point away from the centre is needed here, as the centre maps to the origin at any scale
    // and would hide a wrong factor. The zoom is 1.01 * 1.01 = 1.0201 by now.
    Point const sim = view_.TransformLocalToSimCoords({13.0, 577.0});
    Point const back = view_.TransformSimToLocalCoords(sim);
    EXPECT_DOUBLE_EQ(back.x, 13.0);
    EXPECT_DOUBLE_EQ(back.y, 577.0);
}

TEST_F(UniverseWidgetTest, ZoomStepsWheelNotchesAndResetsScaleTheView)
{
    struct Step
    {
        std::function<void(UniverseWidget&)> act;
        double zoom;
    };
    // A wheel delta multiplies the zoom by 1 + delta / 1000: 120 gives 1.12 and -120 gives 0.88.
    // At -1000 the factor would be 0 and beyond that negative, so it is held at the minimum
    // factor. A delta of 0 leaves the zoom alone.
    std::vector<Step> const steps = {
        {[](UniverseWidget& v) { Wheel(v, 120); }, 1.12},
        {[](UniverseWidget& v) { Wheel(v, -120); }, 0.88},
        {[](UniverseWidget& v) { v.ZoomIn(); }, 1.01},
        {[](UniverseWidget& v) { v.ZoomOut(); }, 0.99},
        {[](UniverseWidget& v) { Wheel(v, -1000); }, ViewZoom::MIN_WHEEL_FACTOR},
        {[](UniverseWidget& v) { Wheel(v, -100000); }, ViewZoom::MIN_WHEEL_FACTOR},
        {[](UniverseWidget& v) { Wheel(v, 0); }, 1.0},
    };
    for (Step const& step : steps)
    {
        // Starting from zoom 1 makes the zoom read afterwards equal to the factor of this one
        // step.
        view_.ZoomReset();
        step.act(view_);
        EXPECT_DOUBLE_EQ(view_.GetZoom(), step.zoom);
    }

    // Pans the view first, to give PanReset something to undo.
    QPoint const start = CENTRE;
    QTest::mousePress(&view_, Qt::MiddleButton, Qt::NoModifier, start);
    QTest::mouseMove(&view_, start + QPoint(30, -40));
    QTest::mouseRelease(&view_, Qt::MiddleButton, Qt::NoModifier, start + QPoint(30, -40));
    view_.PanReset();
    view_.ZoomReset();
    EXPECT_DOUBLE_EQ(view_.GetPan().x, 0.0);
    EXPECT_DOUBLE_EQ(view_.GetPan().y, 0.0);
    EXPECT_DOUBLE_EQ(view_.GetZoom(), 1.0);
}

TEST_F(UniverseWidgetTest, ZoomStaysWithinItsRangeSoConversionsStayFinite)
{
    for (int i = 0; i < 50; ++i)
    {
        Wheel(view_, -30000);
    }
    EXPECT_DOUBLE_EQ(view_.GetZoom(), ViewZoom::MIN_ZOOM);
    // Zooming out goes on at the limit, because the buttons take another path than the wheel.
    // Unchecked, 0.99 to the power 5000 would shrink the zoom by more than twenty orders of
    // magnitude.
    for (int i = 0; i < 5000; ++i)
    {
        view_.ZoomOut();
    }
    EXPECT_DOUBLE_EQ(view_.GetZoom(), ViewZoom::MIN_ZOOM);
    // The corner lies 400 and 300 pixels from the centre, and converting it divides by the zoom. A
    // zoom that reached 0 would make the result infinite.
    Point const corner = view_.TransformLocalToSimCoords({0.0, 0.0});
    EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));

    for (int i = 0; i < 50; ++i)
    {
        Wheel(view_, 30000);
    }
    EXPECT_DOUBLE_EQ(view_.GetZoom(), ViewZoom::MAX_ZOOM);
    for (int i = 0; i < 5000; ++i)
    {
        view_.ZoomIn();
    }
    EXPECT_DOUBLE_EQ(view_.GetZoom(), ViewZoom::MAX_ZOOM);
}

TEST_F(UniverseWidgetTest, MiddleDragPansByPixelsOverZoomAndMovesTheDrawnWorldWithTheMouse)
{
    auto universe = MakeEmptyUniverse();
    Place(*universe, std::make_shared<Spike>(Transform{0.0, 0.0, 0.0}));
    Show(universe);
    view_.ZoomReset();
    // A delta of 1000 doubles the zoom, which makes the pan easy to work out: 10 pixels are 5
    // world units.
    Wheel(view_, 1000);
    ASSERT_DOUBLE_EQ(view_.GetZoom(), 2.0);
    QImage const before = Picture(view_);

    QTest::mousePress(&view_, Qt::MiddleButton, Qt::NoModifier, CENTRE);
    EXPECT_TRUE(view_.IsPanning());
    // Two moves show that each adds only its distance from the previous one: 4 / 2 + 6 / 2 = 5.
    // Measuring both from the press would give 4 / 2 + 10 / 2 = 7.
    QTest::mouseMove(&view_, CENTRE + QPoint(4, 0));
    QTest::mouseMove(&view_, CENTRE + QPoint(10, 0));
    QTest::mouseRelease(&view_, Qt::MiddleButton, Qt::NoModifier, CENTRE + QPoint(10, 0));
    EXPECT_FALSE(view_.IsPanning());
    EXPECT_DOUBLE_EQ(view_.GetPan().x, 5.0);
    EXPECT_DOUBLE_EQ(view_.GetPan().y, 0.0);

    QImage const after = Picture(view_);
    QRect const around(CENTRE.x() - 40, CENTRE.y() - 40, 80, 80);
    // A pan of 5 units at zoom 2 shifts the drawing by exactly 10 pixels, so the shifted square
    // must match pixel for pixel.
    EXPECT_EQ(after.copy(around.translated(10, 0)), before.copy(around));
    // Rules out a uniform area, which would pass the comparison above without having moved.
    EXPECT_NE(after.copy(around), before.copy(around));
}

// Mouse selection and dragging

TEST_F(UniverseWidgetTest, RightClickSelectsTheEntityUnderTheMouseOrNothing)
{
    auto universe = MakeEmptyUniverse();
    auto spike = Place(*universe, std::make_shared<Spike>(Transform{100.0, -50.0, 0.0}));
    Show(universe);
    QSignalSpy selected(&view_, &UniverseWidget::EntitySelected);

    // The click lands beside the spike's centre and with Control held; neither may keep it from
    // being selected.
    QTest::mouseClick(&view_, Qt::RightButton, Qt::ControlModifier, PixelOf(*spike) + QPoint(3, 2));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<std::shared_ptr<Entity>>(), spike);
    EXPECT_EQ(view_.GetSelectedEntity(), spike);
    EXPECT_TRUE(Holds(*universe, spike));

    // At zoom 1 this pixel is world position (-395, -295), far from the spike. A miss clears the
    // selection and is announced with a null entity.
    QTest::mouseClick(&view_, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).value<std::shared_ptr<Entity>>(), nullptr);
    EXPECT_EQ(view_.GetSelectedEntity(), nullptr);
}

TEST_F(UniverseWidgetTest, LeftDragTakesTheEntityOutOfTheWorldAndDropsItAtTheReleasePoint)
{
    auto universe = MakeEmptyUniverse();
    auto chunk = Place(*universe, std::make_shared<MeatChunk>(5.0, Transform{-40.0, 30.0, 0.0}, 2.0));
    Show(universe);
    QSignalSpy selected(&view_, &UniverseWidget::EntitySelected);

    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, PixelOf(*chunk));
    EXPECT_EQ(view_.GetDraggedEntity(), chunk);
    // A held entity leaves the tree at the press, not at the release, so the world neither ticks
    // nor draws it in the meantime.
    EXPECT_FALSE(Holds(*universe, chunk));
    EXPECT_TRUE(universe->quadTree_.Validate());
    // Copied by value, because the entity's own transform changes with the mouse.
    Transform const held = chunk->transform_;
    std::uint64_t const age = chunk->age_;
    // The world goes on ticking during the drag, but it no longer reaches the chunk, which neither
    // ages nor moves.
    view_.StepForwards(5);
    EXPECT_EQ(chunk->age_, age);
    EXPECT_DOUBLE_EQ(chunk->transform_.y, held.y);

    QPoint const drop = CENTRE + QPoint(120, -80);
    QTest::mouseMove(&view_, drop);
    Point const dropped = view_.TransformLocalToSimCoords({drop.x() * 1.0, drop.y() * 1.0});
    EXPECT_DOUBLE_EQ(chunk->transform_.x, dropped.x);
    EXPECT_DOUBLE_EQ(chunk->transform_.y, dropped.y);
    // Dragging replaces the position only and leaves the rotation as it was.
    EXPECT_DOUBLE_EQ(chunk->transform_.rotation, held.rotation);
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, drop);

    EXPECT_EQ(view_.GetDraggedEntity(), nullptr);
    EXPECT_TRUE(Holds(*universe, chunk));
    EXPECT_TRUE(universe->quadTree_.Validate());
    // Picking at the drop point goes through the tree's lookup by position. It shows that the
    // chunk was filed under its new place, not the one it was taken from.
    EXPECT_EQ(universe->quadTree_.PickEntity(dropped, false), chunk);
    // The left button drags without selecting, so no selection is announced.
    EXPECT_EQ(selected.count(), 0);
    // Ageing by exactly one tick proves that the chunk is back in the world, and there only once.
    view_.StepForwards(1);
    EXPECT_EQ(chunk->age_, age + 1);
}

TEST_F(UniverseWidgetTest, LeftPressOnEmptySpaceStartsNoDragAndMovesRequestNoRepaint)
{
    auto universe = MakeEmptyUniverse();
    auto spike = Place(*universe, std::make_shared<Spike>(Transform{0.0, 0.0, 0.0}));
    Show(universe);
    QSignalSpy painted(&view_, &UniverseWidget::Painted);

    // The press misses, and the moves then cross the spike at the centre. A drag may start only
    // with a press on an entity, so the spike stays where it is.
    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(&view_, CENTRE);
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, CENTRE);
    SettleEvents();
    EXPECT_EQ(view_.GetDraggedEntity(), nullptr);
    // Moves without a drag or a pan change nothing on screen, so they must not cost a paint.
    EXPECT_EQ(painted.count(), 0);
    EXPECT_DOUBLE_EQ(spike->transform_.x, 0.0);
    EXPECT_TRUE(Holds(*universe, spike));
}

TEST_F(UniverseWidgetTest, SecondLeftPressDuringADragPutsTheHeldEntityBackFirst)
{
    auto universe = MakeEmptyUniverse();
    auto first = Place(*universe, std::make_shared<Spike>(Transform{-100.0, 0.0, 0.0}));
    auto second = Place(*universe, std::make_shared<Spike>(Transform{100.0, 0.0, 0.0}));
    Show(universe);

    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, PixelOf(*first));
    QTest::mouseMove(&view_, CENTRE + QPoint(0, 150));
    // No release comes before this press. The view has to finish the first drag itself, as it can
    // hold only one entity and the first would otherwise be lost to the world.
    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, PixelOf(*second));

    EXPECT_EQ(view_.GetDraggedEntity(), second);
    EXPECT_TRUE(Holds(*universe, first));
    EXPECT_FALSE(Holds(*universe, second));
    // The first spike is put back where the mouse last took it, 150 below the centre, and not at
    // its starting point.
    EXPECT_DOUBLE_EQ(first->transform_.y, 150.0);
    EXPECT_TRUE(universe->quadTree_.Validate());
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, PixelOf(*second));
    // Counting both spikes shows that none was lost and none was added twice.
    EXPECT_EQ(EntitiesOf(*universe).size(), 2u);
}

TEST_F(UniverseWidgetTest, NewUniverseDuringADragDropsTheHeldEntityBackIntoTheOldWorld)
{
    auto old = MakeEmptyUniverse();
    auto spike = Place(*old, std::make_shared<Spike>(Transform{50.0, 50.0, 0.0}));
    Show(old);
    // The spike is both selected and held, so the new world has to end both states.
    QTest::mouseClick(&view_, Qt::RightButton, Qt::NoModifier, PixelOf(*spike));
    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, PixelOf(*spike));
    QTest::mouseMove(&view_, CENTRE + QPoint(-60, 0));
    ASSERT_EQ(view_.GetDraggedEntity(), spike);

    auto next = MakeEmptyUniverse();
    Show(next);
    EXPECT_EQ(view_.GetDraggedEntity(), nullptr);
    EXPECT_EQ(view_.GetSelectedEntity(), nullptr);
    // The held entity returns to the world it came from, at its last dragged position. Putting it
    // into the new world would mix entities of two worlds.
    EXPECT_TRUE(Holds(*old, spike));
    EXPECT_DOUBLE_EQ(spike->transform_.x, -60.0);
    EXPECT_TRUE(old->quadTree_.Validate());
    EXPECT_TRUE(EntitiesOf(*next).empty());

    // The button is still down from the old drag, so its release arrives late. With nothing held
    // any more, it must not drop anything into the new world.
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, CENTRE);
    EXPECT_TRUE(EntitiesOf(*next).empty());
}

TEST_F(UniverseWidgetTest, FollowCentresTheSelectedEntityAtEachPaintButNotWhileItIsDragged)
{
    auto universe = MakeEmptyUniverse();
    auto chunk = Place(*universe, std::make_shared<MeatChunk>(5.0, Transform{30.0, -20.0, 0.0}, 3.0));
    Show(universe);
    QTest::mouseClick(&view_, Qt::RightButton, Qt::NoModifier, PixelOf(*chunk));
    ASSERT_EQ(view_.GetSelectedEntity(), chunk);
    view_.SetTrackSelectedEntity(true);

    view_.StepForwards(10);
    // If the chunk had not moved, the view could pass by centring on an old position.
    ASSERT_NE(chunk->transform_.y, -20.0);
    // Following happens inside the paint, so a picture must be taken before the pan is read. The
    // pan becomes the negative of the entity's position, which puts it on the centre pixel.
    Picture(view_);
    EXPECT_DOUBLE_EQ(view_.GetPan().x, -chunk->transform_.x);
    EXPECT_DOUBLE_EQ(view_.GetPan().y, -chunk->transform_.y);
    EXPECT_EQ(PixelOf(*chunk), CENTRE);

    // A reset does not end the following: the next paint centres on the chunk again.
    view_.PanReset();
    Picture(view_);
    EXPECT_DOUBLE_EQ(view_.GetPan().x, -chunk->transform_.x);

    Point const pan = view_.GetPan();
    // The chunk sits on the centre pixel after the last paint, so a press there picks it up.
    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, CENTRE);
    ASSERT_EQ(view_.GetDraggedEntity(), chunk);
    QTest::mouseMove(&view_, CENTRE + QPoint(70, 70));
    Picture(view_);
    // The pan must stay as it was during the drag. Otherwise each paint would shift the world
    // under the mouse and the chunk would run away from it.
    EXPECT_DOUBLE_EQ(view_.GetPan().x, pan.x);
    EXPECT_DOUBLE_EQ(view_.GetPan().y, pan.y);
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, CENTRE + QPoint(70, 70));
}

// Select fittest and removal

TEST_F(UniverseWidgetTest, SelectFittestPicksTheFirstSwimmerWithTheMostLivingGrandchildren)
{
    auto universe = MakeEmptyUniverse();
    std::vector<std::shared_ptr<Swimmer>> swimmers;
    for (int i = 0; i < 4; ++i)
    {
        // The four swimmers stand at x = -150, -50, 50 and 150, well apart from each other and
        // from the spike.
        swimmers.push_back(Place(*universe, MakeSwimmer(-150.0 + 100.0 * i, 0.0)));
    }
    auto spike = Place(*universe, std::make_shared<Spike>(Transform{0.0, 200.0, 0.0}));
    Show(universe);
    QSignalSpy selected(&view_, &UniverseWidget::EntitySelected);

    // With no grandchildren anywhere the selection stays and is announced again; no count is added by reading.
    QTest::mouseClick(&view_, Qt::RightButton, Qt::NoModifier, PixelOf(*spike));
    view_.SelectFittestSwimmer();
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).value<std::shared_ptr<Entity>>(), spike);
    for (auto const& swimmer : swimmers)
    {
        // Looks with count and not with the index operator, which would itself add the missing
        // entry.
        EXPECT_EQ(swimmer->livingDescendants_.count(2), 0u);
    }

    // Counts by visiting order: none, 3, 5, 5; the first of the tied swimmers wins.
    std::vector<std::shared_ptr<Swimmer>> visited;
    // The tie is settled by the tree's visiting order, which need not be the order of placing, so
    // the swimmers are listed again in that order.
    for (auto const& entity : EntitiesOf(*universe))
    {
        if (auto swimmer = std::dynamic_pointer_cast<Swimmer>(entity))
        {
            visited.push_back(swimmer);
        }
    }
    ASSERT_EQ(visited.size(), 4u);
    // The key is the generation: 1 for children, 2 for grandchildren. Nine children must not
    // outweigh five grandchildren.
    visited[0]->livingDescendants_[1] = 9;
    visited[1]->livingDescendants_[2] = 3;
    visited[2]->livingDescendants_[2] = 5;
    visited[3]->livingDescendants_[2] = 5;
    view_.SelectFittestSwimmer();
    EXPECT_EQ(view_.GetSelectedEntity(), visited[2]);
    EXPECT_EQ(selected.last().at(0).value<std::shared_ptr<Entity>>(), visited[2]);
    EXPECT_EQ(visited[0]->livingDescendants_.count(2), 0u);
}

TEST_F(UniverseWidgetTest, RemovalsEmptyTheWorldOfTheirKindsOnlyAndLeaveAValidTree)
{
    // Uses the full world instead of the empty one, so that the removals have many entities of
    // mixed kinds to sort through.
    auto universe = MakeUniverse();
    auto mother = MakeSwimmer(10.0, 10.0);
    Place(*universe, mother);
    Place(*universe, std::make_shared<Egg>(std::shared_ptr<Swimmer>(mother), 0.1, Transform{12.0, 10.0, 0.0},
                                           mother->genome_, mother->genome_, 50));
    Place(*universe, std::make_shared<MeatChunk>(2.0, Transform{-30.0, 5.0, 0.0}, 0.0));
    Show(universe);
    view_.StepForwards(3);
    // Each kind must be present beforehand, or its removal would be tested on nothing.
    ASSERT_GT(CountOf<Swimmer>(*universe), 0);
    ASSERT_GT(CountOf<Egg>(*universe), 0);
    ASSERT_GT(CountOf<FoodPellet>(*universe), 0);
    ASSERT_GT(CountOf<MeatChunk>(*universe), 0);
    // Counted after the three steps, since ticks can change the numbers. No tick runs between here
    // and the comparisons.
    int const spikes = CountOf<Spike>(*universe);
    int const pellets = CountOf<FoodPellet>(*universe);
    int const chunks = CountOf<MeatChunk>(*universe);

    view_.RemoveAllSwimmers();
    // Eggs go together with the swimmers, as they would hatch into new ones.
    EXPECT_EQ(CountOf<Swimmer>(*universe), 0);
    EXPECT_EQ(CountOf<Egg>(*universe), 0);
    EXPECT_EQ(CountOf<FoodPellet>(*universe), pellets);
    EXPECT_TRUE(universe->quadTree_.Validate());

    view_.RemoveAllFood();
    // Food here means pellets only; the meat chunks stay.
    EXPECT_EQ(CountOf<FoodPellet>(*universe), 0);
    EXPECT_EQ(CountOf<MeatChunk>(*universe), chunks);
    EXPECT_EQ(CountOf<Spike>(*universe), spikes);
    EXPECT_TRUE(universe->quadTree_.Validate());
    // Ticks the thinned-out world, to show that the removals left nothing behind that breaks a
    // later update.
    view_.StepForwards(2);
    EXPECT_TRUE(universe->quadTree_.Validate());
}

// Painting

TEST_F(UniverseWidgetTest, OverlayBoxesStackAndWidenAsTheirSwitchesSay)
{
    auto universe = MakeEmptyUniverse();
    Show(universe);
    QFont tiny = view_.font();
    // The tiny font keeps the text within the boxes, so that the changed area measures the boxes
    // themselves.
    tiny.setPixelSize(4);
    view_.setFont(tiny);
    Wheel(view_, 1000);
    Wheel(view_, 1000);
    Wheel(view_, 1000);
    Wheel(view_, 1000);
    Wheel(view_, 1000);
    // Five wheel steps that each double the zoom give 2 to the power 5, which is 32.
    ASSERT_DOUBLE_EQ(view_.GetZoom(), 32.0);
    // A spike hub filling the top-left corner, so that the overlay boxes show against it.
    Point const corner = view_.TransformLocalToSimCoords({50.0, 30.0});
    Place(*universe, std::make_shared<Spike>(Transform{corner.x, corner.y, 0.0}));
    QImage const bare = Picture(view_);

    // One combination of switches, the area expected to change, and whether pixel (100, 10) lies
    // inside the top box: outside one 80 wide, inside one 110 wide.
    struct Case
    {
        bool rates;
        bool durations;
        bool unlimited;
        QRect area;
        bool wideRateBox;
    };
    // An unlimited tick rate brings up the rate box even with its switch off. Showing durations
    // widens the box to 110, and both switches together stack a second box that takes the height
    // from 35 to 65. With everything off the pictures are identical, and the area is a null
    // rectangle.
    std::vector<Case> const cases = {
        {true, false, false, QRect(0, 0, 80, 35), false},
        {false, false, true, QRect(0, 0, 80, 35), false},
        {false, true, false, QRect(0, 0, 110, 35), true},
        {true, true, false, QRect(0, 0, 110, 65), true},
        {false, false, false, QRect(), false},
    };
    for (Case const& c : cases)
    {
        view_.SetDisplayRateStats(c.rates);
        view_.SetDisplayDurationStats(c.durations);
        view_.SetLimitTickRate(!c.unlimited);
        HoldClock();
        SCOPED_TRACE(testing::Message() << "rates " << c.rates << ", durations " << c.durations << ", unlimited "
                                        << c.unlimited);
        QImage const shown = Picture(view_);
        EXPECT_EQ(ChangedArea(bare, shown), c.area);
        // The box has the background colour and the spike behind it does not, so background here
        // means that the box reaches this far.
        EXPECT_EQ(shown.pixelColor(100, 10) == BACKGROUND, c.wideRateBox);
    }
}

TEST(UniverseWidgetPaintTest, RateOverlayDrawsTwiceATickRateFirstAndNothingBeforeThereIsARate)
{
    // The fixture will not do here: its set-up shows the view and lets it paint, while this test
    // has to begin with no paint counted.
    UniverseWidget view;
    view.resize(WIDTH, HEIGHT);
    view.SetTicksPaused(true);
    view.SetFpsTarget(0.0);
    view.SetUniverse(MakeEmptyUniverse());
    view.SetDisplayRateStats(true);

    // No tick and no paint yet: neither rate exists, so the overlay takes no draw.
    std::mt19937 const before = Random::entropy_;
    Picture(view);
    EXPECT_EQ(Random::entropy_, before);

    // One paint counted: only the paint rate exists.
    std::mt19937 expected = Random::entropy_;
    // Moves the copy on by one draw, as the overlay should do with the real generator. Equal
    // states afterwards mean that exactly one draw was taken.
    Canonical(expected);
    Picture(view);
    EXPECT_EQ(Random::entropy_, expected);

    // Tick and paint rates both exist: two draws. The world's ticks draw too, so step before mirroring.
    view.StepForwards(3);
    expected = Random::entropy_;
    Canonical(expected);
    Canonical(expected);
    Picture(view);
    EXPECT_EQ(Random::entropy_, expected);

    // Durations alone take no draw, even when they have no mean yet.
    view.SetDisplayRateStats(false);
    view.SetDisplayDurationStats(true);
    expected = Random::entropy_;
    Picture(view);
    EXPECT_EQ(Random::entropy_, expected);
}

TEST_F(UniverseWidgetTest, PaintedFollowsEveryPaintWithItsStatisticsRecordedAndOnlyWholePaintsCount)
{
    Show(MakeEmptyUniverse());
    // Keeps the paint count as seen inside the handler, which shows whether the statistics were
    // updated before the signal went out.
    std::vector<std::uint64_t> countsSeen;
    QObject::connect(&view_, &UniverseWidget::Painted,
                     [this, &countsSeen] { countsSeen.push_back(view_.GetPaintDurationStats().Count()); });
    std::uint64_t const start = view_.GetPaintDurationStats().Count();

    view_.repaint();
    ASSERT_EQ(countsSeen.size(), 1u);
    EXPECT_EQ(countsSeen.back(), start + 1);

    // Repainting a 40 by 40 corner still emits Painted but leaves the count at start + 1. A
    // partial paint takes less time and would distort the durations.
    view_.repaint(QRect(0, 0, 40, 40));
    ASSERT_EQ(countsSeen.size(), 2u);
    EXPECT_EQ(countsSeen.back(), start + 1);
}

TEST_F(UniverseWidgetTest, DraggedEntityIsDrawnByTheViewWithItsOutline)
{
    auto universe = MakeEmptyUniverse();
    auto spike = Place(*universe, std::make_shared<Spike>(Transform{0.0, 0.0, 0.0}));
    Show(universe);
    Wheel(view_, 1000);
    Wheel(view_, 1000);
    // Taken before the press, while the world still draws the spike, as the reference for the
    // view's own drawing of it.
    QImage const inWorld = Picture(view_);

    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, CENTRE);
    ASSERT_EQ(view_.GetDraggedEntity(), spike);
    QImage const held = Picture(view_);
    // The outline's radius in pixels: the spike's world radius times the zoom, which is 4 after
    // two doublings.
    int const rim = static_cast<int>(spike->radius_ * view_.GetZoom());
    // The square inside the outline, clear of its pen.
    int const inside = rim * 7 / 10 - 3;
    QRect const insideRim(CENTRE.x() - inside, CENTRE.y() - inside, 2 * inside, 2 * inside);
    EXPECT_EQ(held.copy(insideRim), inWorld.copy(insideRim));
    EXPECT_EQ(held.pixelColor(CENTRE.x(), CENTRE.y() - rim), QColor(128, 128, 0));
    // The same pixel lacks the outline colour while the world draws the spike, so the outline
    // comes from the drag alone.
    EXPECT_NE(inWorld.pixelColor(CENTRE.x(), CENTRE.y() - rim), QColor(128, 128, 0));
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, CENTRE);
}

} // namespace
