/*
 * Implements a chunk whose energy decays a little each tick until it ends. The radius follows the
 * energy, and the quad tree takes a new body after the tick, so later collision queries see the
 * smaller size.
 */
#include "world/MeatChunk.h"

#include "foundation/RangeConverter.h"

#include <QPainter>

namespace
{
// Below this a chunk has rotted away.
constexpr double MIN_ENERGY = 0.001;
// Each tick a chunk loses this share of what it holds.
constexpr double ROT_DIVISOR = 500.0;
} // namespace

MeatChunk::MeatChunk(double const& energy, Transform const& transform, double const& velocity)
    : Entity(transform, GetMeatChunkRadius(energy), QColor(185, 48, 49, 255), energy, velocity)
{
}

double MeatChunk::GetMeatChunkRadius(double const& energy)
{
    // Halfway points follow a straight line: 0.01 gives about 1.92. Clamping keeps the radius at
    // 0.5 or more even when feeding has driven the energy below zero.
    static Zoan::RangeConverter const energyToSize({MIN_ENERGY, 0.02}, {0.5, 3.5});
    return energyToSize.ConvertAndClamp(energy);
}

std::string_view MeatChunk::GetName() const
{
    return "MeatChunk";
}

std::string_view MeatChunk::GetDescription() const
{
    return "<p>Meat chunks can be eaten by swimmers as a source of energy. When a swimmer loses all of its health, all "
           "remaining energy is converted into meat chunks, which are scattered near the body of the deceased "
           "swimmer.</p>";
}

void MeatChunk::TickImpl(EntityContainerInterface& /*container*/, UniverseParameters const& /*parameters*/)
{
    // A share of the remainder is lost, so the decay slows down and would not reach zero by
    // itself; the threshold below ends it. From 0.02 that takes about 1500 ticks.
    energy_ -= energy_ / ROT_DIVISOR;
    radius_ = GetMeatChunkRadius(energy_);
    if (energy_ < MIN_ENERGY)
    {
        terminated_ = true;
    }
}

void MeatChunk::DrawImpl(QPainter& painter)
{
    // Computed from the energy instead of radius_, because FeedOn lowers energy_ without touching
    // radius_; a bite thus shows before the chunk's next tick.
    double const rho = GetMeatChunkRadius(energy_);
    painter.drawEllipse(QRectF(transform_.x - rho, transform_.y - rho, 2.0 * rho, 2.0 * rho));
}

std::vector<Property> MeatChunk::CollectProperties() const
{
    return {};
}
