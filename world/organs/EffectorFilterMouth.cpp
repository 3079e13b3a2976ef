/*
 * Feeds the owner on the small entities that touch its body, whatever the brain says. The base
 * class's Tick runs the organ's network and then calls PerformActions, which ignores the outputs,
 * asks the container for what collides with the body circle and hands each entity that is small
 * enough to the owner's FeedOn. The returned cost is what brings the gain down to the advertised
 * 75%.
 */
#include "world/organs/EffectorFilterMouth.h"

#include "foundation/Geometry.h"
#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"

EffectorFilterMouth::EffectorFilterMouth(std::shared_ptr<NeuralNetwork> const& network,
                                         std::shared_ptr<NeuralNetworkConnector> const& inputConnections,
                                         Swimmer& owner)
    : Effector(network, inputConnections, owner)
{
}

std::string_view EffectorFilterMouth::GetName() const
{
    return "FilterMouth";
}

std::string EffectorFilterMouth::GetDescription() const
{
    return "<p>The filter mouth consumes any entity on contact, so long as it is small enough. It consumes food with "
           "a 75% energy efficiency.</p>";
}

void EffectorFilterMouth::Draw(QPainter& /*painter*/) const {}

double EffectorFilterMouth::PerformActions(std::vector<double> const& /*outputs*/,
                                           EntityContainerInterface const& container,
                                           UniverseParameters const& /*parameters*/)
{
    double eaten = 0.0;
    Circle const body{{owner_.transform_.x, owner_.transform_.y}, owner_.radius_};
    container.ForEachCollidingWith(body,
                                   [this, &eaten](std::shared_ptr<Entity> const& entity)
                                   {
                                       // The limit is inclusive, and nothing caps how many
                                       // entities are eaten in one tick.
                                       if (entity->radius_ <= MAX_PREY_RADIUS)
                                       {
                                           // Summed before FeedOn receives the entity, so the
                                           // total does not depend on what that call does to
                                           // energy_.
                                           eaten += entity->energy_;
                                           owner_.FeedOn(*entity, entity->energy_);
                                       }
                                   });
    // Eating 0.4 and 0.2 costs 0.15, so 0.45 is kept; touching nothing costs 0.
    return INEFFICIENCY * eaten;
}
