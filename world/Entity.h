#pragma once

#include "foundation/Transform.h"
#include "world/Property.h"

#include <QColor>

#include <cstdint>
#include <string_view>
#include <vector>

class EntityContainerInterface;
class QPainter;
struct UniverseParameters;

// The base of every simulated object. Every entity counts as a circle of radius_ around its position and moves
// along its heading (sin rotation, cos rotation) at velocity_, slowed by drag after every step it takes.
// Entities are always created as shared objects; while in the world the quad tree's leaf owns them.
class Entity
{
public:
    Entity(Transform const& transform, double radius, QColor colour, double energy, double velocity);
    virtual ~Entity() = default;

    // The class name shown in the "Name" row.
    virtual std::string_view GetName() const = 0;
    // The class's fixed HTML description.
    virtual std::string_view GetDescription() const = 0;

    // One tick: the subclass's behaviour, ageing, then movement. Answers whether the entity moved.
    bool Tick(EntityContainerInterface& container, UniverseParameters const& parameters);
    // One step along the heading with drag, when faster than 0.05 in magnitude. Answers whether it moved.
    bool Move();
    // Takes amount from prey (which may go negative and is then terminated); gains at most what prey held.
    void FeedOn(Entity& prey, double amount);
    // Removes amount from this entity's energy and answers the part of it that was there.
    double TakeEnergy(double amount);
    // Sets the heading, wrapped once into [0, 2 pi].
    void SetBearing(double bearing);
    // Draws the entity with the painter's brush set to its colour; the painter's state is kept.
    void Draw(QPainter& painter);
    // The eight base rows followed by the subclass's own.
    std::vector<Property> GetProperties() const;
    // Starts loading what the entity's next tick reads beyond the entity object itself and changes nothing; the
    // quad tree calls it one entity ahead. Nothing here.
    virtual void PrefetchTickData() const {}

    double energy_;
    bool terminated_ = false;
    Transform transform_;
    double radius_;
    double velocity_;
    std::uint64_t age_ = 0;
    QColor colour_;

protected:
    // The subclass's behaviour in one tick; container is the leaf holding the entity.
    virtual void TickImpl(EntityContainerInterface& container, UniverseParameters const& parameters) = 0;
    // The subclass's drawing around its own position, with the brush already set.
    virtual void DrawImpl(QPainter& painter) = 0;
    // The subclass's own property rows.
    virtual std::vector<Property> CollectProperties() const = 0;
};
