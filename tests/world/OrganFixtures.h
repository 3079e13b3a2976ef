#pragma once

#include "foundation/Geometry.h"
#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "foundation/Transform.h"
#include "genetics/Genome.h"
#include "world/Entity.h"
#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"

#include <memory>
#include <optional>
#include <vector>

// A container that reports the same entities, in order, to every query and remembers the shape it was asked
// about, so organ tests see their own filtering apart from the quad tree's geometry.
class ScriptedContainer : public EntityContainerInterface
{
public:
    void AddEntity(std::shared_ptr<Entity> const& entity) override { added.push_back(entity); }
    void ForEachCollidingWith(Point const& point, EntityCallback const& callback) const override
    {
        askedPoint = point;
        Report(callback);
    }
    void ForEachCollidingWith(Line const& /*line*/, EntityCallback const& callback) const override { Report(callback); }
    void ForEachCollidingWith(Rect const& /*rect*/, EntityCallback const& callback) const override { Report(callback); }
    void ForEachCollidingWith(Circle const& circle, EntityCallback const& callback) const override
    {
        askedCircle = circle;
        Report(callback);
    }

    std::vector<std::shared_ptr<Entity>> reported;
    std::vector<std::shared_ptr<Entity>> added;
    mutable std::optional<Point> askedPoint;
    mutable std::optional<Circle> askedCircle;

private:
    void Report(EntityCallback const& callback) const
    {
        for (auto const& entity : reported)
        {
            callback(entity);
        }
    }
};

// A plain entity of a chosen size and energy, standing for pellets, meat and anything else that is not a swimmer.
class Crumb : public Entity
{
public:
    Crumb(double radius, double energy) : Entity({0.0, 0.0, 0.0}, radius, QColor(), energy, 0.0) {}
    std::string_view GetName() const override { return "Crumb"; }
    std::string_view GetDescription() const override { return ""; }

protected:
    void TickImpl(EntityContainerInterface& /*container*/, UniverseParameters const& /*parameters*/) override {}
    void DrawImpl(QPainter& /*painter*/) override {}
    std::vector<Property> CollectProperties() const override { return {}; }
};

// A swimmer without organs, built from a hand-made phenotype: no genome expression involved.
inline std::shared_ptr<Swimmer> MakeSwimmer(Transform const& transform, double energy = 0.5, double velocity = 0.0)
{
    Phenotype phenotype;
    phenotype.brain = std::make_shared<NeuralNetwork>(1, 7, NeuralNetwork::InitialWeights::PassThrough);
    auto swimmer = std::make_shared<Swimmer>(energy, transform, nullptr, phenotype, nullptr);
    swimmer->velocity_ = velocity;
    return swimmer;
}

// A network that leaves values as they are.
inline std::shared_ptr<NeuralNetwork> PassThroughNetwork(unsigned width)
{
    return std::make_shared<NeuralNetwork>(0, width, NeuralNetwork::InitialWeights::PassThrough);
}

// A connector of rows inputs wired straight to the same-numbered outputs, of columns outputs each.
inline std::shared_ptr<NeuralNetworkConnector> StraightConnector(std::size_t rows, std::size_t columns)
{
    NeuralNetworkConnector::Connections connections(rows, std::vector<double>(columns, 0.0));
    for (std::size_t i = 0; i < rows && i < columns; ++i)
    {
        connections[i][i] = 1.0;
    }
    return std::make_shared<NeuralNetworkConnector>(std::move(connections));
}
