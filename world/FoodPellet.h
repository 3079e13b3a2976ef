#pragma once

#include "world/Entity.h"

#include <memory>
#include <string_view>
#include <vector>

class FeedDispenser;

// The swimmers' main food: a motionless pellet that frees a place in its dispenser's budget when destroyed.
class FoodPellet : public Entity
{
public:
    // A pellet of energy at transform, counted against dispenser's budget for as long as it exists.
    FoodPellet(std::shared_ptr<FeedDispenser> const& dispenser, double energy, Transform const& transform);
    // Gives the pellet's place in the budget back to its dispenser.
    ~FoodPellet() override;

    // The radius of a pellet of energy: 0.5 at 0.001, 2.5 at 0.03, extrapolated beyond.
    static double GetPelletRadius(double const& energy);

    std::string_view GetName() const override;
    std::string_view GetDescription() const override;

    std::shared_ptr<FeedDispenser> dispenser_;

protected:
    void TickImpl(EntityContainerInterface& container, UniverseParameters const& parameters) override;
    void DrawImpl(QPainter& painter) override;
    std::vector<Property> CollectProperties() const override;
};
