#include "world/QuadTree.h"

#include "foundation/Prefetch.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace
{

// Leaves smaller than this are never split: entities crowded closer than that stay together.
constexpr double MINIMUM_SPLIT_SIDE = 1.0;

// The entities a new leaf has room for arriving and leaving in one tick.
constexpr std::size_t MOVES_PER_TICK_ROOM = 8;

// The part of an entity object its tick reads first (a swimmer's fields reach beyond it).
constexpr std::size_t ENTITY_PREFETCH_BYTES = 256;

using QuadPointer = std::shared_ptr<QuadTree::Quad>;

bool SameRect(Rect const& a, Rect const& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Bit for bit, so that a body matches its entity also when a value is not a number.
bool SameValue(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

// QuadTree::Quad

QuadTree::Quad::Quad(Rect const& rect, QuadTree& tree, Quad* parent) : tree_(tree), parent_(parent), rect_(rect) {}

QuadTree::Quad::Quad(Rect const& rect, QuadTree& tree, std::vector<std::shared_ptr<Quad>>&& children)
    : tree_(tree), parent_(nullptr), children_(std::move(children)), rect_(rect)
{
    for (auto const& child : children_)
    {
        child->parent_ = this;
    }
}

std::array<Rect, 4> QuadTree::Quad::Quarters(Rect const& rect)
{
    // Both midlines from the width: the quads are square.
    double const half = (rect.right - rect.left) * 0.5;
    double const mx = rect.left + half;
    double const my = rect.top + half;
    return {Rect{rect.left, rect.top, mx, my}, Rect{mx, rect.top, rect.right, my}, Rect{rect.left, my, mx, rect.bottom},
            Rect{mx, my, rect.right, rect.bottom}};
}

std::vector<std::shared_ptr<QuadTree::Quad>> QuadTree::Quad::CreateChildren(Rect rect, QuadTree& tree, Quad* parent)
{
    std::vector<std::shared_ptr<Quad>> children;
    for (Rect const& quarter : Quarters(rect))
    {
        children.push_back(std::make_shared<Quad>(quarter, tree, parent));
    }
    return children;
}

void QuadTree::Quad::Admit(std::shared_ptr<Entity>&& entity)
{
    bodies_.PushBack(BodyOf(*entity));
    entities_.push_back(std::move(entity));
}

void QuadTree::Quad::RefreshBodies()
{
    bodies_.Clear();
    for (auto const& entity : entities_)
    {
        bodies_.PushBack(BodyOf(*entity));
    }
}

void QuadTree::Quad::SyncBodies()
{
    // Only a list changed from outside the tree can have lost step with its bodies.
    if (bodies_.Size() != entities_.size())
    {
        RefreshBodies();
    }
}

void QuadTree::Quad::FlagWhenCrowded() const
{
    // A leaf over the threshold that may not split would ask, tick after tick, for a rebalance that cannot help it.
    std::uint64_t const threshold = tree_.entityTargetPerQuad_ + tree_.entityLeeway_;
    std::size_t const count = entities_.size();
    if (count >= threshold && (count == threshold || MaySplit()))
    {
        tree_.rebalanceRequired_ = true;
    }
}

void QuadTree::Quad::AddEntity(std::shared_ptr<Entity> const& entity)
{
    RehomeRecursive(entity, true);
}

void QuadTree::Quad::RehomeRecursive(std::shared_ptr<Entity> const& entity, bool queued)
{
    double const x = entity->transform_.x;
    double const y = entity->transform_.y;
    if (!std::isfinite(x) || !std::isfinite(y))
    {
        // No square contains such a centre: growing the root to find one would never end.
        entity->terminated_ = true;
        return;
    }
    Quad* quad = this;
    while (!CollisionRules::Contains(quad->rect_, x, y))
    {
        if (quad->parent_ != nullptr)
        {
            quad = quad->parent_;
        }
        else
        {
            tree_.ExpandRoot();
        }
    }
    while (!quad->IsLeaf())
    {
        quad = &quad->ChildContaining(x, y);
    }
    if (queued)
    {
        quad->arrivals_.push_back(entity);
        return;
    }
    quad->Admit(std::shared_ptr<Entity>(entity));
    quad->FlagWhenCrowded();
}

QuadTree::Quad& QuadTree::Quad::ChildContaining(double x, double y) const
{
    // The quarters share their inner edges exactly, so the top-left quarter's far edges decide.
    Rect const& topLeft = children_.front()->rect_;
    std::size_t const column = x >= topLeft.right ? 1 : 0;
    std::size_t const row = y >= topLeft.bottom ? 2 : 0;
    return *children_[row + column];
}

void QuadTree::Quad::TickRecursive(UniverseParameters const& parameters)
{
    for (auto const& child : children_)
    {
        child->TickRecursive(parameters);
    }
    SyncBodies();
    // Everything added during the tick is queued elsewhere, so entities_ keeps its size while it is walked.
    for (std::size_t i = 0; i < entities_.size(); ++i)
    {
        // Two steps ahead the entity itself, one step ahead what its tick reads beyond it.
        if (i + 2 < entities_.size())
        {
            Zoan::Prefetch(entities_[i + 2].get(), ENTITY_PREFETCH_BYTES);
        }
        if (i + 1 < entities_.size())
        {
            entities_[i + 1]->PrefetchTickData();
        }
        std::shared_ptr<Entity> const entity = entities_[i];
        bool const moved = entity->Tick(*this, parameters);
        bodies_.Set(i, BodyOf(*entity));
        if (moved && !CollisionRules::Contains(rect_, entity->transform_.x, entity->transform_.y))
        {
            departures_.push_back(entity);
            RehomeRecursive(entity, true);
        }
    }
}

void QuadTree::Quad::ResolveRecursive()
{
    std::uint64_t const target = tree_.entityTargetPerQuad_;
    std::uint64_t const leeway = tree_.entityLeeway_;
    if (!IsLeaf())
    {
        for (auto const& child : children_)
        {
            child->ResolveRecursive();
        }
        if (AreAllChildrenLeafQuads())
        {
            std::uint64_t count = 0;
            for (auto const& child : children_)
            {
                count += child->entities_.size();
            }
            if (target - leeway >= count)
            {
                tree_.rebalanceRequired_ = true;
            }
        }
        return;
    }
    // The departures follow the order of entities_, so one walk of both lists drops them, keeping the others in
    // order. A body kept is current: only an entity's own tick moves it or changes its size, and only the ended
    // entities, which go, can have a stale live flag.
    SyncBodies();
    auto departure = departures_.begin();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entities_.size(); ++i)
    {
        if (departure != departures_.end() && *departure == entities_[i])
        {
            ++departure;
            continue;
        }
        if (entities_[i]->terminated_)
        {
            continue;
        }
        if (kept != i)
        {
            entities_[kept] = std::move(entities_[i]);
            bodies_.Copy(i, kept);
        }
        ++kept;
    }
    entities_.resize(kept);
    bodies_.Resize(kept);
    departures_.clear();
    for (auto& arrival : arrivals_)
    {
        if (!arrival->terminated_)
        {
            Admit(std::move(arrival));
        }
    }
    arrivals_.clear();
    FlagWhenCrowded();
}

void QuadTree::Quad::Rebalance(std::uint64_t target, std::uint64_t leeway)
{
    RebalanceAndCount(target, leeway);
}

std::uint64_t QuadTree::Quad::RebalanceAndCount(std::uint64_t target, std::uint64_t leeway)
{
    if (IsLeaf())
    {
        std::uint64_t const count = entities_.size();
        if (ShouldSplit(target, leeway))
        {
            Split();
        }
        return count;
    }
    // Splits and merges move entities but keep their number, so the children's counts add up once, bottom-up.
    std::uint64_t count = 0;
    for (auto const& child : children_)
    {
        count += child->RebalanceAndCount(target, leeway);
    }
    if (count < target - leeway)
    {
        // Into the list this quad kept from its split, and the quads below go back to the tree for later splits.
        MoveEntitiesBelowTo(entities_);
        for (auto& child : children_)
        {
            tree_.Recycle(std::move(child));
        }
        children_.clear();
        RefreshBodies();
    }
    return count;
}

bool QuadTree::Quad::MaySplit() const
{
    if (entities_.empty() || rect_.right - rect_.left < MINIMUM_SPLIT_SIDE)
    {
        return false;
    }
    // Entities sharing one centre would all land in one quarter again, at every depth.
    Transform const& first = entities_.front()->transform_;
    return std::ranges::any_of(entities_, [&first](std::shared_ptr<Entity> const& entity)
                               { return entity->transform_.x != first.x || entity->transform_.y != first.y; });
}

bool QuadTree::Quad::ShouldSplit(std::uint64_t target, std::uint64_t leeway) const
{
    return entities_.size() > target + leeway && MaySplit();
}

void QuadTree::Quad::Split()
{
    for (Rect const& quarter : Quarters(rect_))
    {
        children_.push_back(tree_.TakeLeaf(quarter, this));
    }
    for (auto& entity : entities_)
    {
        Quad& child = ChildContaining(entity->transform_.x, entity->transform_.y);
        child.Admit(std::move(entity));
    }
    // Emptied but kept, with its capacity, for the merge that may follow.
    entities_.clear();
    bodies_.Clear();
}

std::uint64_t QuadTree::Quad::RecursiveEntityCount() const
{
    std::uint64_t count = entities_.size();
    for (auto const& child : children_)
    {
        count += child->RecursiveEntityCount();
    }
    return count;
}

std::vector<std::shared_ptr<Entity>> QuadTree::Quad::RecursivelyCollectEntities()
{
    std::vector<std::shared_ptr<Entity>> collected;
    MoveEntitiesBelowTo(collected);
    return collected;
}

void QuadTree::Quad::MoveEntitiesBelowTo(std::vector<std::shared_ptr<Entity>>& collected)
{
    if (IsLeaf())
    {
        std::ranges::move(entities_, std::back_inserter(collected));
        entities_.clear();
        bodies_.Clear();
        return;
    }
    for (auto const& child : children_)
    {
        child->MoveEntitiesBelowTo(collected);
    }
}

std::shared_ptr<QuadTree::Quad> QuadTree::Quad::GetNewRoot()
{
    if (IsLeaf())
    {
        return nullptr;
    }
    int emptyLeaves = 0;
    QuadPointer survivor;
    for (auto const& child : children_)
    {
        if (child->IsLeaf() && child->entities_.empty())
        {
            ++emptyLeaves;
        }
        else if (!survivor)
        {
            survivor = child;
        }
    }
    if (emptyLeaves != 3)
    {
        return nullptr;
    }
    survivor->parent_ = nullptr;
    QuadPointer deeper = survivor->GetNewRoot();
    return deeper ? deeper : survivor;
}

bool QuadTree::Quad::AreAllChildrenLeafQuads() const
{
    return std::ranges::all_of(children_, [](QuadPointer const& child) { return child->IsLeaf(); });
}

void QuadTree::Quad::ForEachCollidingWith(Point const& point, EntityCallback const& callback) const
{
    ForEachColliding(point, callback);
}

void QuadTree::Quad::ForEachCollidingWith(Line const& line, EntityCallback const& callback) const
{
    ForEachColliding(line, callback);
}

void QuadTree::Quad::ForEachCollidingWith(Rect const& rect, EntityCallback const& callback) const
{
    ForEachColliding(rect, callback);
}

void QuadTree::Quad::ForEachCollidingWith(Circle const& circle, EntityCallback const& callback) const
{
    ForEachColliding(circle, callback);
}

void QuadTree::Quad::ForEachRecursive(EntityCallback const& callback) const
{
    for (auto const& child : children_)
    {
        child->ForEachRecursive(callback);
    }
    for (auto const& entity : entities_)
    {
        if (!entity->terminated_)
        {
            callback(entity);
        }
    }
}

std::shared_ptr<Entity> QuadTree::Quad::PickRecursive(Rect const& box, Point const& point, bool remove)
{
    if (!CollisionRules::Overlaps(rect_, box))
    {
        return parent_ != nullptr ? parent_->PickRecursive(box, point, remove) : nullptr;
    }
    if (!IsLeaf())
    {
        for (auto const& child : children_)
        {
            if (CollisionRules::Overlaps(child->rect_, box))
            {
                if (auto picked = child->PickRecursive(box, point, remove))
                {
                    return picked;
                }
            }
        }
        return nullptr;
    }
    auto const found = std::ranges::find_if(entities_, [&point](std::shared_ptr<Entity> const& entity)
                                            { return CollisionRules::Collides(point, *entity); });
    if (found == entities_.end())
    {
        return nullptr;
    }
    std::shared_ptr<Entity> picked = *found;
    if (remove)
    {
        entities_.erase(found);
        RefreshBodies();
        if (entities_.size() <= tree_.entityTargetPerQuad_ + tree_.entityLeeway_)
        {
            tree_.rebalanceRequired_ = true;
        }
    }
    return picked;
}

void QuadTree::Quad::DrawRecursive(QPainter& painter, Rect const& box) const
{
    if (!CollisionRules::Overlaps(rect_, box))
    {
        return;
    }
    painter.save();
    QPen outline(Qt::black);
    outline.setCosmetic(true);
    painter.setPen(outline);
    painter.drawRect(QRectF(rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top));
    painter.restore();
    for (auto const& entity : entities_)
    {
        entity->Draw(painter);
    }
    for (auto const& child : children_)
    {
        child->DrawRecursive(painter, box);
    }
}

bool QuadTree::Quad::IsValid(QuadTree const& tree, std::vector<Entity const*>& seen) const
{
    if (&tree_ != &tree || !arrivals_.empty() || !departures_.empty())
    {
        return false;
    }
    if (IsLeaf())
    {
        if (bodies_.Size() != entities_.size())
        {
            return false;
        }
        for (std::size_t i = 0; i < entities_.size(); ++i)
        {
            Entity const* entity = entities_[i].get();
            if (!entity || !CollisionRules::Contains(rect_, entity->transform_.x, entity->transform_.y))
            {
                return false;
            }
            Body const body = bodies_.Get(i);
            Body const now = BodyOf(*entity);
            if (!SameValue(body.circle.centre.x, now.circle.centre.x) ||
                !SameValue(body.circle.centre.y, now.circle.centre.y) ||
                !SameValue(body.circle.radius, now.circle.radius) || body.live != now.live)
            {
                return false;
            }
            seen.push_back(entity);
        }
        return true;
    }
    if (children_.size() != 4 || !entities_.empty())
    {
        return false;
    }
    // The children must be the quarters of this quad, sharing their inner edges exactly.
    double const mx = children_[0]->rect_.right;
    double const my = children_[0]->rect_.bottom;
    Rect const& r = rect_;
    bool const quartered = rect_.left <= mx && mx <= rect_.right && rect_.top <= my && my <= rect_.bottom &&
                           SameRect(children_[0]->rect_, {r.left, r.top, mx, my}) &&
                           SameRect(children_[1]->rect_, {mx, r.top, r.right, my}) &&
                           SameRect(children_[2]->rect_, {r.left, my, mx, r.bottom}) &&
                           SameRect(children_[3]->rect_, {mx, my, r.right, r.bottom});
    if (!quartered)
    {
        return false;
    }
    return std::ranges::all_of(children_, [this, &tree, &seen](QuadPointer const& child)
                               { return child->parent_ == this && child->IsValid(tree, seen); });
}

// QuadTree

QuadTree::QuadTree(Rect const& rect)
{
    Reset(rect);
}

void QuadTree::Reset(Rect const& rect)
{
    root_ = std::make_shared<Quad>(rect, *this, nullptr);
}

void QuadTree::Clear()
{
    Reset(root_->rect_);
}

void QuadTree::AddEntity(std::shared_ptr<Entity> const& entity)
{
    root_->RehomeRecursive(entity, false);
}

void QuadTree::ForEachCollidingWith(Point const& point, EntityCallback const& callback) const
{
    root_->ForEachCollidingWith(point, callback);
}

void QuadTree::ForEachCollidingWith(Line const& line, EntityCallback const& callback) const
{
    root_->ForEachCollidingWith(line, callback);
}

void QuadTree::ForEachCollidingWith(Rect const& rect, EntityCallback const& callback) const
{
    root_->ForEachCollidingWith(rect, callback);
}

void QuadTree::ForEachCollidingWith(Circle const& circle, EntityCallback const& callback) const
{
    root_->ForEachCollidingWith(circle, callback);
}

void QuadTree::Tick(UniverseParameters const& parameters)
{
    if (rebalanceRequired_)
    {
        Rebalance();
        rebalanceRequired_ = false;
    }
    // A root expanded during the tick keeps the old root as a child, so it stays alive while it is walked.
    root_->TickRecursive(parameters);
    root_->ResolveRecursive();
}

void QuadTree::ExpandRoot()
{
    std::int64_t const count = expansionCount_++;
    QuadPointer const old = root_;
    Rect const r = old->rect_;
    double const width = r.right - r.left;
    double const height = r.bottom - r.top;
    auto const leaf = [this](Rect const& rect) { return std::make_shared<Quad>(rect, *this, nullptr); };
    // The siblings are built around the old square, so that they share its edges exactly.
    if (count % 2 == 0)
    {
        Rect const grown{r.left, r.top, r.right + width, r.bottom + height};
        root_ = std::make_shared<Quad>(grown, *this,
                                       std::vector<QuadPointer>{
                                           old,
                                           leaf({r.right, r.top, grown.right, r.bottom}),
                                           leaf({r.left, r.bottom, r.right, grown.bottom}),
                                           leaf({r.right, r.bottom, grown.right, grown.bottom}),
                                       });
    }
    else
    {
        Rect const grown{r.left - width, r.top - height, r.right, r.bottom};
        root_ = std::make_shared<Quad>(grown, *this,
                                       std::vector<QuadPointer>{
                                           leaf({grown.left, grown.top, r.left, r.top}),
                                           leaf({r.left, grown.top, r.right, r.top}),
                                           leaf({grown.left, r.top, r.left, r.bottom}),
                                           old,
                                       });
    }
}

std::shared_ptr<QuadTree::Quad> QuadTree::TakeLeaf(Rect const& rect, Quad* parent)
{
    if (spareLeaves_.empty())
    {
        // Room for as many entities as a leaf holds before it splits, and for a few comings and goings a tick, so
        // that its lists rarely grow.
        auto leaf = std::make_shared<Quad>(rect, *this, parent);
        std::size_t const room = entityTargetPerQuad_ + entityLeeway_ + 1;
        leaf->entities_.reserve(room);
        leaf->bodies_.Reserve(room);
        leaf->arrivals_.reserve(MOVES_PER_TICK_ROOM);
        leaf->departures_.reserve(MOVES_PER_TICK_ROOM);
        return leaf;
    }
    std::shared_ptr<Quad> leaf = std::move(spareLeaves_.back());
    spareLeaves_.pop_back();
    leaf->rect_ = rect;
    leaf->parent_ = parent;
    return leaf;
}

void QuadTree::Recycle(std::shared_ptr<Quad>&& quad)
{
    for (auto& child : quad->children_)
    {
        Recycle(std::move(child));
    }
    quad->children_.clear();
    quad->entities_.clear();
    quad->bodies_.Clear();
    quad->arrivals_.clear();
    quad->departures_.clear();
    quad->parent_ = nullptr;
    spareLeaves_.push_back(std::move(quad));
}

void QuadTree::ContractRoot()
{
    // The old root stays owned here until the new one has replaced it.
    QuadPointer const old = root_;
    if (QuadPointer smaller = old->GetNewRoot())
    {
        root_ = std::move(smaller);
        --expansionCount_;
    }
}

void QuadTree::Rebalance()
{
    QuadPointer const root = root_;
    root->Rebalance(entityTargetPerQuad_, entityLeeway_);
    ContractRoot();
}

void QuadTree::SetEntityTargetPerQuad(std::uint64_t target, std::uint64_t leeway)
{
    entityTargetPerQuad_ = target == 0 ? 1 : target;
    entityLeeway_ = std::min(leeway, target);
    Rebalance();
    rebalanceRequired_ = false;
}

void QuadTree::ForEach(EntityCallback const& callback) const
{
    if (root_)
    {
        root_->ForEachRecursive(callback);
    }
}

std::shared_ptr<Entity> QuadTree::PickEntity(Point const& point, bool remove)
{
    return root_->PickRecursive(CollisionRules::SearchBox(point), point, remove);
}

void QuadTree::Draw(QPainter& painter, Rect const& view) const
{
    root_->DrawRecursive(painter, CollisionRules::Grown(view, CollisionRules::SEARCH_MARGIN));
}

bool QuadTree::Validate() const
{
    if (!root_ || root_->parent_ != nullptr)
    {
        return false;
    }
    std::vector<Entity const*> seen;
    if (!root_->IsValid(*this, seen))
    {
        return false;
    }
    std::ranges::sort(seen);
    return std::ranges::adjacent_find(seen) == seen.end();
}
