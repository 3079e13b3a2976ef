/*
 * Implements what all entities share: the tick, movement, energy transfer, heading, drawing and
 * inspector rows. Tick runs the subclass's TickImpl first and moves the entity afterwards, so a
 * velocity or bearing set there takes effect in the same tick. Its answer tells the quad tree
 * whether the entity may have left its leaf. Energy and terminated_ are plain shared state: an
 * entity marked as terminated stays in its leaf until the tree resolves the tick.
 */
#include "world/Entity.h"

#include "foundation/Utility.h"

#include <QPainter>
#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr double MINIMUM_SPEED = 0.05;
// Applied once per step: from a speed of 1 an entity takes 29 steps, covering about 9.5 in all,
// before it is at or below MINIMUM_SPEED.
constexpr double DRAG = 0.9;
} // namespace

Entity::Entity(Transform const& transform, double radius, QColor colour, double energy, double velocity)
    : energy_(energy), transform_(transform), radius_(radius), velocity_(velocity), colour_(colour)
{
}

bool Entity::Tick(EntityContainerInterface& container, UniverseParameters const& parameters)
{
    TickImpl(container, parameters);
    ++age_;
    return Move();
}

bool Entity::Move()
{
    // Written as "not faster" so that a speed that is not a number never moves the entity.
    if (!(std::abs(velocity_) > MINIMUM_SPEED))
    {
        return false;
    }
    transform_.x += std::sin(transform_.rotation) * velocity_;
    transform_.y += std::cos(transform_.rotation) * velocity_;
    // Drag comes after the step, so the first step covers the full velocity.
    velocity_ *= DRAG;
    return true;
}

void Entity::FeedOn(Entity& prey, double amount)
{
    // Caps the gain so that feeding creates no energy: asking 0.5 of prey holding 0.3 gains 0.3,
    // leaves the prey at -0.2 and ends it. Taking exactly what it holds ends it too.
    double const gained = amount < prey.energy_ ? amount : prey.energy_;
    prey.energy_ -= amount;
    energy_ += gained;
    if (prey.energy_ <= 0.0)
    {
        prey.terminated_ = true;
    }
}

double Entity::TakeEnergy(double amount)
{
    double const given = amount < energy_ ? amount : energy_;
    // The full amount is subtracted even when less was there, so energy_ can go negative. Unlike
    // FeedOn this leaves terminated_ alone; ending the entity is up to the caller.
    energy_ -= amount;
    return given;
}

void Entity::SetBearing(double bearing)
{
    // One turn at most is added or taken away, so the bearing must lie within a turn of the range:
    // -0.5 becomes about 5.78 and 7 about 0.72.
    constexpr double fullTurn = 2.0 * std::numbers::pi;
    if (bearing < 0.0)
    {
        transform_.rotation = bearing + fullTurn;
    }
    else if (bearing > fullTurn)
    {
        transform_.rotation = bearing - fullTurn;
    }
    else
    {
        transform_.rotation = bearing;
    }
}

void Entity::Draw(QPainter& painter)
{
    painter.save();
    painter.setBrush(QBrush(colour_, Qt::SolidPattern));
    DrawImpl(painter);
    painter.restore();
}

std::vector<Property> Entity::GetProperties() const
{
    // The rows capture this bare pointer, so they must not be evaluated after the entity is
    // destroyed.
    Entity const* self = this;
    std::vector<Property> rows{
        {"Name", [self] { return fmt::format("{}", self->GetName()); }, std::string(GetDescription())},
        {"Energy", [self] { return fmt::format("{:.2f}mj", self->energy_ / 0.001); },
         "The current energy available to the entity in milli-joules."},
        {"Exists", [self] { return fmt::format("{}", !self->terminated_); },
         "True if the entity is currently part of a simulation."},
        {"Location", [self] { return fmt::format("{:.2f}", self->transform_); },
         "The location of the entity in the simulation"},
        {"Size", [self] { return fmt::format("{:.2f}", 2.0 * self->radius_); },
         "The width of the entity. All entities are considered to be circular."},
        {"Velocity", [self] { return fmt::format("{:.2f}", self->velocity_); },
         "The current velocity of the entity, in pixels per tick."},
        {"Age", [self] { return fmt::format("{}", self->age_); },
         "The number of ticks that this entity has existed within a simulation."},
        {"Colour",
         [self]
         { return fmt::format("R={}, G={}, B={}", self->colour_.red(), self->colour_.green(), self->colour_.blue()); },
         "The colour that this entity will appear to be to other entities."},
    };
    return Zoan::Combine(std::move(rows), CollectProperties());
}
