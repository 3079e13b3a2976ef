/*
 * Drains energy from one swimmer or egg at the tip of a line that sticks out ahead of the owner.
 * GetProboscis works out that line from the owner's current position, heading and radius, and both
 * Draw and PerformActions use it, so the picture matches the place where the organ feeds.
 * PerformActions first searches all entities at the tip for the richest and feeds once afterwards.
 * The network's outputs play no part.
 */
#include "world/organs/EffectorProboscisMouth.h"

#include "world/Egg.h"
#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"

#include <QLineF>
#include <QPainter>

#include <cmath>
#include <iomanip>
#include <sstream>

EffectorProboscisMouth::EffectorProboscisMouth(std::shared_ptr<NeuralNetwork> const& network,
                                               std::shared_ptr<NeuralNetworkConnector> const& inputConnections,
                                               Swimmer& owner, double const& length)
    : Effector(network, inputConnections, owner), length_(length)
{
}

std::string_view EffectorProboscisMouth::GetName() const
{
    return "Proboscis";
}

std::string EffectorProboscisMouth::GetDescription() const
{
    std::ostringstream description;
    // Fixed notation with one decimal, so a length of 3.26 reads as 3.3.
    description << std::fixed << std::setprecision(1)
                << "<p>The proboscis allows an entity to leech energy directly from other swimmers, or eggs. Energy is "
                   "consumed with 100% efficiency but the rate at which energy is stolen is limited.</p>"
                << "<p>Length: " << length_ << "</p>";
    return description.str();
}

void EffectorProboscisMouth::Draw(QPainter& painter) const
{
    Line const proboscis = GetProboscis();
    painter.drawLine(QLineF(proboscis.start.x, proboscis.start.y, proboscis.end.x, proboscis.end.y));
}

Line EffectorProboscisMouth::GetProboscis() const
{
    // Heading 0 points along +y and grows towards +x, hence sine for x and cosine for y. With the
    // owner at (10, 20), radius 5 and length 3, heading 0 gives a line from (10, 25) to (10, 28),
    // and heading π/2 one from (15, 20) to (18, 20).
    double const heading = owner_.transform_.rotation;
    double const dx = std::sin(heading);
    double const dy = std::cos(heading);
    Point const start{owner_.transform_.x + owner_.radius_ * dx, owner_.transform_.y + owner_.radius_ * dy};
    return {start, {start.x + length_ * dx, start.y + length_ * dy}};
}

double EffectorProboscisMouth::PerformActions(std::vector<double> const& /*outputs*/,
                                              EntityContainerInterface const& container,
                                              UniverseParameters const& /*parameters*/)
{
    // Kept as a raw pointer beyond the callback, so the container must keep the entity alive until
    // FeedOn below has run.
    Entity* target = nullptr;
    container.ForEachCollidingWith(GetProboscis().end,
                                   [&target](std::shared_ptr<Entity> const& entity)
                                   {
                                       // Pellets, meat and other entities at the tip are passed
                                       // over, however rich they are.
                                       bool const drainable = dynamic_cast<Swimmer const*>(entity.get()) ||
                                                              dynamic_cast<Egg const*>(entity.get());
                                       if (drainable && (target == nullptr || entity->energy_ > target->energy_))
                                       {
                                           target = entity.get();
                                       }
                                   });
    if (target == nullptr)
    {
        return 0.0;
    }
    // A target holding 0.02 is drained of all 0.02, one holding 5 of 0.03; the limit applies per
    // tick, not per target.
    double const amount = target->energy_ < MAX_DRAIN ? target->energy_ : MAX_DRAIN;
    owner_.FeedOn(*target, amount);
    return amount;
}
