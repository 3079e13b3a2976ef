/*
 * Tests of the behaviour shared by entities, run on a probe whose tick can be scripted. A tick
 * runs the entity's own behaviour, ages it and then moves it along its heading if it is fast
 * enough, so the checks cover both the results and that order. The remaining tests call bearing,
 * energy transfer, property rows and drawing directly, without a tick. Several of them pin down
 * unusual edges, such as energy below zero or bearings outside one turn, that other code may rely
 * on.
 */
#include "world/Entity.h"

#include "world/QuadTree.h"
#include "world/UniverseParameters.h"
#include "world/support/ProbeEntity.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <limits>
#include <numbers>

using worldtest::ProbeEntity;

namespace
{

constexpr double pi = std::numbers::pi;

struct EntityTick : testing::Test
{
    QuadTree tree{{-500, -500, 500, 500}};
    UniverseParameters parameters;
};

// One movement case: dx and dy are offsets from the starting position, and moves is the value Tick
// should return.
struct MoveCase
{
    double velocity;
    double rotation;
    bool moves;
    double dx;
    double dy;
    double velocityAfter;
};

class EntityMovement : public EntityTick, public testing::WithParamInterface<MoveCase>
{
};

// The step uses the speed from before the drag, which then takes a tenth: 0.06 moves the entity by
// 0.06 and leaves 0.054. Heading 0 points along positive y and a quarter turn along positive x, so
// a speed of -1 at pi / 2 moves x by -1.
TEST_P(EntityMovement, StepsAlongHeadingWithDragOnlyAboveMinimumSpeed)
{
    MoveCase const c = GetParam();
    ProbeEntity entity({.position = {10, 20}, .velocity = c.velocity, .rotation = c.rotation});
    EXPECT_EQ(entity.Tick(tree, parameters), c.moves);
    // Compared with a tolerance because the cosine of the rounded pi / 2 is not exactly zero.
    EXPECT_NEAR(entity.transform_.x, 10 + c.dx, 1e-12);
    EXPECT_NEAR(entity.transform_.y, 20 + c.dy, 1e-12);
    EXPECT_DOUBLE_EQ(entity.velocity_, c.velocityAfter);
    EXPECT_EQ(entity.age_, 1u);
}

// The minimum of 0.05 is itself too slow, and the size of the speed is what counts, so -0.05 stays
// put while -1 moves backwards.
INSTANTIATE_TEST_SUITE_P(Speeds, EntityMovement,
                         testing::Values(MoveCase{0.05, 0, false, 0, 0, 0.05}, MoveCase{-0.05, 1, false, 0, 0, -0.05},
                                         MoveCase{0.06, 0, true, 0, 0.06, 0.054},
                                         MoveCase{-1, pi / 2, true, -1, 0, -0.9}));

TEST_F(EntityTick, SpeedAtMinimumNeverDecaysOrMoves)
{
    ProbeEntity entity({.velocity = 0.05});
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_FALSE(entity.Tick(tree, parameters));
    }
    // Compared exactly: with no drag applied below the limit, fifty ticks must leave the very same
    // value.
    EXPECT_EQ(entity.velocity_, 0.05);
    EXPECT_EQ(entity.transform_.y, 0.0);
    EXPECT_EQ(entity.age_, 50u);
}

// Only a speed greater than the minimum moves: one that is not a number is not.
TEST_F(EntityTick, SpeedThatIsNotANumberNeverMoves)
{
    // Comparisons with NaN are false, so a check turned round to skip slow entities would let this
    // one move and spoil its position.
    ProbeEntity entity({.position = {10, 20}, .velocity = std::numeric_limits<double>::quiet_NaN()});
    EXPECT_FALSE(entity.Tick(tree, parameters));
    EXPECT_EQ(entity.transform_.x, 10.0);
    EXPECT_EQ(entity.transform_.y, 20.0);
}

TEST_F(EntityTick, EntityTerminatedByItsOwnTickStillAgesAndMovesWithTheNewHeading)
{
    ProbeEntity entity({.velocity = 2.0});
    // The behaviour runs inside the tick before the movement. The new heading therefore applies at
    // once and the step of 2 goes along x instead of y.
    entity.behaviour_ = [](ProbeEntity& self, EntityContainerInterface&)
    {
        self.terminated_ = true;
        self.transform_.rotation = pi / 2;
    };
    EXPECT_TRUE(entity.Tick(tree, parameters));
    EXPECT_TRUE(entity.terminated_);
    EXPECT_EQ(entity.age_, 1u);
    EXPECT_NEAR(entity.transform_.x, 2.0, 1e-12);
    EXPECT_NEAR(entity.transform_.y, 0.0, 1e-12);
}

