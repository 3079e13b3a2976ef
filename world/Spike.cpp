/*
 * Hurts the swimmers that touch a motionless hazard and draws that hazard as a spoked wheel. Each
 * tick queries the container with the spike's own circle and passes the swimmers found to Wound,
 * which alters only their health. Damage depends on the swimmer's speed, so one at rest loses
 * nothing.
 */
#include "world/Spike.h"

#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// The spokes are drawn at steps of 2π/17 for k = 0 to 17, so the last retraces the first.
constexpr int SPOKE_COUNT = 18;
constexpr double SPOKE_STEP = 2.0 * std::numbers::pi / 17.0;

// Takes the squared length of the swimmer's velocity vector off its health, so moving backwards hurts too.
void Wound(Swimmer& swimmer)
{
    // Since sin² + cos² = 1, the rotation cancels out and the damage equals velocity_ squared.
    double const vx = swimmer.velocity_ * std::sin(swimmer.transform_.rotation);
    double const vy = swimmer.velocity_ * std::cos(swimmer.transform_.rotation);
    double const damage = vx * vx + vy * vy;
    // The cap stops health at zero: velocity 3 costs 9, so a swimmer with 5 health ends at 0, not
    // -4.
    swimmer.health_ -= std::min(damage, swimmer.health_);
}
} // namespace

Spike::Spike(Transform const& transform) : Entity(transform, 12.0, QColor(225, 225, 225, 255), 0.0, 0.0) {}

std::string_view Spike::GetName() const
{
    return "Spike";
}

std::string_view Spike::GetDescription() const
{
    return "<p>Spikes add variety to the environment. Swimmers will have to evolve strategies for avoiding them, or "
           "minimising the damage they cause. By creating areas with different survival pressures you can encourage "
           "Swimmers to speciate to more efficiently fill each unique niche</p>";
}

void Spike::TickImpl(EntityContainerInterface& container, UniverseParameters const& /*parameters*/)
{
    container.ForEachCollidingWith(Circle{Point{transform_.x, transform_.y}, radius_},
                                   [](std::shared_ptr<Entity> const& entity)
                                   {
                                       // The query reports entities of other kinds too; the cast
                                       // yields null for those and they are skipped.
                                       if (auto* swimmer = dynamic_cast<Swimmer*>(entity.get()))
                                       {
                                           Wound(*swimmer);
                                       }
                                   });
}

void Spike::DrawImpl(QPainter& painter)
{
    double const x = transform_.x;
    double const y = transform_.y;
    double const r = radius_;
    for (int k = 0; k < SPOKE_COUNT; ++k)
    {
        double const angle = k * SPOKE_STEP;
        painter.drawLine(QPointF(x, y), QPointF(x + r * std::sin(angle), y + r * std::cos(angle)));
    }
    // The box has side r, so the hub's radius is half the spike's: 6 when r is 12.
    painter.drawEllipse(QRectF(x - r / 2.0, y - r / 2.0, r, r));
}

std::vector<Property> Spike::CollectProperties() const
{
    // This is fixed text, not computed from Wound, so a change to the damage rule must be repeated
    // here.
    return {Property{"Damage", [] { return std::string("SwimmerVelocity²"); },
                     "The damage dealt to a swimmer per tick is equal to the velocity of that swimmer squared."}};
}
