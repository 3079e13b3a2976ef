/*
 * Checks what happens while a tick runs and when it settles: additions, moves and terminations
 * made during the tick take effect in the leaves' lists at its end, while queries made meanwhile
 * still see the old lists. The first tests script single entities through behaviour_ and rely on
 * the tick order, which is insertion order within a leaf and child order between leaves. Others
 * cover the rebalance flag and the replacement of the root. The randomised suite then drives a
 * tree from a seed and compares it after each tick with the test's own record and with a plain
 * search of the leaves.
 */
#include "world/QuadTree.h"

#include "world/UniverseParameters.h"
#include "world/support/ProbeEntity.h"
#include "world/support/ProbeTree.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>
#include <set>

using worldtest::OtherProbeEntity;
using worldtest::ProbeEntity;
using worldtest::ProbeSetup;
using worldtest::ProbeTree;

namespace
{

// A rotation of half this value points towards greater x, so an entity at x = -1 with velocity 2
// is at x = 1 after one tick. The border crossings below count on that.
constexpr double pi = std::numbers::pi;

// Four leaves meeting at (0, 0) that stay put: with T = L = 100 no leaf splits below 201 entities and nothing
// merges.
struct FourLeaves : ProbeTree
{
    FourLeaves()
    {
        // Has to come before the children are made: it rebalances the empty tree and clears the
        // flag that a new tree starts with, so no pending rebalance disturbs the four leaves in
        // the first tick.
        tree.SetEntityTargetPerQuad(100, 100);
        tree.root_->children_ = QuadTree::Quad::CreateChildren(tree.root_->rect_, tree, tree.root_.get());
    }