// One full turn is added or taken away at most, so the result can still lie outside the range from
// 0 to 2 pi.
TEST(Entity, SetBearingWrapsOnce)
{
    struct Case
    {
        double bearing;
        double expected;
    };
    // Exactly 2 pi is kept and not folded to 0. One turn is not enough for -7, which ends at about
    // -0.717, nor for 13, which ends at about 6.717.
    for (Case const c : {Case{-0.5, 2 * pi - 0.5}, Case{7, 7 - 2 * pi}, Case{2 * pi, 2 * pi}, Case{0, 0},
                         Case{-7, -7 + 2 * pi}, Case{13, 13 - 2 * pi}})
    {
        ProbeEntity entity;
        entity.SetBearing(c.bearing);
        EXPECT_DOUBLE_EQ(entity.transform_.rotation, c.expected) << "bearing " << c.bearing;
    }
    ProbeEntity entity;
    entity.SetBearing(-7);
    EXPECT_NEAR(entity.transform_.rotation, -0.717, 1e-3);
    // The second call gives the same result as on a new entity, because a bearing replaces the old
    // rotation instead of adding to it.
    entity.SetBearing(13);
    EXPECT_NEAR(entity.transform_.rotation, 6.717, 1e-3);
}

TEST(Entity, FeedOnGainsAtMostWhatThePreyHeldAndTerminatesItAtZero)
{
    struct Case
    {
        double preyEnergy;
        double amount;
        double gained;
        double preyAfter;
        bool preyTerminated;
    };
    // Asking 0.03 of a prey holding 0.02 gains 0.02 but still deducts 0.03, leaving -0.01. A prey
    // left at exactly zero is terminated too, even when the amount was zero.
    for (Case const c : {Case{0.02, 0.03, 0.02, -0.01, true}, Case{0.05, 0.03, 0.03, 0.02, false},
                         Case{0.0, 0.0, 0.0, 0.0, true}, Case{0.03, 0.03, 0.03, 0.0, true}})
    {
        ProbeEntity feeder;
        ProbeEntity prey;
        feeder.energy_ = 1.0;
        prey.energy_ = c.preyEnergy;
        feeder.FeedOn(prey, c.amount);
        EXPECT_DOUBLE_EQ(feeder.energy_, 1.0 + c.gained) << "prey " << c.preyEnergy << " amount " << c.amount;
        EXPECT_NEAR(prey.energy_, c.preyAfter, 1e-15);
        EXPECT_EQ(prey.terminated_, c.preyTerminated);
    }
}

TEST(Entity, TakeEnergyRemovesTheFullAmountAndReturnsWhatWasThere)
{
    struct Case
    {
        double energy;
        double returned;
        double left;
    };
    // Taking 0.1 from 0.05 returns 0.05 and leaves -0.05. Energy that is already negative is
    // returned as it is, so a caller adding the result would lose energy.
    for (Case const c : {Case{0.3, 0.1, 0.2}, Case{0.05, 0.05, -0.05}, Case{-0.2, -0.2, -0.3}})
    {
        ProbeEntity entity;
        entity.energy_ = c.energy;
        EXPECT_DOUBLE_EQ(entity.TakeEnergy(0.1), c.returned) << "energy " << c.energy;
        EXPECT_DOUBLE_EQ(entity.energy_, c.left);
        // Unlike FeedOn, taking energy does not terminate the entity even when it ends below zero.
        EXPECT_FALSE(entity.terminated_);
    }
}

TEST(Entity, BasePropertyRowsShowTheStateAtEachCall)
{
    ProbeEntity entity({.position = {1.5, -2}, .radius = 6});
    entity.energy_ = 0.0123;
    entity.transform_.rotation = 0.25;
    entity.velocity_ = -0.5;
    entity.colour_ = QColor(1, 2, 3, 4);

    // Rows are collected once, but each value is computed when called. They read the entity
    // itself, so it has to outlive them.
    std::vector<Property> const rows = entity.GetProperties();
    ASSERT_EQ(rows.size(), 8u);
    // Some values are converted for display: 0.0123 is shown in thousandths as 12.30mj, the radius
    // of 6 as a size of 12, and the colour without its alpha of 4.
    std::vector<std::pair<std::string, std::string>> expected{
        {"Name", "ProbeEntity"},
        {"Energy", "12.30mj"},
        {"Exists", "true"},
        {"Location", "(x=1.50, y=-2.00, rotation=0.25)"},
        {"Size", "12.00"},
        {"Velocity", "-0.50"},
        {"Age", "0"},
        {"Colour", "R=1, G=2, B=3"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(rows[i].name, expected[i].first);
        EXPECT_EQ(rows[i].value(), expected[i].second) << rows[i].name;
    }
    EXPECT_EQ(rows[0].description, "<p>A probe.</p>");
    EXPECT_EQ(rows[3].description, "The location of the entity in the simulation");
    EXPECT_EQ(rows[1].description, "The current energy available to the entity in milli-joules.");

    // These changes come after the rows were collected, so a row that had stored its text would
    // still show the old state.
    entity.terminated_ = true;
    entity.age_ = 42;
    entity.transform_.x = 7;
    EXPECT_EQ(rows[2].value(), "false");
    EXPECT_EQ(rows[6].value(), "42");
    EXPECT_EQ(rows[3].value(), "(x=7.00, y=-2.00, rotation=0.25)");
}

TEST(Entity, DrawFillsWithTheEntityColourAndKeepsThePainterState)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    ProbeEntity entity({.position = {10, 10}, .radius = 5});
    entity.colour_ = QColor(200, 30, 40);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    // Blue differs from both the entity's colour and the background, so a fill with the wrong
    // brush or a brush left changed would show.
    painter.setBrush(Qt::blue);
    entity.Draw(painter);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::blue));
    // Painting is finished before the pixels are read.
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(200, 30, 40));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
}

} // namespace
