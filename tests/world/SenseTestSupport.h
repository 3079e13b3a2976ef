#pragma once

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "genetics/Genome.h"
#include "world/Entity.h"
#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"
#include "world/UniverseParameters.h"

#include <QPainter>

#include <memory>
#include <variant>
#include <vector>

// What the senses under test need around them: an owner, a network and connector of a given width, plain
// entities to detect, and a container that reports chosen entities and remembers the shape it was asked about.
namespace SenseTestSupport
{

inline std::shared_ptr<Swimmer> MakeOwner(Transform const& transform)
{
    Phenotype phenotype;
    phenotype.brain = std::make_shared<NeuralNetwork>(1, 7, NeuralNetwork::InitialWeights::PassThrough);
    return std::make_shared<Swimmer>(1.0, transform, nullptr, phenotype, nullptr);
}

// A network that leaves its inputs alone, so a sense's inputs can be read after a tick.
inline std::shared_ptr<NeuralNetwork> TransparentNetwork(unsigned width)
{
    return std::make_shared<NeuralNetwork>(0, width, NeuralNetwork::InitialWeights::PassThrough);
}

// Sense input i feeds brain input i with weight 1.
inline std::shared_ptr<NeuralNetworkConnector> IdentityConnector(unsigned inputs, unsigned outputs)
{
    NeuralNetworkConnector::Connections rows(inputs, std::vector<double>(outputs, 0.0));
    for (unsigned i = 0; i < inputs && i < outputs; ++i)
    {
        rows[i][i] = 1.0;
    }
    return std::make_shared<NeuralNetworkConnector>(std::move(rows));
}

class Blob : public Entity
{
public:
    Blob(Point position, double radius, double energy = 0.0, QColor colour = Qt::white)
        : Entity(Transform{position.x, position.y, 0.0}, radius, colour, energy, 0.0)
    {
    }
    std::string_view GetName() const override { return "Blob"; }
    std::string_view GetDescription() const override { return ""; }
    void TickImpl(EntityContainerInterface&, UniverseParameters const&) override {}
    void DrawImpl(QPainter&) override {}
    std::vector<Property> CollectProperties() const override { return {}; }
};

// Reports every entity it holds to any query, in insertion order, and keeps the last shape queried.
class ReportingContainer : public EntityContainerInterface
{
public:
    using Shape = std::variant<std::monostate, Point, Line, Rect, Circle>;

    std::vector<std::shared_ptr<Entity>> entities;
    mutable Shape lastQuery;
    mutable int queries = 0;

    void AddEntity(std::shared_ptr<Entity> const& entity) override { entities.push_back(entity); }
    void ForEachCollidingWith(Point const& point, EntityCallback const& callback) const override
    {
        Report(point, callback);
    }
    void ForEachCollidingWith(Line const& line, EntityCallback const& callback) const override
    {
        Report(line, callback);
    }
    void ForEachCollidingWith(Rect const& rect, EntityCallback const& callback) const override
    {
        Report(rect, callback);
    }
    void ForEachCollidingWith(Circle const& circle, EntityCallback const& callback) const override
    {
        Report(circle, callback);
    }

private:
    void Report(Shape shape, EntityCallback const& callback) const
    {
        lastQuery = shape;
        ++queries;
        for (auto const& entity : entities)
        {
            callback(entity);
        }
    }
};

} // namespace SenseTestSupport
