#pragma once

#include "foundation/NeuralNetwork.h"
#include "genetics/Genome.h"
#include "world/EntityContainerInterface.h"
#include "world/Swimmer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A container that reports a fixed list of entities to every collision query and keeps what is added to it, so a
// test decides exactly what a swimmer or an egg finds around it. Queries and additions can be written to a log.
class FakeContainer : public EntityContainerInterface
{
public:
    explicit FakeContainer(std::vector<std::string>* log = nullptr) : log_(log) {}

    void AddEntity(std::shared_ptr<Entity> const& entity) override
    {
        Log(std::string("add ").append(entity->GetName()));
        added_.push_back(entity);
    }
    void ForEachCollidingWith(Point const&, EntityCallback const& callback) const override { Report(callback); }
    void ForEachCollidingWith(Line const&, EntityCallback const& callback) const override { Report(callback); }
    void ForEachCollidingWith(Rect const&, EntityCallback const& callback) const override { Report(callback); }
    void ForEachCollidingWith(Circle const& circle, EntityCallback const& callback) const override
    {
        lastCircle_ = circle;
        Report(callback);
    }

    // The added entities of one kind, in order of addition.
    template <typename T> std::vector<std::shared_ptr<T>> Added() const
    {
        std::vector<std::shared_ptr<T>> found;
        for (auto const& entity : added_)
        {
            if (auto typed = std::dynamic_pointer_cast<T>(entity))
            {
                found.push_back(std::move(typed));
            }
        }
        return found;
    }

    std::vector<std::shared_ptr<Entity>> colliding_;
    std::vector<std::shared_ptr<Entity>> added_;
    mutable Circle lastCircle_{};

private:
    void Log(std::string const& event) const
    {
        if (log_)
        {
            log_->push_back(event);
        }
    }
    void Report(EntityCallback const& callback) const
    {
        Log("query");
        for (auto const& entity : colliding_)
        {
            callback(entity);
        }
    }

    std::vector<std::string>* log_;
};

// A phenotype made by hand: no organs, a pass-through brain of the given layers and width, the given metabolism.
inline Phenotype HandMadePhenotype(unsigned brainLayers = 1, unsigned brainWidth = 7, double baseMetabolism = 0.0)
{
    Phenotype phenotype;
    phenotype.colour = QColor(0, 200, 0);
    phenotype.baseMetabolism = baseMetabolism;
    phenotype.brain =
        std::make_shared<NeuralNetwork>(brainLayers, brainWidth, NeuralNetwork::InitialWeights::PassThrough);
    return phenotype;
}

// A swimmer built from a phenotype without expressing any genome.
inline std::shared_ptr<Swimmer> MakeSwimmer(double energy, Phenotype const& phenotype = HandMadePhenotype(),
                                            std::shared_ptr<Swimmer> mother = nullptr,
                                            std::shared_ptr<Genome> genome = nullptr)
{
    return std::make_shared<Swimmer>(energy, Transform{0.0, 0.0, 0.0}, std::move(genome), phenotype, std::move(mother));
}