    // 0 is the top-left leaf, 1 top-right, 2 bottom-left and 3 bottom-right. The lookup goes
    // through the current root, so after the root has grown the same number means a different
    // quad.
    QuadTree::Quad& Leaf(std::size_t child) { return *tree.root_->children_[child]; }
};

struct QuadTreeTick : testing::Test, FourLeaves
{
};

// Compares pointers, so another entity at the same place does not count.
bool Contains(std::vector<std::shared_ptr<Entity>> const& list, std::shared_ptr<Entity> const& entity)
{
    return std::ranges::find(list, entity) != list.end();
}

TEST_F(QuadTreeTick, EntityAddedDuringATickJoinsAtItsEndAndIsFirstTickedInTheNext)
{
    // Inserted before the watcher into the same leaf and therefore ticked first: the egg has
    // already been added when the watcher makes its query.
    auto const layer = Insert(-100, -100);
    auto const watcher = Insert(-90, -100);
    std::shared_ptr<ProbeEntity> egg;
    layer->behaviour_ = [&egg](ProbeEntity& self, EntityContainerInterface& container)
    {
        // Lays one egg only; without this check the second tick would add another and the counts
        // below would no longer hold.
        if (!egg)
        {
            egg = ProbeEntity::At(self.transform_.x, self.transform_.y + 1);
            container.AddEntity(egg);
        }
    };
    std::vector<std::uint32_t> seen;
    watcher->behaviour_ = [&seen](ProbeEntity&, EntityContainerInterface& container)
    {
        std::uint32_t count = 0;
        container.ForEachCollidingWith(Point{-100, -99}, [&count](std::shared_ptr<Entity> const&) { ++count; });
        seen.push_back(count);
    };
    tree.Tick(parameters);
    ASSERT_TRUE(egg);
    EXPECT_EQ(egg->ticks_, 0);
    EXPECT_TRUE(Contains(Leaf(0).entities_, egg));
    tree.Tick(parameters);
    EXPECT_EQ(egg->ticks_, 1);
    // The layer covers the point too: it is reported in both ticks, the egg only in the second.
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(QuadTreeTick, EntityTerminatedEarlierInTheTickIsStillTickedThenDropped)
{
    auto const killer = Insert(-100, -100);
    auto const victim = Insert(-50, -50);
    // The killer was inserted first, so the victim is already terminated when its own turn comes.
    // The tick still runs it once, hence ticks_ and age_ of 1, and it is dropped when the leaf
    // settles.
    killer->behaviour_ = [victim](ProbeEntity& self, EntityContainerInterface&) { self.FeedOn(*victim, 5.0); };
    tree.Tick(parameters);
    EXPECT_TRUE(victim->terminated_);
    EXPECT_EQ(victim->ticks_, 1);
    EXPECT_EQ(victim->age_, 1u);
    EXPECT_FALSE(Contains(Leaf(0).entities_, victim));
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTick, EntityTerminatedEarlierInTheTickIsNotReportedToLaterQueries)
{
    auto const killer = Insert(-100, -100);
    auto const victim = Insert(-50, -50);
    auto const watcher = Insert(-60, -50);
    killer->behaviour_ = [victim](ProbeEntity& self, EntityContainerInterface&) { self.FeedOn(*victim, 5.0); };
    std::vector<Entity const*> seen;
    watcher->behaviour_ = [&seen](ProbeEntity&, EntityContainerInterface& container)
    {
        // The watcher at x = -60 and the victim at x = -50 both lie 5 from the centre, well within
        // the radius of 10. The victim can thus be absent only because it was terminated, although
        // it is still in the leaf's list.
        container.ForEachCollidingWith(Circle{{-55, -50}, 10}, [&seen](std::shared_ptr<Entity> const& entity)
                                       { seen.push_back(entity.get()); });
    };
    tree.Tick(parameters);
    EXPECT_EQ(seen, std::vector<Entity const*>{watcher.get()});
}

TEST_F(QuadTreeTick, SettlingDropsEveryDepartureAndEndedEntityKeepingTheOrderOfTheRest)
{
    // Six in the top-left leaf: the second and the fifth cross x = 0 into the top-right leaf, the third ends.
    std::vector<std::shared_ptr<ProbeEntity>> row;
    for (int i = 0; i < 6; ++i)
    {
        // The entities at index 1 and 4 go from x = -1 to x = 1; the others have velocity 0 and
        // stay.
        bool const crosses = i == 1 || i == 4;
        row.push_back(
            ProbeEntity::Make({.position = {-1.0, -100.0 - i}, .velocity = crosses ? 2.0 : 0.0, .rotation = pi / 2}));
        tree.AddEntity(row.back());
    }
    row[2]->behaviour_ = [](ProbeEntity& self, EntityContainerInterface&) { self.terminated_ = true; };
    tree.Tick(parameters);
    // The order matters because ticking and picking follow it. Filling a gap with the last entity
    // would put row[5] ahead of row[3] and fail here.
    EXPECT_EQ(Leaf(0).entities_, (std::vector<std::shared_ptr<Entity>>{row[0], row[3], row[5]}));
    EXPECT_EQ(Leaf(1).entities_, (std::vector<std::shared_ptr<Entity>>{row[1], row[4]}));
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTick, EntityAddedAndTerminatedInOneTickNeverJoins)
{
    auto const parent = Insert(-100, -100);
    std::shared_ptr<ProbeEntity> stillborn;
    parent->behaviour_ = [&stillborn](ProbeEntity&, EntityContainerInterface& container)
    {
        if (!stillborn)
        {
            stillborn = ProbeEntity::At(200, 200);
            container.AddEntity(stillborn);
            // Terminated after it was added, so the insertion cannot have turned it away: the flag
            // has to be looked at again when the waiting entities join their leaves.
            stillborn->terminated_ = true;
        }
    };
    tree.Tick(parameters);
    EXPECT_EQ(tree.root_->RecursiveEntityCount(), 1u);
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTick, MovedEntityIsFoundOnlyThroughItsOldLeafUntilTheTickEnds)
{
    // Moves from the top-left leaf across x = 0 into the top-right one; the watcher in the top-right leaf ticks
    // after it.
    auto const mover = ProbeEntity::Make({.position = {-1, -100}, .velocity = 2.0, .rotation = pi / 2});
    tree.AddEntity(mover);
    auto const watcher = Insert(100, -100);
    std::uint32_t byPoint = 0;
    std::uint32_t byCircle = 0;
    watcher->behaviour_ = [&](ProbeEntity&, EntityContainerInterface& container)
    {
        // The mover is already at (1, -100) but still listed in the top-left leaf. A point query
        // searches just the leaf containing the point, here the top-right one, and so misses it.
        container.ForEachCollidingWith(Point{1, -100}, [&byPoint](std::shared_ptr<Entity> const&) { ++byPoint; });
        // This circle spans x from -0.5 to 2.5, so the top-left leaf is searched as well, and the
        // mover is tested there at its new position.
        container.ForEachCollidingWith(Circle{{1, -100}, 1.5},
                                       [&byCircle](std::shared_ptr<Entity> const&) { ++byCircle; });
    };
    tree.Tick(parameters);
    EXPECT_EQ(byPoint, 0u) << "the point lies in the new leaf only";
    EXPECT_EQ(byCircle, 1u) << "the circle reaches into the old leaf";
    EXPECT_FALSE(Contains(Leaf(0).entities_, mover));
    EXPECT_TRUE(Contains(Leaf(1).entities_, mover));
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTick, EntityThatMovedAwayAndWasTerminatedLaterLeavesBothLeaves)
{
    auto const mover = ProbeEntity::Make({.position = {-1, -100}, .velocity = 2.0, .rotation = pi / 2});
    tree.AddEntity(mover);
    auto const killer = Insert(100, -100);
    // The killer's leaf ticks after the mover's, so by now the mover has crossed the border and is
    // due to leave one leaf and join the other. Ending it must cancel the joining without
    // cancelling the leaving; the one entity counted below is the killer.
    killer->behaviour_ = [mover](ProbeEntity&, EntityContainerInterface&) { mover->terminated_ = true; };
    tree.Tick(parameters);
    EXPECT_EQ(tree.root_->RecursiveEntityCount(), 1u);
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTick, EntityLeavingTheRootGrowsItDuringTheTick)
{
    // Moves from 499 to 504, past the right edge at 500. The root grows to (-500, -500, 1500,
    // 1500) while its old self is still being ticked, and the runner belongs in the new top-right
    // quarter, which starts at x = 500.
    auto const runner = ProbeEntity::Make({.position = {499, 0}, .velocity = 5.0, .rotation = pi / 2});
    tree.AddEntity(runner);
    auto const oldRoot = tree.root_;
    tree.Tick(parameters);
    EXPECT_EQ(tree.expansionCount_, 1);
    EXPECT_EQ(tree.root_->children_[0], oldRoot);
    EXPECT_TRUE(Contains(tree.root_->children_[1]->entities_, runner));
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTick, ResolveFlagsCrowdedLeavesAndSparseParents)
{
    // Set directly, without a rebalance. The limits become 3 + 1 = 4 for a crowded leaf and 3 - 1
    // = 2 for leaves sparse enough to merge.
    tree.entityTargetPerQuad_ = 3;
    tree.entityLeeway_ = 1;
    for (int i = 0; i < 3; ++i)
    {
        Insert(-100 - i, -100);
    }
    tree.rebalanceRequired_ = false;
    tree.root_->ResolveRecursive();
    EXPECT_FALSE(tree.rebalanceRequired_) << "3 entities: below 4 and above 2";
    Insert(-200, -100);
    // The fourth insertion reaches the limit and raises the flag itself, so it is cleared again to
    // show that resolving raises it too.
    tree.rebalanceRequired_ = false;
    tree.root_->ResolveRecursive();
    EXPECT_TRUE(tree.rebalanceRequired_) << "a leaf at T + L";

    // A second tree, because the first now has a crowded leaf, which would raise the flag whatever
    // the parent's total. Here no leaf holds more than one entity, and the total of 2 just meets
    // the merge limit.
    FourLeaves sparse;
    sparse.tree.entityTargetPerQuad_ = 3;
    sparse.tree.entityLeeway_ = 1;
    sparse.Insert(-100, -100);
    sparse.Insert(100, 100);
    sparse.tree.rebalanceRequired_ = false;
    sparse.tree.root_->ResolveRecursive();
    EXPECT_TRUE(sparse.tree.rebalanceRequired_) << "leaves holding T - L together";
}

// A rebalance cannot split a leaf whose entities share one centre, so such a leaf asks for none however crowded it
// is; at exactly T + L a leaf still asks.
TEST(QuadTreeFlags, CrowdedLeafThatMayNotSplitAsksForNoRebalance)
{
    struct Case
    {
        std::vector<Point> centres;
        bool flagged;
    };
    // The probe tree keeps its initial target 1 and leeway 0, so the limit is 1. Three entities on
    // one centre exceed it but cannot be parted; moving one of them to x = 6 makes a split
    // possible; a single entity is exactly at the limit.
    for (Case const& c :
         {Case{{{5, 5}, {5, 5}, {5, 5}}, false}, Case{{{5, 5}, {6, 5}, {5, 5}}, true}, Case{{{5, 5}}, true}})
    {
        ProbeTree probes;
        for (Point const& centre : c.centres)
        {
            probes.Insert(centre.x, centre.y);
        }
        // The insertions may have raised the flag, so it is cleared to leave the answer to
        // ResolveRecursive alone.
        probes.tree.rebalanceRequired_ = false;
        probes.tree.root_->ResolveRecursive();
        EXPECT_EQ(probes.tree.rebalanceRequired_, c.flagged) << c.centres.size() << " entities";
    }
}

// The root can shrink during a tick's rebalance while nothing else holds it; the old root must outlive the swap.
TEST(QuadTreeRootSwap, TickAndBulkRemovalShrinkTheRootSafely)
{
    UniverseParameters const parameters;
    QuadTree tree({-500, -500, 500, 500});
    for (int i = 0; i < 40; ++i)
    {
        tree.AddEntity(std::make_shared<OtherProbeEntity>(ProbeSetup{.position = {100.0 + i, 100.0 + i % 7}}));
    }
    tree.AddEntity(ProbeEntity::At(-400, -400));
    tree.SetEntityTargetPerQuad(4, 1);
    tree.Tick(parameters);
    tree.Tick(parameters);
    EXPECT_TRUE(tree.Validate());

    tree.root_->ClearRecursive<OtherProbeEntity>();
    // A weak pointer, so that the test does not itself keep the old root alive and hide a use of
    // it after the swap.
    std::weak_ptr<QuadTree::Quad> const oldRoot = tree.root_;
    // The clearing leaves one entity, under the merge limit of 4 - 1 = 3, so this call folds the
    // whole tree into one leaf.
    tree.Rebalance();
    EXPECT_TRUE(tree.root_->IsLeaf());
    EXPECT_EQ(tree.root_->entities_.size(), 1u);
    EXPECT_TRUE(tree.Validate());

    // Only the far corner's entity is left: a crowd far away in one quarter lets the root contract in a tick.
    for (int i = 0; i < 10; ++i)
    {
        // Eleven entities now share the top-left quarter, above the limit of 5, and their centres
        // differ, so the leaf may split. With the other quarters empty the root then contracts,
        // which lowers the expansion count.
        tree.AddEntity(ProbeEntity::At(-400.5 + i * 0.01, -400.5));
    }
    std::int64_t const expansions = tree.expansionCount_;
    tree.Tick(parameters);
    EXPECT_LT(tree.expansionCount_, expansions);
    EXPECT_TRUE(oldRoot.expired());
    EXPECT_TRUE(tree.Validate());
}

// Random inserts, moves, births, deaths, picks, clears and retunings: after every tick the tree holds exactly the
// live entities, each in the leaf containing its centre, and every query reports exactly the colliding entities of
// the leaves its shape touches.
class QuadTreeRandomised : public testing::TestWithParam<unsigned>
{
protected:
    // The one source of chance, also for the behaviours that run inside a tick. Adding, removing
    // or reordering a draw, or changing the order in which entities are ticked or reported,
    // therefore changes the rest of a seed's run.
    std::mt19937 engine_{GetParam()};
    QuadTree tree_{{-500, -500, 500, 500}};
    // Holds each entity made, ended ones included, and is not pruned. That keeps the objects
    // alive, so the raw pointers compared below cannot refer to a new entity at a reused address.
    std::vector<std::shared_ptr<ProbeEntity>> all_;

    double Uniform(double min, double max) { return std::uniform_real_distribution<double>(min, max)(engine_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    // Records the entity in all_ but does not put it into the tree. The caller must add it, or the
    // next CheckTree finds a live entity that the tree does not visit.
    std::shared_ptr<ProbeEntity> Make(double x, double y)
    {
        // Drawn in a fixed order (rotation, speed, radius), so that each seed always builds the same world.
        double const rotation = Uniform(0, 2 * pi);
        // About half the entities stand still, and for those the second number is not drawn.
        double const velocity = Chance(0.5) ? Uniform(-30, 30) : 0.0;
        double const radius = Uniform(0.2, 8);
        auto entity =
            ProbeEntity::Make({.position = {x, y}, .radius = radius, .velocity = velocity, .rotation = rotation});
        all_.push_back(entity);
        return entity;
    }

    Point SomeSpot()
    {
        if (Chance(0.2) && !all_.empty())
        {
            // Exactly on an existing centre, to crowd one point.
            auto const& other = all_[std::uniform_int_distribution<std::size_t>(0, all_.size() - 1)(engine_)];
            return {other->transform_.x, other->transform_.y};
        }
        // The root starts out reaching 500 each way. Most spots fall in it or just outside, while
        // one in ten of these draws may lie far enough out to force several expansions.
        double const reach = Chance(0.1) ? 4000 : 600;
        return {Uniform(-reach, reach), Uniform(-reach, reach)};
    }

    void GiveBehaviour(ProbeEntity& entity)
    {
        // One roll is shared by the branches: 5% of entities end themselves, 10% bear children,
        // 10% feed on neighbours, 15% change course, and the remaining 60% get no behaviour.
        double const roll = Uniform(0, 1);
        if (roll < 0.05)
        {
            entity.behaviour_ = [](ProbeEntity& self, EntityContainerInterface&) { self.terminated_ = true; };
        }
        else if (roll < 0.15)
        {
            entity.behaviour_ = [this](ProbeEntity& self, EntityContainerInterface& container)
            {
                if (Chance(0.3))
                {
                    // The child starts on its parent's centre, which also crowds that point. It
                    // gets no behaviour, so births do not multiply. Make appends to all_ in the
                    // middle of the tick, which is fine because nothing iterates over all_ at that
                    // time.
                    auto child = Make(self.transform_.x, self.transform_.y);
                    container.AddEntity(child);
                }
            };
        }
        else if (roll < 0.25)
        {
            entity.behaviour_ = [this](ProbeEntity& self, EntityContainerInterface& container)
            {
                container.ForEachCollidingWith(Circle{{self.transform_.x, self.transform_.y}, 10},
                                               [&self, this](std::shared_ptr<Entity> const& prey)
                                               {
                                                   // The circle is centred on the feeding entity, which
                                                   // would otherwise be offered to itself. The identity
                                                   // test comes first, so no number is drawn for it.
                                                   if (prey.get() != &self && Chance(0.2))
                                                   {
                                                       self.FeedOn(*prey, 2.0);
                                                   }
                                               });
            };
        }
        else if (roll < 0.4)
        {
            entity.behaviour_ = [this](ProbeEntity& self, EntityContainerInterface&)
            {
                if (Chance(0.2))
                {
                    self.velocity_ = Uniform(-40, 40);
                    self.SetBearing(Uniform(0, 2 * pi));
                }
            };
        }
    }

    // The expected contents of the tree, worked out from the test's own record and the terminated_
    // flags without asking the tree.
    std::set<Entity const*> Live() const
    {
        std::set<Entity const*> live;
        for (auto const& entity : all_)
        {
            if (!entity->terminated_)
            {
                live.insert(entity.get());
            }
        }
        return live;
    }

    // Goes depth first and appends to the given list without emptying it, so the caller passes in
    // a fresh one.
    static void CollectLeaves(QuadTree::Quad const& quad, std::vector<QuadTree::Quad const*>& leaves)
    {
        if (quad.IsLeaf())
        {
            leaves.push_back(&quad);
        }
        for (auto const& child : quad.children_)
        {
            CollectLeaves(*child, leaves);
        }
    }

    // Works out the expected answer by trying each leaf in turn, without using the parents to
    // narrow the search. The tree's queries are compared using the same CollisionRules, so this
    // tests which leaves and entities they visit, not the geometry itself.
    template <typename Shape> void ExpectQueryMatchesLeafByLeafSearch(Shape const& shape)
    {
        std::vector<QuadTree::Quad const*> leaves;
        CollectLeaves(*tree_.root_, leaves);
        std::multiset<Entity const*> expected;
        for (auto const* leaf : leaves)
        {
            // Leaving out untouched leaves is part of the expected result: an entity whose circle
            // reaches the shape from a leaf that the shape does not touch should not be reported.
            if (!CollisionRules::Touches(shape, leaf->rect_))
            {
                continue;
            }
            for (auto const& entity : leaf->entities_)
            {
                if (!entity->terminated_ && CollisionRules::Collides(shape, *entity))
                {
                    expected.insert(entity.get());
                }
            }
        }
        // A multiset keeps repeats, so an entity reported twice makes the comparison fail where a
        // set would hide it.
        std::multiset<Entity const*> reported;
        tree_.ForEachCollidingWith(shape, [&reported](std::shared_ptr<Entity> const& entity)
                                   { reported.insert(entity.get()); });
        EXPECT_EQ(reported, expected);
    }

    void CheckTree()
    {
        // A failed ASSERT returns from this method but not from the test that called it, which is
        // why the caller asks HasFatalFailure.
        ASSERT_TRUE(tree_.Validate());
        std::set<Entity const*> visited;
        // insert gives false in second when the pointer is already there, so an entity visited
        // twice fails at once.
        tree_.ForEach([&visited](std::shared_ptr<Entity> const& entity)
                      { EXPECT_TRUE(visited.insert(entity.get()).second); });
        ASSERT_EQ(visited, Live());
        EXPECT_EQ(tree_.root_->RecursiveEntityCount(), visited.size());

        // The four shapes share this spot, which at times is exactly an entity's centre or lies
        // far outside the root, so both direct hits and empty answers occur.
        Point const p = SomeSpot();
        ExpectQueryMatchesLeafByLeafSearch(p);
        ExpectQueryMatchesLeafByLeafSearch(Circle{p, Uniform(0, 40)});
        ExpectQueryMatchesLeafByLeafSearch(Rect{p.x, p.y, p.x + Uniform(0, 60), p.y + Uniform(0, 60)});
        double const angle = Uniform(0, 2 * pi);
        double const length = Uniform(0, 80);
        ExpectQueryMatchesLeafByLeafSearch(Line{p, {p.x + std::sin(angle) * length, p.y + std::cos(angle) * length}});
    }
};

TEST_P(QuadTreeRandomised, InvariantsHoldAfterEveryTick)
{
    UniverseParameters const parameters;
    // The leeway drawn may exceed the target, for example 1 and 4, so the clamping is exercised as
    // well.
    tree_.SetEntityTargetPerQuad(std::uniform_int_distribution<std::uint64_t>(1, 8)(engine_),
                                 std::uniform_int_distribution<std::uint64_t>(0, 4)(engine_));
    for (int step = 0; step < 150; ++step)
    {
        int const inserts = std::uniform_int_distribution<int>(0, 12)(engine_);
        for (int i = 0; i < inserts; ++i)
        {
            Point const spot = SomeSpot();
            auto const entity = Make(spot.x, spot.y);
            GiveBehaviour(*entity);
            tree_.AddEntity(entity);
        }
        if (Chance(0.2))
        {
            Point const spot = SomeSpot();
            // Passing true takes the entity out of its leaf, so its position can be changed while
            // no leaf lists it. It must then be rehomed, or it would be live but missing from the
            // tree.
            if (auto picked = tree_.PickEntity(spot, true))
            {
                picked->transform_.x += Uniform(-100, 100);
                tree_.root_->RehomeRecursive(picked, false);
            }
        }
        if (Chance(0.03))
        {
            tree_.root_->ClearRecursive<OtherProbeEntity>();
            tree_.root_->ClearRecursive<ProbeEntity>();
            for (auto const& entity : all_)
            {
                // Clearing removes entities without setting terminated_, so the flag is set by
                // hand; otherwise Live would still expect them in the tree.
                entity->terminated_ = true;
            }
            tree_.Rebalance();
        }
        if (Chance(0.05))
        {
            // The range includes a target of 0, which is raised to 1. A low target splits leaves
            // over the following ticks and a high one merges them, so the shape keeps changing in
            // both directions.
            tree_.SetEntityTargetPerQuad(std::uniform_int_distribution<std::uint64_t>(0, 30)(engine_),
                                         std::uniform_int_distribution<std::uint64_t>(0, 10)(engine_));
        }
        tree_.Tick(parameters);
        CheckTree();
        // Stops at the first broken step, since later steps would work on a tree already known to
        // be wrong, and reports the step so that the run can be followed up to it with the same
        // seed.
        if (HasFatalFailure())
        {
            FAIL() << "at step " << step;
        }
    }
}

// Each seed runs as a test of its own with a fresh tree and engine, so a failure under one does
// not stop the others.
INSTANTIATE_TEST_SUITE_P(Seeds, QuadTreeRandomised, testing::Values(1u, 2u, 3u, 17u, 2024u));

} // namespace
