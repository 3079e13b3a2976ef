#include "world/organs/SenseTraitsRaycast.h"

#include "world/Entity.h"
#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"

#include <QPainter>

#include <cmath>
#include <sstream>

SenseTraitsRaycast::SenseTraitsRaycast(std::shared_ptr<NeuralNetwork> const& network,
                                       std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                       Swimmer const& owner, std::vector<TraitNormaliser>&& normalisers,
                                       Transform const& offset, double distance, double rotation)
    : SenseTraitsBase(network, outputConnections, owner, offset, std::move(normalisers)), distance_(distance),
      rotation_(rotation)
{
}

Line SenseTraitsRaycast::GetLine() const
{
    Point const start = SensingCentre();
    double const direction = SenseDirection() + rotation_;
    return {start, {start.x + distance_ * std::sin(direction), start.y + distance_ * std::cos(direction)}};
}

void SenseTraitsRaycast::FilterEntities(EntityContainerInterface const& container,
                                        DetectionCallback const& callback) const
{
    struct Nearest
    {
        Line line;
        Entity const* entity;
        double squaredDistance = 0.0;
    } nearest{GetLine(), nullptr};
    container.ForEachCollidingWith(nearest.line,
                                   [&nearest, this](std::shared_ptr<Entity> const& entity)
                                   {
                                       if (entity.get() == &owner_)
                                       {
                                           return;
                                       }
                                       double const dx = nearest.line.start.x - entity->transform_.x;
                                       double const dy = nearest.line.start.y - entity->transform_.y;
                                       double const squaredDistance = dx * dx + dy * dy;
                                       // Strictly nearer only, so of equally near entities the first reported stays.
                                       if (!nearest.entity || squaredDistance < nearest.squaredDistance)
                                       {
                                           nearest.entity = entity.get();
                                           nearest.squaredDistance = squaredDistance;
                                       }
                                   });
    if (nearest.entity)
    {
        callback(*nearest.entity);
    }
}

void SenseTraitsRaycast::Draw(QPainter& painter) const
{
    Line const line = GetLine();
    painter.setPen(QColor(0, 0, 0, 255));
    painter.drawLine(QPointF(line.start.x, line.start.y), QPointF(line.end.x, line.end.y));
}

std::string SenseTraitsRaycast::GetDescription() const
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << "<p>This sense detects the nearest entity it collides with, within its range of " << distance_
         << " pixels.</p>";
    return text.str() + DescribeInputs();
}
