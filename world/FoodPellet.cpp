/*
 * Defines a passive pellet whose lifetime is its place in the dispenser's budget. It has no
 * behaviour of its own and starts with velocity 0, so Entity::Tick only ages it unless something
 * else sets it moving.
 */
#include "world/FoodPellet.h"

#include "foundation/RangeConverter.h"
#include "world/FeedDispenser.h"

#include <QPainter>

FoodPellet::FoodPellet(std::shared_ptr<FeedDispenser> const& dispenser, double energy, Transform const& transform)
    : Entity(transform, GetPelletRadius(energy), QColor(15, 235, 15, 255), energy, 0.0), dispenser_(dispenser)
{
}

FoodPellet::~FoodPellet()
{
    // The shared pointer keeps the dispenser alive until this call. The dispenser counts the
    // pellet after placing it, so creation and destruction balance.
    dispenser_->PelletEaten();
}

double FoodPellet::GetPelletRadius(double const& energy)
{
    // Built once, on first use. An energy of 0.01 lies 0.009 / 0.029 of the way along, giving a
    // radius of about 1.12.
    static Zoan::RangeConverter const energyToSize({0.001, 0.03}, {0.5, 2.5});
    return energyToSize.Convert(energy);
}

std::string_view FoodPellet::GetName() const
{
    return "FoodPellet";
}

std::string_view FoodPellet::GetDescription() const
{
    return "<p>Food pellets are spawned into the game by 'Feed Dispensers'. The can be eaten by swimmers as a source "
           "of energy.</p>";
}

void FoodPellet::TickImpl(EntityContainerInterface& /*container*/, UniverseParameters const& /*parameters*/) {}

void FoodPellet::DrawImpl(QPainter& painter)
{
    painter.drawEllipse(QRectF(transform_.x - radius_, transform_.y - radius_, 2.0 * radius_, 2.0 * radius_));
}

std::vector<Property> FoodPellet::CollectProperties() const
{
    return {};
}
