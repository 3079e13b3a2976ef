/*
 * Checks how a spike hurts the swimmers it touches, and what it shows as text and as a picture.
 * The fixture places spikes and swimmers in a real quad tree and ticks only the spike, so a change
 * in health comes from the spike alone and no healing blurs it. Damage is the square of the
 * swimmer's speed, subtracted on each spike's tick and stopped at 0.
 */
#include "world/Spike.h"

#include "support/Makers.h"

#include "genetics/Genome.h"
#include "world/QuadTree.h"
#include "world/Swimmer.h"
#include "world/UniverseParameters.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace
{
class SpikeTest : public testing::Test
{
protected:
    // A swimmer without organs, touching the spike at the origin.
    std::shared_ptr<Swimmer> AddSwimmer(double x, double velocity, double rotation)
    {
        auto swimmer = worldtest::MakeSwimmer({.transform = {x, 0.0, rotation}, .energy = 0.3, .velocity = velocity});
        tree_.AddEntity(swimmer);
        return swimmer;
    }

    std::shared_ptr<Spike> AddSpike(double x)
    {
        auto spike = std::make_shared<Spike>(Transform{x, 0.0, 0.0});
        tree_.AddEntity(spike);
        return spike;
    }

    // The spike searches the tree's root for swimmers, so both must have been added to the tree
    // before this call.
    void TickSpike(Spike& spike) { spike.Tick(*tree_.root_, parameters_); }

    QuadTree tree_{Rect{-64.0, -64.0, 64.0, 64.0}};
    UniverseParameters parameters_;
};
} // namespace

TEST_F(SpikeTest, TouchingSwimmerLosesTheSquareOfItsSpeedWhateverItsDirection)
{
    struct Case
    {
        double velocity;
        double rotation;
        double health;
    };
    // A speed of 3 costs 9 health either way round, since squaring drops the sign, and a resting
    // swimmer loses nothing.
    for (Case const c : {Case{3.0, 0.0, 91.0}, Case{-3.0, 0.0, 91.0}, Case{3.0, 1.0, 91.0}, Case{0.0, 0.0, 100.0}})
    {
        // Without clearing, the entities of the previous pass would still be in the tree.
        tree_.Clear();
        auto const spike = AddSpike(0.0);
        auto const swimmer = AddSwimmer(17.0, c.velocity, c.rotation);
        TickSpike(*spike);
        EXPECT_DOUBLE_EQ(swimmer->health_, c.health) << c.velocity << " at " << c.rotation;
    }
}

TEST_F(SpikeTest, HealthNeverGoesBelowZero)
{
    auto const spike = AddSpike(0.0);
    auto const swimmer = AddSwimmer(0.0, 3.0, 0.0);
    // The hit of 9 exceeds the remaining 4, which would leave -5 without the lower limit.
    swimmer->health_ = 4.0;
    TickSpike(*spike);
    EXPECT_EQ(swimmer->health_, 0.0);
}

// Circles of radius 12 and 6 meet up to 18 apart, the rim included.
TEST_F(SpikeTest, OnlySwimmersWithinReachAreHurtAndTwoSpikesBothHurt)
{
    // From the spikes at 0 and 5 this swimmer is 18 and 13 away, so it takes two hits of 1. The
    // other is 18.5 and 13.5 away and takes one.
    auto const near = AddSwimmer(18.0, 1.0, 0.0);
    auto const far = AddSwimmer(18.5, 1.0, 0.0);
    auto const first = AddSpike(0.0);
    auto const second = AddSpike(5.0);
    TickSpike(*first);
    TickSpike(*second);
    EXPECT_DOUBLE_EQ(near->health_, 98.0);
    EXPECT_DOUBLE_EQ(far->health_, 99.0) << "beyond the first spike's reach, within the second's";
    EXPECT_DOUBLE_EQ(first->energy_, 0.0);
    EXPECT_DOUBLE_EQ(first->radius_, 12.0);
}

TEST_F(SpikeTest, EntityValuesTextsAndTheDamageRow)
{
    Spike const spike(Transform{1.0, 2.0, 3.0});
    EXPECT_EQ(spike.colour_, QColor(225, 225, 225, 255));
    EXPECT_EQ(spike.velocity_, 0.0);
    EXPECT_EQ(spike.GetName(), "Spike");
    EXPECT_EQ(spike.GetDescription(),
              "<p>Spikes add variety to the environment. Swimmers will have to evolve strategies for avoiding them, or "
              "minimising the damage they cause. By creating areas with different survival pressures you can "
              "encourage Swimmers to speciate to more efficiently fill each unique niche</p>");

    auto const rows = spike.GetProperties();
    // The first eight rows come before the spike's own one; the assertion stops the test before
    // index 8 could overrun a shorter list.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[8].name, "Damage");
    EXPECT_EQ(rows[8].value(), "SwimmerVelocity²");
    EXPECT_EQ(rows[8].description,
              "The damage dealt to a swimmer per tick is equal to the velocity of that swimmer squared.");
}

// Seventeen spokes reach the rim; the hub covers only their inner half.
TEST_F(SpikeTest, DrawsSpokesAroundAHub)
{
    Spike spike(Transform{20.0, 20.0, 0.0});
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::red);
        spike.Draw(painter);
    }
    EXPECT_EQ(image.pixelColor(20, 20), QColor(225, 225, 225));
    EXPECT_EQ(image.pixelColor(20, 30), QColor(Qt::red)) << "the spoke at k = 0 points along +y";
    // The offset (2, 9) is about 12.5 degrees off the first spoke, and the spokes are about 21.2
    // degrees apart.
    EXPECT_EQ(image.pixelColor(22, 29), QColor(Qt::black)) << "between two spokes, beyond the hub";
}
