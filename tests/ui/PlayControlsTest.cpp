/*
 * Drives the play bar by widget name and checks what reaches the universe view: timer intervals,
 * visible button groups, tick count, zoom and pan. The speed and pause tests reduce the view's two
 * timers to one comparable value through TimersOf. The step and zoom tests hold the mouse button
 * down before releasing it, to show that the press does the work. The later tests build on the
 * start state that the first one pins down.
 */
#include "ui/support/MainWindowFixture.h"

#include <QSignalSpy>

namespace
{
using PlayControlsTest = MainWindowFixture;

// The view's timers as the play bar has left them: tick interval (-1 when stopped) and paint interval.
struct Timers
{
    int tick;
    int paint;
    bool operator==(Timers const&) const = default;
};

std::ostream& operator<<(std::ostream& out, Timers const& timers)
{
    return out << "tick " << timers.tick << " ms, paint " << timers.paint << " ms";
}

// A stopped tick timer still reports an interval, so -1 stands in for it; 0 cannot, because full
// speed runs the timer at interval 0. The paint timer must be active in each state tested here,
// paused or not.
Timers TimersOf(UniverseWidget const& view)
{
    EXPECT_TRUE(view.GetPaintTimer().isActive());
    return {view.GetTickTimer().isActive() ? view.GetTickTimer().interval() : -1, view.GetPaintTimer().interval()};
}

TEST_F(PlayControlsTest, StartsRunningAtForwardSpeed)
{
    EXPECT_TRUE(Widget<QAbstractButton>("forwardButton").isChecked());
    EXPECT_FALSE(Widget<QAbstractButton>("playPauseButton").isChecked());
    EXPECT_TRUE(Widget<QWidget>("playSpeedContainer").isVisible());
    EXPECT_FALSE(Widget<QWidget>("playStepContainer").isVisible());
    EXPECT_EQ(TimersOf(View()), (Timers{25, 25}));
}

TEST_F(PlayControlsTest, SpeedButtonsSetTheViewsRates)
{
    struct Case
    {
        char const* button;
        Timers timers;
    };
    // Each change goes through the previous speed's handler first; the new speed's settings are the ones that stay.
    for (Case const& c : {Case{"fastForwardButton", {8, 16}}, Case{"fastFastForwardButton", {2, 33}},
                          Case{"fullSpeedButton", {0, 4000}}, Case{"forwardButton", {25, 25}},
                          Case{"fullSpeedButton", {0, 4000}}, Case{"fastForwardButton", {8, 16}}})
    {
        Click(c.button);
        EXPECT_TRUE(Widget<QAbstractButton>(c.button).isChecked()) << c.button;
        EXPECT_EQ(TimersOf(View()), c.timers) << c.button;
    }

    // The checked speed cannot be unchecked, and clicking it changes nothing.
    Click("fastForwardButton");
    EXPECT_TRUE(Widget<QAbstractButton>("fastForwardButton").isChecked());
    EXPECT_EQ(TimersOf(View()), (Timers{8, 16}));
}

TEST_F(PlayControlsTest, PauseSwapsSpeedsForStepsAndResumesAtTheCurrentSpeed)
{
    Click("fullSpeedButton");
    Click("playPauseButton");
    EXPECT_TRUE(Widget<QAbstractButton>("playPauseButton").isChecked());
    EXPECT_FALSE(Widget<QWidget>("playSpeedContainer").isVisible());
    EXPECT_TRUE(Widget<QWidget>("playStepContainer").isVisible());
    // Pausing stops the ticks only: the paint interval of 4000 ms set by full speed stays, and
    // resuming brings back tick interval 0.
    EXPECT_EQ(TimersOf(View()), (Timers{-1, 4000}));

    Click("playPauseButton");
    EXPECT_TRUE(Widget<QWidget>("playSpeedContainer").isVisible());
    EXPECT_FALSE(Widget<QWidget>("playStepContainer").isVisible());
    EXPECT_EQ(TimersOf(View()), (Timers{0, 4000}));
}

TEST_F(PlayControlsTest, StepButtonsRunTheirTicksOnMouseDownWhilePaused)
{
    Pause();
    QSignalSpy ticked(&View(), &UniverseWidget::Ticked);
    for (auto [button, ticks] : {std::pair{"stepOneButton", 1u}, {"stepTenButton", 10u}, {"stepHundredButton", 100u}})
    {
        // The count is read anew for each button, since the world keeps the ticks of the earlier
        // ones: the three rounds leave it 1, 11 and 111 ticks further on.
        uint64_t const before = World()->tickCount_;
        ticked.clear();
        Press(button);
        EXPECT_EQ(World()->tickCount_, before + ticks) << button;
        EXPECT_EQ(static_cast<unsigned>(ticked.count()), ticks) << button;
        QTest::mouseRelease(&Widget<QAbstractButton>(button), Qt::LeftButton);
        SettleEvents();
        // The release must add no ticks, or one click would step twice.
        EXPECT_EQ(World()->tickCount_, before + ticks) << button;
    }
    EXPECT_FALSE(View().GetTickTimer().isActive());
}

TEST_F(PlayControlsTest, ZoomButtonsZoomOnMouseDownAndHomeResetsTheCamera)
{
    Press("zoomInButton");
    EXPECT_DOUBLE_EQ(View().GetZoom(), 1.01);
    QTest::mouseRelease(&Widget<QAbstractButton>("zoomInButton"), Qt::LeftButton);
    Click("zoomOutButton");
    // The two steps multiply and do not cancel out: 1.01 * 0.99 is 0.9999, so zoom 1 comes back
    // only through Home.
    EXPECT_DOUBLE_EQ(View().GetZoom(), 1.01 * 0.99);

    // A middle-button drag pans the view; Home brings back zoom 1 and no pan.
    QPoint const centre = View().rect().center();
    QTest::mousePress(&View(), Qt::MiddleButton, {}, centre);
    QMouseEvent move(QEvent::MouseMove, centre + QPoint(20, 10), View().mapToGlobal(centre + QPoint(20, 10)),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &move);
    QTest::mouseRelease(&View(), Qt::MiddleButton, {}, centre + QPoint(20, 10));
    SettleEvents();
    // Without a real pan here, the zero checks after Home would pass even if Home did nothing.
    ASSERT_NE(View().GetPan().x, 0.0);
    Click("zoomHomeButton");
    EXPECT_EQ(View().GetZoom(), 1.0);
    EXPECT_EQ(View().GetPan().x, 0.0);
    EXPECT_EQ(View().GetPan().y, 0.0);
}
} // namespace
