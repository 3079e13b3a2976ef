/*
 * Spawns food pellets at random free spots of a disc and paces them by how full the budget is.
 * Tick calls SpawnPellet while the countdown is at or below zero; each success raises pelletCount_
 * and lengthens the countdown. The count falls again through PelletEaten, which a pellet's
 * destructor calls, so a place is freed only when the last reference to the pellet goes.
 */
#include "world/FeedDispenser.h"

#include "foundation/Random.h"
#include "world/FoodPellet.h"
#include "world/QuadTree.h"
#include "world/UniverseParameters.h"

#include <QColor>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace
{
// π² × radius² × density rather than the disc's area × density: the budget the world's food supply is tuned to.
uint32_t PelletBudget(double radius, double density)
{
    // Radius 100 at density 0.001 gives 314.16² × 0.001, about 98.7, and so 98 pellets.
    double const side = radius * std::numbers::pi;
    return static_cast<uint32_t>(side * side * density);
}
} // namespace

FeedDispenser::FeedDispenser(QuadTree& quadTree, double x, double y, double radius, double density)
    : quadTree_(quadTree), x_(x), y_(y), radius_(radius), maxPellets_(PelletBudget(radius, density))
{
}

void FeedDispenser::Tick(UniverseParameters const& parameters)
{
    unsigned failedInARow = 0;
    while (ticksTillNextPellet_ <= 0.0 && pelletCount_ < maxPellets_ && failedInARow < MAX_FAILED_ATTEMPTS_PER_TICK)
    {
        failedInARow = SpawnPellet() ? 0 : failedInARow + 1;
    }
    // Runs also in ticks that spawned nothing, so the countdown can fall well below zero and
    // several pellets may then follow in one tick.
    ticksTillNextPellet_ -= parameters.foodSpawnRate;
}

bool FeedDispenser::SpawnPellet()
{
    Point const spot = RandomSpot();
    // Tests the new pellet's whole circle, not just its centre, so the radius must match the one
    // the pellet is built with.
    if (quadTree_.CountEntities(Circle{spot, FoodPellet::GetPelletRadius(pelletEnergyContent_)}) != 0)
    {
        return false;
    }

    auto pellet =
        std::make_shared<FoodPellet>(shared_from_this(), pelletEnergyContent_, Transform{spot.x, spot.y, 0.0});
    // Inserted at once, so that later attempts of the same tick already see it.
    quadTree_.root_->RehomeRecursive(pellet, false);

    ++pelletCount_;
    double const fill = static_cast<double>(pelletCount_) / static_cast<double>(maxPellets_);
    // The wait grows with the fill: about 1 when nearly empty, 5.5 at half and 9 when full. It is
    // added rather than assigned, so the overshoot below zero still counts.
    ticksTillNextPellet_ += 10.0 * (0.1 + 0.8 * fill * fill * (fill - 2.0) * (fill - 2.0));
    return true;
}

void FeedDispenser::AddPelletsImmediately(unsigned count)
{
    // The budget is not consulted here, so pelletCount_ may pass maxPellets_; Tick then spawns
    // nothing until it has fallen below again.
    for (unsigned attempt = 0; attempt < count; ++attempt)
    {
        SpawnPellet();
    }
    ticksTillNextPellet_ = 0.0;
}

void FeedDispenser::PelletEaten()
{
    --pelletCount_;
}

void FeedDispenser::Draw(QPainter& painter) const
{
    painter.save();
    painter.setPen(QColor(0, 205, 90));
    painter.setBrush(QBrush(QColor(0, 205, 90, 190).lighter(150), Qt::SolidPattern));
    painter.drawEllipse(QRectF(x_ - radius_, y_ - radius_, 2.0 * radius_, 2.0 * radius_));
    painter.restore();
}

Point FeedDispenser::RandomSpot() const
{
    double const angle = Random::Number<double>(0.0, 2.0 * std::numbers::pi);
    double const u = Random::Number<double>(0.0, 1.0);
    // The square root evens out the density: u = 0.25 gives half the radius, and that inner disc
    // holds a quarter of the area.
    double const distance = radius_ * std::sqrt(u);
    return Point{x_ + std::cos(angle) * distance, y_ + std::sin(angle) * distance};
}
