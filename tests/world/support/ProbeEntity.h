#pragma once

#include "world/Entity.h"
#include "world/EntityContainerInterface.h"

#include <QPainter>

#include <functional>
#include <memory>
#include <utility>

namespace worldtest
{

// A plain entity for exercising the tree: it does whatever its behaviour says in its tick and draws a disc.
class ProbeEntity : public Entity
{
public:
    using Behaviour = std::function<void(ProbeEntity&, EntityContainerInterface&)>;

    ProbeEntity(double x, double y, double radius = 1.0, double velocity = 0.0, double rotation = 0.0)
        : Entity(Transform{x, y, rotation}, radius, QColor(10, 20, 30), 1.0, velocity)
    {
    }

    static std::shared_ptr<ProbeEntity> At(double x, double y, double radius = 1.0)
    {
        return std::make_shared<ProbeEntity>(x, y, radius);
    }

    std::string_view GetName() const override { return "ProbeEntity"; }
    std::string_view GetDescription() const override { return "<p>A probe.</p>"; }

    Behaviour behaviour_;
    int ticks_ = 0;

protected:
    void TickImpl(EntityContainerInterface& container, UniverseParameters const&) override
    {
        ++ticks_;
        if (behaviour_)
        {
            behaviour_(*this, container);
        }
    }
    void DrawImpl(QPainter& painter) override
    {
        painter.drawEllipse(QPointF(transform_.x, transform_.y), radius_, radius_);
    }
    std::vector<Property> CollectProperties() const override { return {}; }
};

// A second kind, for clearing by kind.
class OtherProbeEntity : public ProbeEntity
{
public:
    using ProbeEntity::ProbeEntity;
    std::string_view GetName() const override { return "OtherProbeEntity"; }
};

} // namespace worldtest
