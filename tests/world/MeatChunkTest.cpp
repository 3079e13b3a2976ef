/*
 * Tests of meat chunks, which lose energy with each tick until they rot away. The energy
 * determines the radius, within limits, and the end of the chunk, so the tests set an energy, tick
 * the chunk and check size and termination on both sides of each change. Drawing is checked apart
 * from ticking, since it works from the energy and not from the stored radius.
 */
#include "world/MeatChunk.h"

#include "world/QuadTree.h"
#include "world/UniverseParameters.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace
{
// Ticks a chunk n times in a tree of its own and answers it afterwards.
void TickTimes(MeatChunk& chunk, unsigned n)
{
    // The tree serves only as the container that a tick asks for, and the chunk is not added to
    // it. Age and energy live in the chunk, so successive calls add up.
    QuadTree tree(Rect{-10.0, -10.0, 10.0, 10.0});
    UniverseParameters const parameters;
    for (unsigned i = 0; i < n; ++i)
    {
        chunk.Tick(*tree.root_, parameters);
    }
}
} // namespace

TEST(MeatChunkTest, RadiusFollowsEnergyClampedIntoItsRange)
{
    struct Case
    {
        double energy;
        double radius;
    };
    // Between the limits the radius is linear: 0.0105 lies halfway from 0.001 to 0.02 and gives
    // 2.0, halfway from 0.5 to 3.5. Energies outside that span, negative ones included, get the
    // nearest limit.
    for (Case const c :
         {Case{0.04, 3.5}, Case{0.02, 3.5}, Case{0.0105, 2.0}, Case{0.001, 0.5}, Case{0.0002, 0.5}, Case{-1.0, 0.5}})
    {
        EXPECT_DOUBLE_EQ(MeatChunk::GetMeatChunkRadius(c.energy), c.radius) << c.energy;
    }
}

TEST(MeatChunkTest, ConstructionTakesEnergyVelocityAndTheMeatColour)
{
    MeatChunk const chunk(0.04, Transform{1.0, 2.0, 0.5}, 1.25);
    EXPECT_DOUBLE_EQ(chunk.radius_, 3.5);
    EXPECT_DOUBLE_EQ(chunk.energy_, 0.04);
    EXPECT_DOUBLE_EQ(chunk.velocity_, 1.25);
    EXPECT_EQ(chunk.colour_, QColor(185, 48, 49, 255));
    EXPECT_EQ(chunk.GetName(), "MeatChunk");
    EXPECT_EQ(chunk.GetDescription(),
              "<p>Meat chunks can be eaten by swimmers as a source of energy. When a swimmer loses all of its health, "
              "all remaining energy is converted into meat chunks, which are scattered near the body of the deceased "
              "swimmer.</p>");
    EXPECT_EQ(chunk.GetProperties().size(), 8u);
}

// A chunk of 0.04 stays at full size for 346 ticks, is small enough for a filter mouth from its 537th tick and rots
// away on its 1843rd.
TEST(MeatChunkTest, RotTimingsOfADeadSwimmersChunk)
{
    MeatChunk chunk(0.04, Transform{0.0, 0.0, 0.0}, 0.0);
    // The energy starts above the 0.02 at which the radius reaches its limit, so the early loss
    // does not show in the size.
    TickTimes(chunk, 346);
    EXPECT_DOUBLE_EQ(chunk.radius_, 3.5);
    TickTimes(chunk, 1);
    EXPECT_LT(chunk.radius_, 3.5);

    // The counts are differences between running totals: 347 ticks are done, so 189 more make 536,
    // and the next one crosses 2.5.
    TickTimes(chunk, 536 - 347);
    EXPECT_GT(chunk.radius_, 2.5);
    TickTimes(chunk, 1);
    EXPECT_LE(chunk.radius_, 2.5);

    TickTimes(chunk, 1842 - 537);
    EXPECT_FALSE(chunk.terminated_);
    TickTimes(chunk, 1);
    EXPECT_TRUE(chunk.terminated_);
    EXPECT_EQ(chunk.age_, 1843u);
    // The chunk ends at the smallest radius and does not shrink to nothing.
    EXPECT_DOUBLE_EQ(chunk.radius_, 0.5);
}

TEST(MeatChunkTest, ChunkJustAboveAMillijouleRotsAwayInItsFirstTick)
{
    // The limit is tested after the tick's loss, so a chunk starting a hair above 0.001 ends in
    // that same tick with energy left over.
    MeatChunk chunk(0.001001, Transform{0.0, 0.0, 0.0}, 0.0);
    TickTimes(chunk, 1);
    EXPECT_TRUE(chunk.terminated_);
    EXPECT_LT(chunk.energy_, 0.001);
}

// The drawn size follows the energy, not the radius field.
TEST(MeatChunkTest, DrawsItsDiscFromItsEnergy)
{
    MeatChunk chunk(0.04, Transform{10.0, 10.0, 0.0}, 0.0);
    // A radius of 9 would cover the pixel at (10, 15), while the 3.5 that follows from the energy
    // does not reach it.
    chunk.radius_ = 9.0;

    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends the painting before the pixels are
        // read.
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        chunk.Draw(painter);
    }
    EXPECT_EQ(image.pixelColor(10, 10), QColor(185, 48, 49));
    EXPECT_EQ(image.pixelColor(10, 15), QColor(Qt::white));
}
