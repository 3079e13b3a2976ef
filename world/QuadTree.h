#pragma once

#include "foundation/Geometry.h"
#include "foundation/Prefetch.h"
#include "world/CollisionRules.h"
#include "world/Entity.h"
#include "world/EntityContainerInterface.h"
#include "world/LeafBodies.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
struct UniverseParameters;

// The world's spatial index and the scheduler of entity ticks. Every entity lives in the leaf whose square contains
// its centre (left and top edges included, right and bottom excluded). The root grows when an entity goes beyond
// it and shrinks when three of its quarters are empty; crowded leaves split and sparse subtrees merge so that
// leaves hold about entityTargetPerQuad_ entities, give or take entityLeeway_.
//
// Between ticks every entity lies in exactly one leaf, the one containing its centre, and every arrivals_ and
// departures_ list is empty (Validate checks this). During a tick, additions and moves are queued and settled at the
// end of the tick, so no leaf's entity list changes while it is walked. Beside its entity list each leaf keeps the
// bodies of its entities, what the collision tests read, so that a query tests its candidates without reaching into
// the entities.
class QuadTree : public EntityContainerInterface
{
public:
    class Quad : public EntityContainerInterface
    {
    public:
        // An empty leaf.
        Quad(Rect const& rect, QuadTree& tree, Quad* parent);
        // A parentless quad adopting children, which must be the quarters of rect.
        Quad(Rect const& rect, QuadTree& tree, std::vector<std::shared_ptr<Quad>>&& children);
        // Children point back at their parent, so a quad stays where it was made.
        Quad(Quad const&) = delete;
        Quad& operator=(Quad const&) = delete;

        // The four empty quarters of rect: top-left, top-right, bottom-left, bottom-right.
        static std::vector<std::shared_ptr<Quad>> CreateChildren(Rect rect, QuadTree& tree, Quad* parent);

        // Queues the entity in the leaf containing its centre; it joins at the end of the tick.
        void AddEntity(std::shared_ptr<Entity> const& entity) override;
        // Puts the entity into the leaf containing its centre, climbing from here and growing the root as needed.
        // Queued entities join at the end of the tick; others join at once. An entity whose centre is not finite
        // belongs nowhere: it is terminated and not inserted.
        void RehomeRecursive(std::shared_ptr<Entity> const& entity, bool queued);

        // Ticks every entity below this quad, queueing those that left their leaf.
        void TickRecursive(UniverseParameters const& parameters);
        // Settles the tick: drops departed and terminated entities, admits live arrivals, flags thresholds.
        void ResolveRecursive();
        // Splits leaves holding more than target + leeway (one level per call) and merges subtrees holding fewer
        // than target - leeway. Never replaces the root: QuadTree::Rebalance shrinks it.
        void Rebalance(std::uint64_t target, std::uint64_t leeway);

        // The number of entities in the leaves below, terminated ones included, arrivals not.
        std::uint64_t RecursiveEntityCount() const;
        // Moves every leaf's entities out, in child order, leaving the leaves empty.
        std::vector<std::shared_ptr<Entity>> RecursivelyCollectEntities();
        // The quad that may replace this one as root (detached from this one), or null.
        std::shared_ptr<Quad> GetNewRoot();
        // True when no child has children (also for a leaf).
        bool AreAllChildrenLeafQuads() const;
        // The quad's square.
        Rect GetRect() const { return rect_; }
        // True when the quad has no children.
        bool IsLeaf() const { return children_.empty(); }

        // The collision queries, starting from the lowest quad above this one that holds the shape's search box
        // (the shape grown by 12) and entering only the quads that the shape touches.
        void ForEachCollidingWith(Point const& point, EntityCallback const& callback) const override;
        void ForEachCollidingWith(Line const& line, EntityCallback const& callback) const override;
        void ForEachCollidingWith(Rect const& rect, EntityCallback const& callback) const override;
        void ForEachCollidingWith(Circle const& circle, EntityCallback const& callback) const override;

