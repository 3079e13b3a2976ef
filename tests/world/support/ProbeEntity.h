#pragma once

#include "foundation/Geometry.h"
#include "world/Entity.h"
#include "world/EntityContainerInterface.h"

#include <QColor>
#include <QPainter>

#include <functional>
#include <memory>

namespace worldtest
{

// What a probe is made of; each field left out keeps its plain default.
struct ProbeSetup
{
    Point position{0.0, 0.0};
    double radius = 1.0;
    double energy = 1.0;
    QColor colour = QColor(10, 20, 30);
    double velocity = 0.0;
    double rotation = 0.0;
};

// A plain entity standing for pellets, meat and anything else that is not a swimmer: it does whatever its
// behaviour says in its tick and draws a disc.
class ProbeEntity : public Entity
{
public:
    using Behaviour = std::function<void(ProbeEntity&, EntityContainerInterface&)>;

    explicit ProbeEntity(ProbeSetup const& setup = {})
        : Entity(Transform{setup.position.x, setup.position.y, setup.rotation}, setup.radius, setup.colour,
                 setup.energy, setup.velocity)
    {
    }

    // A shared probe made of setup.
    static std::shared_ptr<ProbeEntity> Make(ProbeSetup const& setup = {})
    {
        return std::make_shared<ProbeEntity>(setup);
    }
    // A shared probe at (x, y) of the given radius, otherwise plain: the tree tests' usual entity.
    static std::shared_ptr<ProbeEntity> At(double x, double y, double radius = 1.0)
    {
        return Make({.position = {x, y}, .radius = radius});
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
