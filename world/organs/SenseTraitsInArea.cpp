#include "world/organs/SenseTraitsInArea.h"

#include "world/Entity.h"
#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"

#include <QPainter>

#include <sstream>

SenseTraitsInArea::SenseTraitsInArea(std::shared_ptr<NeuralNetwork> const& network,
                                     std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                     Swimmer const& owner, double radius, Transform const& offset,
                                     std::vector<TraitNormaliser>&& normalisers)
    : SenseTraitsBase(network, outputConnections, owner, offset, std::move(normalisers)), radius_(radius)
{
}

Circle SenseTraitsInArea::GetArea() const
{
    return {SensingCentre(), radius_};
}

void SenseTraitsInArea::FilterEntities(EntityContainerInterface const& container,
                                       DetectionCallback const& callback) const
{
    Circle const area = GetArea();
    // The query reports bodies that meet the circle; only centres strictly inside it count.
    container.ForEachCollidingWith(area,
                                   [&area, &callback, this](std::shared_ptr<Entity> const& entity)
                                   {
                                       if (entity.get() == &owner_)
                                       {
                                           return;
                                       }
                                       double const dx = area.centre.x - entity->transform_.x;
                                       double const dy = area.centre.y - entity->transform_.y;
                                       if (radius_ * radius_ > dx * dx + dy * dy)
                                       {
                                           callback(*entity);
                                       }
                                   });
}

void SenseTraitsInArea::Draw(QPainter& painter) const
{
    Point const centre = SensingCentre();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(centre.x - radius_, centre.y - radius_, 2.0 * radius_, 2.0 * radius_));
}

std::string SenseTraitsInArea::GetDescription() const
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << "<p>This sense detects every entity whose centre is within its radius of " << radius_
         << " pixels.</p><p>When multiple entities are detected by this sense, the detected trait values are all "
            "summed, then the final total is normalised</p>";
    return text.str() + DescribeInputs();
}