        // Reports every live entity of the leaves that the shape touches and that overlap box, starting here.
        template <typename Shape, typename Callback>
        void ForEachInRecursive(Rect const& box, Shape const& shape, Callback const& callback) const;
        // Calls callback for every live entity below, children before the quad's own entities.
        void ForEachRecursive(EntityCallback const& callback) const;
        // The first entity (terminated ones included) whose circle contains point, in the leaves overlapping box;
        // removed from its leaf when remove is true.
        std::shared_ptr<Entity> PickRecursive(Rect const& box, Point const& point, bool remove);
        // Draws the outlines and entities of the quads overlapping box, each outline before what lies inside it.
        void DrawRecursive(QPainter& painter, Rect const& box) const;
        // Removes every entity that is a T from all three lists of this quad and those below; flags nothing.
        template <typename T> void ClearRecursive();

        QuadTree& tree_;
        Quad* parent_;
        std::vector<std::shared_ptr<Quad>> children_;
        Rect rect_;
        std::vector<std::shared_ptr<Entity>> entities_;
        std::vector<std::shared_ptr<Entity>> arrivals_;
        // In the order the entities stand in entities_, since the tick walks that list in order.
        std::vector<std::shared_ptr<Entity>> departures_;

    private:
        friend class QuadTree;

        // The part of an entity object a query's callback usually reads.
        static constexpr std::size_t HIT_PREFETCH_BYTES = 128;

        using Body = LeafBodies::Body;
        static Body BodyOf(Entity const& entity) { return {CollisionRules::BodyOf(entity), !entity.terminated_}; }

        template <typename Shape, typename Callback>
        void ForEachColliding(Shape const& shape, Callback const& callback) const;
        static std::array<Rect, 4> Quarters(Rect const& rect);
        std::uint64_t RebalanceAndCount(std::uint64_t target, std::uint64_t leeway);
        void MoveEntitiesBelowTo(std::vector<std::shared_ptr<Entity>>& collected);
        void Admit(std::shared_ptr<Entity>&& entity);
        void RefreshBodies();
        void SyncBodies();
        void FlagWhenCrowded() const;
        Quad& ChildContaining(double x, double y) const;
        bool MaySplit() const;
        bool ShouldSplit(std::uint64_t target, std::uint64_t leeway) const;
        void Split();
        bool IsValid(QuadTree const& tree, std::vector<Entity const*>& seen) const;

        // One body per entity of entities_, in the same order. A body is taken when its entity joins the leaf and
        // again after each of its ticks: nothing but its own tick moves an entity or changes its size, but another
        // entity's tick may end it, so a query asks the entity itself whether it is still live before reporting it.
        LeafBodies bodies_;
    };

    // A tree of one empty leaf over rect, which must be square.
    explicit QuadTree(Rect const& rect);
    // Every quad refers to its tree, so a tree stays where it was made.
    QuadTree(QuadTree const&) = delete;
    QuadTree& operator=(QuadTree const&) = delete;

    // Replaces the root by an empty leaf over rect, releasing every entity.
    void Reset(Rect const& rect);
    // Empties the tree, keeping the root's square.
    void Clear();
    // Inserts the entity into its leaf at once.
    void AddEntity(std::shared_ptr<Entity> const& entity) override;

    // The collision queries of the root quad.
    void ForEachCollidingWith(Point const& point, EntityCallback const& callback) const override;
    void ForEachCollidingWith(Line const& line, EntityCallback const& callback) const override;
    void ForEachCollidingWith(Rect const& rect, EntityCallback const& callback) const override;
    void ForEachCollidingWith(Circle const& circle, EntityCallback const& callback) const override;

    // One world tick: rebalance when flagged, tick every entity once, settle moves, births and deaths.
    void Tick(UniverseParameters const& parameters);
    // Doubles the root, alternately towards +x/+y and towards -x/-y; the old root keeps its subtree.
    void ExpandRoot();
    // Replaces the root by the smaller root it allows, if any.
    void ContractRoot();
    // Rebalances the whole tree with the current target and leeway, then shrinks the root where it can. Call it
    // after removing entities in bulk.
    void Rebalance();
    // Sets the target (1 when 0) and the leeway (at most the target), then rebalances at once.
    void SetEntityTargetPerQuad(std::uint64_t target, std::uint64_t leeway);

