#pragma once

#include "foundation/Geometry.h"
#include "world/Entity.h"
#include "world/EntityContainerInterface.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace worldtest
{

// A container that reports the same chosen entities, in order, to every query and keeps what is added to it, so a
// test decides exactly what an organ, a swimmer or an egg finds around it apart from the quad tree's geometry.
class FakeContainer : public EntityContainerInterface
{
public:
    using Shape = std::variant<std::monostate, Point, Line, Rect, Circle>;

    // Queries and additions are written to log, when one is given, as "query" and "add <name>".
    explicit FakeContainer(std::vector<std::string>* log = nullptr) : log_(log) {}

    void AddEntity(std::shared_ptr<Entity> const& entity) override
    {
        Log(std::string("add ").append(entity->GetName()));
        added.push_back(entity);
    }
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

    // The added entities of one kind, in order of addition.
    template <typename T> std::vector<std::shared_ptr<T>> Added() const
    {
        std::vector<std::shared_ptr<T>> found;
        for (auto const& entity : added)
        {
            if (auto typed = std::dynamic_pointer_cast<T>(entity))
            {
                found.push_back(std::move(typed));
            }
        }
        return found;
    }

    std::vector<std::shared_ptr<Entity>> reported;
    std::vector<std::shared_ptr<Entity>> added;
    mutable Shape lastQuery;
    mutable int queries = 0;

private:
    void Log(std::string const& event) const
    {
        if (log_)
        {
            log_->push_back(event);
        }
    }
    void Report(Shape const& shape, EntityCallback const& callback) const
    {
        Log("query");
        lastQuery = shape;
        ++queries;
        for (auto const& entity : reported)
        {
            callback(entity);
        }
    }

    std::vector<std::string>* log_;
};

} // namespace worldtest
