/*
 * Senses whatever covers one point that follows the owner. GetPoint supplies that point to both
 * the container query and the drawing, so the ring marks the place actually tested. Nothing is
 * kept between calls.
 */
#include "world/organs/SenseTraitsTouching.h"

#include "world/Entity.h"
#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"

#include <QPainter>

SenseTraitsTouching::SenseTraitsTouching(std::shared_ptr<NeuralNetwork> const& network,
                                         std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                         Swimmer const& owner, Transform offset,
                                         std::vector<TraitNormaliser>&& normalisers)
    : SenseTraitsBase(network, outputConnections, owner, offset, std::move(normalisers))
{
}

Point SenseTraitsTouching::GetPoint() const
{
    return SensingCentre();
}

void SenseTraitsTouching::FilterEntities(EntityContainerInterface const& container,
                                         DetectionCallback const& callback) const
{
    container.ForEachCollidingWith(GetPoint(),
                                   [&callback, this](std::shared_ptr<Entity> const& entity)
                                   {
                                       // Compares addresses, so only this very swimmer is skipped;
                                       // without the check, a point inside the owner's body could
                                       // report the owner.
                                       if (entity.get() != &owner_)
                                       {
                                           callback(*entity);
                                       }
                                   });
}

void SenseTraitsTouching::Draw(QPainter& painter) const
{
    Point const point = GetPoint();
    painter.setPen(QColor(255, 0, 0, 255));
    painter.setBrush(QBrush(QColor(0, 0, 0, 0), Qt::SolidPattern));
    // QRectF takes a top-left corner and a size, so a point at (5, 3) gives a box from (4, 2) to
    // (6, 4): a ring of radius 1 centred on it.
    painter.drawEllipse(QRectF(point.x - 1.0, point.y - 1.0, 2.0, 2.0));
}

std::string SenseTraitsTouching::GetDescription() const
{
    return "<p>This sense detects all entities touching it, except the owner.</p><p>When multiple entities are "
           "touching this sense, the detected trait values are all summed, then the final total is normalised</p>" +
           DescribeInputs();
}