    // Calls callback for every live entity, leaf after leaf, depth first.
    void ForEach(EntityCallback const& callback) const;
    // The first entity whose circle contains point, terminated ones included, or null; taken out of its leaf when
    // remove is true.
    std::shared_ptr<Entity> PickEntity(Point const& point, bool remove);
    // The number of live entities the collision query with shape reports.
    template <typename Shape> std::uint32_t CountEntities(Shape const& shape) const;
    // Draws the quads and entities that meet the view grown by 12.
    void Draw(QPainter& painter, Rect const& view) const;

    // Checks the between-ticks invariants: the quads tile their parents, only leaves hold entities, no list is
    // waiting, every entity lies once in the leaf containing its centre, and every leaf's bodies are those of its
    // entities as they are now.
    bool Validate() const;

    std::shared_ptr<Quad> root_;
    std::uint64_t entityTargetPerQuad_ = 1;
    std::uint64_t entityLeeway_ = 0;
    bool rebalanceRequired_ = true;
    std::int64_t expansionCount_ = 0;

private:
    std::shared_ptr<Quad> TakeLeaf(Rect const& rect, Quad* parent);
    void Recycle(std::shared_ptr<Quad>&& quad);

    // The quads of merged subtrees, emptied but keeping the capacity of their lists, so that the splits and the
    // lists of a world in its steady state allocate nothing.
    std::vector<std::shared_ptr<Quad>> spareLeaves_;
};

template <typename T> void QuadTree::Quad::ClearRecursive()
{
    auto const isT = [](std::shared_ptr<Entity> const& entity)
    { return dynamic_cast<T const*>(entity.get()) != nullptr; };
    std::erase_if(entities_, isT);
    std::erase_if(arrivals_, isT);
    std::erase_if(departures_, isT);
    RefreshBodies();
    for (auto const& child : children_)
    {
        child->ClearRecursive<T>();
    }
}

template <typename Shape, typename Callback>
void QuadTree::Quad::ForEachInRecursive(Rect const& box, Shape const& shape, Callback const& callback) const
{
    if (!CollisionRules::Overlaps(rect_, box))
    {
        return;
    }
    if (IsLeaf())
    {
        // The geometry of a run of bodies first, starting to load the entities it hits, then the callbacks in
        // order, each entity asked at its turn whether an earlier callback ended it.
        std::size_t const count = std::min(bodies_.Size(), entities_.size());
        constexpr std::size_t RUN = 32;
        for (std::size_t start = 0; start < count; start += RUN)
        {
            std::size_t hits[RUN];
            std::size_t const hitCount = bodies_.Collect(shape, start, std::min(count, start + RUN), hits);
            for (std::size_t h = 0; h < hitCount; ++h)
            {
                Zoan::Prefetch(entities_[hits[h]].get(), HIT_PREFETCH_BYTES);
            }
            for (std::size_t h = 0; h < hitCount; ++h)
            {
                std::shared_ptr<Entity> const& entity = entities_[hits[h]];
                if (!entity->terminated_)
                {
                    callback(entity);
                }
            }
        }
        return;
    }
    for (auto const& child : children_)
    {
        if (CollisionRules::Touches(shape, child->rect_))
        {
            child->ForEachInRecursive(box, shape, callback);
        }
    }
}

template <typename Shape, typename Callback>
void QuadTree::Quad::ForEachColliding(Shape const& shape, Callback const& callback) const
{
    // Start from the lowest quad that holds the whole search box, or from the top when none does.
    Rect const box = CollisionRules::SearchBox(shape);
    Quad const* start = this;
    while (start->parent_ != nullptr && !CollisionRules::Holds(start->rect_, box))
    {
        start = start->parent_;
    }
    start->ForEachInRecursive(box, shape, callback);
}

template <typename Shape> std::uint32_t QuadTree::CountEntities(Shape const& shape) const
{
    std::uint32_t count = 0;
    root_->ForEachColliding(shape, [&count](std::shared_ptr<Entity> const&) { ++count; });
    return count;
}
