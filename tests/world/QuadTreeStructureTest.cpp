/*
 * Checks how a quad tree's shape follows its contents: it grows when an entity lies beyond the
 * root, splits crowded leaves, merges sparse ones and contracts the root onto a crowded quarter.
 * The tests read and write the tree's fields directly. A new tree starts flagged for a rebalance
 * with target 1 and leeway 0, and SetEntityTargetPerQuad rebalances on the spot, so whether a test
 * calls it or sets the two fields by hand decides when the reshaping happens. Validate is the
 * usual closing check, and the last test breaks its rules one by one.
 */
#include "world/QuadTree.h"

#include "foundation/Random.h"
#include "world/UniverseParameters.h"
#include "world/support/ProbeEntity.h"
#include "world/support/ProbeTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using worldtest::ProbeEntity;
using worldtest::ProbeTree;

namespace
{

using QuadPointer = std::shared_ptr<QuadTree::Quad>;

// Compares the edges exactly, without a tolerance: the squares used here halve and double into
// values that a double holds exactly.
void ExpectRect(Rect const& actual, Rect const& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// Looks by pointer in this quad's own list and ignores its children, so a true result for a child
// proves that the entity sits in exactly that quad.
bool Holds(QuadTree::Quad const& quad, std::shared_ptr<Entity> const& entity)
{
    return std::ranges::find(quad.entities_, entity) != quad.entities_.end();
}

// The leaf holding the entity, searched through the whole tree.
QuadTree::Quad const* LeafOf(QuadTree::Quad const& quad, std::shared_ptr<Entity> const& entity)
{
    // The quad itself comes before its children, so an inner quad that wrongly held the entity
    // would be returned too. Null means that no quad below holds it.
    if (Holds(quad, entity))
    {
        return &quad;
    }
    for (auto const& child : quad.children_)
    {
        if (auto const* found = LeafOf(*child, entity))
        {
            return found;
        }
    }
    return nullptr;
}

double SmallestLeafSide(QuadTree::Quad const& quad)
{
    // Measuring inner quads as well does no harm: a child is a quarter of its parent, so the
    // minimum comes from a leaf.
    double smallest = quad.rect_.right - quad.rect_.left;
    for (auto const& child : quad.children_)
    {
        smallest = std::min(smallest, SmallestLeafSide(*child));
    }
    return smallest;
}

// A new fixture is built for each test, so flags, targets and expansions do not carry over from
// one test to the next.
struct QuadTreeTest : testing::Test, ProbeTree
{
};

TEST_F(QuadTreeTest, StartsAsOneFlaggedLeafWithTargetOneAndNoLeeway)
{
    EXPECT_TRUE(tree.root_->IsLeaf());
    EXPECT_EQ(tree.root_->parent_, nullptr);
    EXPECT_EQ(tree.entityTargetPerQuad_, 1u);
    EXPECT_EQ(tree.entityLeeway_, 0u);
    EXPECT_TRUE(tree.rebalanceRequired_);
    EXPECT_EQ(tree.expansionCount_, 0);
    ExpectRect(tree.root_->GetRect(), {-500, -500, 500, 500});
}

TEST_F(QuadTreeTest, LeftAndTopEdgesBelongToTheQuadRightAndBottomToItsNeighbours)
{
    // Run while the tree is still empty, this leaves one leaf. The children are then made by hand,
    // and the insertions below may raise the flag but do not rebalance, so the four quarters stay
    // as they are.
    tree.SetEntityTargetPerQuad(1, 0);
    tree.root_->children_ = QuadTree::Quad::CreateChildren(tree.root_->rect_, tree, tree.root_.get());
    auto const& children = tree.root_->children_;
    ExpectRect(children[0]->rect_, {-500, -500, 0, 0});
    ExpectRect(children[1]->rect_, {0, -500, 500, 0});
    ExpectRect(children[2]->rect_, {-500, 0, 0, 500});
    ExpectRect(children[3]->rect_, {0, 0, 500, 500});

    struct Case
    {
        double x;
        double y;
        std::size_t child;
    };
    // The second to fourth cases lie on the borders: x = 0 goes to the right-hand quarter, y = 0
    // to the lower one, and (0, 0) to the bottom-right. The last lies a hair inside the top-left
    // quarter.
    for (Case const c : {Case{-500, -500, 0}, Case{0, -1, 1}, Case{-1, 0, 2}, Case{0, 0, 3}, Case{-1e-9, -1e-9, 0}})
    {
        auto const entity = Insert(c.x, c.y);
        EXPECT_TRUE(Holds(*children[c.child], entity)) << c.x << ", " << c.y;
    }
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTest, ExpansionAlternatesDirectionAndKeepsTheOldRootAsChild)
{
    QuadPointer const original = tree.root_;
    // 600 is past the right edge at 500. The side doubles from 1000 to 2000 towards the right and
    // bottom, which makes the old root the top-left quarter, child 0.
    auto const east = Insert(600, 0);
    ExpectRect(tree.root_->rect_, {-500, -500, 1500, 1500});
    EXPECT_EQ(tree.expansionCount_, 1);
    EXPECT_EQ(tree.root_->children_[0], original);
    EXPECT_EQ(original->parent_, tree.root_.get());
    ExpectRect(tree.root_->children_[1]->rect_, {500, -500, 1500, 500});
    EXPECT_TRUE(Holds(*tree.root_->children_[1], east));

    QuadPointer const previous = tree.root_;
    // The second growth goes towards the left and top: the side doubles to 4000, the left edge
    // moves from -500 to -2500, and the previous root becomes the bottom-right quarter, child 3.
    auto const west = Insert(-600, 0);
    ExpectRect(tree.root_->rect_, {-2500, -2500, 1500, 1500});
    EXPECT_EQ(tree.expansionCount_, 2);
    EXPECT_EQ(tree.root_->children_[3], previous);
    ExpectRect(tree.root_->children_[2]->rect_, {-2500, -500, -500, 1500});
    EXPECT_TRUE(Holds(*tree.root_->children_[2], west));
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTest, FarEntityCausesExpansionsUntilTheRootContainsIt)
{
    auto const far = Insert(5000, 5000);
    Rect const root = tree.root_->rect_;
    EXPECT_TRUE(CollisionRules::Contains(root, 5000, 5000));
    // With growth alternating as in the test above, the right edge goes 500, 1500, 1500, 5500, so
    // the third expansion is the one that takes in 5000.
    EXPECT_GT(tree.expansionCount_, 1);
    ASSERT_NE(LeafOf(*tree.root_, far), nullptr);
    EXPECT_TRUE(tree.Validate());
}

// A square whose sides are not dyadic: the quarters of the grown root cannot all be recomputed exactly, so the old
// root must be placed, not searched for.
TEST(QuadTreeExpansion, NonDyadicSquareKeepsItsEntitiesThroughExpansions)
{
    QuadTree tree({0.1, 0.1, 0.4, 0.4});
    auto const inside = ProbeEntity::At(0.2, 0.3);
    tree.AddEntity(inside);
    // Spots on alternating sides and ever farther out make the root expand repeatedly in both
    // directions. With the entity already inside they add up to the six counted below.
    for (double const x : {0.9, -1.7, 5.3, -20.1, 77.7})
    {
        tree.AddEntity(ProbeEntity::At(x, -x));
    }
    EXPECT_TRUE(tree.Validate());
    EXPECT_EQ(tree.root_->RecursiveEntityCount(), 6u);
    EXPECT_NE(LeafOf(*tree.root_, inside), nullptr);
}

TEST_F(QuadTreeTest, NonFiniteCentreIsTerminatedInsteadOfInserted)
{
    // Growing the root could not help these centres: NaN fails each comparison with an edge, and
    // no finite square reaches infinity. The expansion count of 0 below shows that they are turned
    // away before any growth.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (auto const& [x, y] : {std::pair{nan, 0.0}, std::pair{0.0, inf}, std::pair{-inf, -inf}})
    {
        auto const entity = Insert(x, y);
        EXPECT_TRUE(entity->terminated_);
    }
    EXPECT_EQ(tree.root_->RecursiveEntityCount(), 0u);
    EXPECT_EQ(tree.expansionCount_, 0);

    // Also when it moves there during a tick: it leaves its leaf and joins none.
    tree.SetEntityTargetPerQuad(25, 5);
    auto const runaway = Insert(0, 0);
    runaway->behaviour_ = [](ProbeEntity& self, EntityContainerInterface&)
    { self.velocity_ = std::numeric_limits<double>::infinity(); };
    tree.Tick(parameters);
    EXPECT_TRUE(runaway->terminated_);
    EXPECT_EQ(tree.root_->RecursiveEntityCount(), 0u);
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTest, ImmediateInsertionFlagsAtTargetPlusLeeway)
{
    // The flag starts out set, so it is cleared here to let the insertion prove that it sets it.
    tree.rebalanceRequired_ = false;
    Insert(0, 0);
    EXPECT_TRUE(tree.rebalanceRequired_) << "1 >= 1 + 0";

    tree.SetEntityTargetPerQuad(3, 1);
    EXPECT_FALSE(tree.rebalanceRequired_);
    Insert(1, 1);
    Insert(2, 2);
    EXPECT_FALSE(tree.rebalanceRequired_);
    Insert(3, 3);
    EXPECT_TRUE(tree.rebalanceRequired_) << "4 >= 3 + 1";
}

TEST_F(QuadTreeTest, SetEntityTargetPerQuadClampsTargetAndLeeway)
{
    struct Case
    {
        std::uint64_t target;
        std::uint64_t leeway;
        std::uint64_t expectedTarget;
        std::uint64_t expectedLeeway;
    };
    // The first row ends with leeway 0 and not 1, as if capped by the requested target 0 before
    // that is raised to 1. The cap matters because the merge limit is target minus leeway: in
    // unsigned numbers 25 - 30 would wrap to a huge value.
    for (Case const c : {Case{0, 7, 1, 0}, Case{25, 30, 25, 25}, Case{25, 5, 25, 5}})
    {
        tree.SetEntityTargetPerQuad(c.target, c.leeway);
        EXPECT_EQ(tree.entityTargetPerQuad_, c.expectedTarget);
        EXPECT_EQ(tree.entityLeeway_, c.expectedLeeway);
        EXPECT_FALSE(tree.rebalanceRequired_);
    }
}

TEST_F(QuadTreeTest, CrowdedLeafInOneQuarterSplitsThenContractsToThatQuarter)
{
    tree.rebalanceRequired_ = false;
    for (int i = 0; i < 5; ++i)
    {
        Insert(100 + i, 100 + i);
    }
    // Five entities exceed 2 + 1, so the root splits. All of them fall into the bottom-right
    // quarter, which becomes the new root and brings the count down to -1. A rebalance splits one
    // level, so the new root stays a leaf although it still holds five.
    tree.SetEntityTargetPerQuad(2, 1);
    ExpectRect(tree.root_->rect_, {0, 0, 500, 500});
    EXPECT_EQ(tree.root_->parent_, nullptr);
    EXPECT_EQ(tree.expansionCount_, -1);
    EXPECT_TRUE(tree.root_->IsLeaf());
    EXPECT_EQ(tree.root_->entities_.size(), 5u);
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTest, SplitGoesOneLevelPerRebalance)
{
    // 4 * (T + L) + 4 entities spread evenly: each quarter is over the threshold again after the first split.
    tree.entityTargetPerQuad_ = 2;
    // The fields are set directly because SetEntityTargetPerQuad would rebalance at once; here the
    // two splits have to happen in the two ticks.
    tree.entityLeeway_ = 1;
    // A quarter is cut again at 250 or -250, which parts 100 from 400, so each of the sixteen
    // grandchildren ends up with one entity.
    for (double const x : {-400.0, -100.0, 100.0, 400.0})
    {
        for (double const y : {-400.0, -100.0, 100.0, 400.0})
        {
            Insert(x, y);
        }
    }
    tree.Tick(parameters);
    ASSERT_EQ(tree.root_->children_.size(), 4u);
    for (auto const& child : tree.root_->children_)
    {
        EXPECT_TRUE(child->IsLeaf());
        EXPECT_EQ(child->entities_.size(), 4u);
    }
    EXPECT_TRUE(tree.rebalanceRequired_) << "each quarter holds 4 >= 3";
    tree.Tick(parameters);
    for (auto const& child : tree.root_->children_)
    {
        ASSERT_EQ(child->children_.size(), 4u);
        for (auto const& grandchild : child->children_)
        {
            EXPECT_EQ(grandchild->entities_.size(), 1u);
        }
    }
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTest, SparseSubtreeMergesIntoOneLeafInChildOrder)
{
    tree.SetEntityTargetPerQuad(1, 0);
    std::vector<std::shared_ptr<ProbeEntity>> entities;
    for (auto const& [x, y] : {std::pair{250.0, 250.0}, std::pair{-250.0, 250.0}, std::pair{250.0, -250.0},
                               std::pair{-250.0, -250.0}, std::pair{-251.0, -251.0}})
    {
        entities.push_back(Insert(x, y));
    }
    // Two calls, since each goes down one level: the first makes the four quarters, the second
    // splits the top-left one, which holds both the -250 and the -251 entity.
    tree.SetEntityTargetPerQuad(1, 0);
    tree.SetEntityTargetPerQuad(1, 0);
    ASSERT_FALSE(tree.root_->IsLeaf());

    // The merge limit is now 10 - 4 = 6 and the tree holds 5. The expected order is the reverse of
    // the insertion order, so a merge that kept insertion order would fail.
    tree.SetEntityTargetPerQuad(10, 4);
    ASSERT_TRUE(tree.root_->IsLeaf());
    // Child order, depth first: the top-left quarter (split again: -251 lies in its top-left, -250 in its
    // bottom-right), then top-right, bottom-left, bottom-right.
    std::vector<std::shared_ptr<Entity>> const expected{entities[4], entities[3], entities[2], entities[1],
                                                        entities[0]};
    EXPECT_EQ(tree.root_->entities_, expected);
    EXPECT_TRUE(tree.Validate());
}

TEST_F(QuadTreeTest, EntitiesSharingOneCentreDoNotSplitWithoutEnd)
{
    tree.SetEntityTargetPerQuad(2, 0);
    for (int i = 0; i < 5; ++i)
    {
        Insert(7, 7);
    }
    for (int i = 0; i < 100; ++i)
    {
        tree.Tick(parameters);
    }
    // The root may contract once onto a quarter, but the shared centre never splits.
    EXPECT_TRUE(tree.root_->IsLeaf());
    EXPECT_EQ(tree.root_->entities_.size(), 5u);

    // Nearly shared centres split only down to quads of side 1.
    QuadTree close({-500, -500, 500, 500});
    close.SetEntityTargetPerQuad(2, 0);
    for (int i = 0; i < 5; ++i)
    {
        // Parting centres 1e-9 apart would take about 40 halvings of a side of 1000, so 100 ticks
        // at one level each are enough to expose a split that does not stop.
        close.AddEntity(ProbeEntity::At(7 + i * 1e-9, 7));
    }
    for (int i = 0; i < 100; ++i)
    {
        close.Tick(parameters);
    }
    // Splitting a quad of side 1 or more leaves children of at least 0.5. From 1000, ten halvings
    // give about 0.977, and an eleventh would give 0.488 and fail here.
    EXPECT_GE(SmallestLeafSide(*close.root_), 0.5);
    EXPECT_EQ(close.root_->RecursiveEntityCount(), 5u);
    EXPECT_TRUE(close.Validate());
}

// Each way a tree can break its between-ticks invariants is caught.
TEST(QuadTreeValidate, RejectsEachBrokenInvariant)
{
    struct Case
    {
        const char* what;
        // Receives the tree and the entity at (-100, -100) in its top-left leaf, and should break
        // one rule. Moving the entity to -101, for instance, keeps it inside its leaf, so
        // containment is not what fails.
        std::function<void(QuadTree&, std::shared_ptr<ProbeEntity> const&)> breakIt;
    };
    Case const cases[] = {
        {"an entity outside its leaf", [](QuadTree&, auto const& e) { e->transform_.x = 100; }},
        {"a body left behind by its entity", [](QuadTree&, auto const& e) { e->transform_.x = -101; }},
        {"a body of another size", [](QuadTree&, auto const& e) { e->radius_ = 2; }},
        {"a live body of an ended entity", [](QuadTree&, auto const& e) { e->terminated_ = true; }},
        {"an entity in two leaves", [](QuadTree& t, auto const& e) { t.root_->children_[1]->entities_.push_back(e); }},
        {"an entity twice in its leaf",
         [](QuadTree& t, auto const& e) { t.root_->children_[0]->entities_.push_back(e); }},
        {"an entity waiting to arrive",
         [](QuadTree& t, auto const&) { t.root_->children_[3]->arrivals_.push_back(ProbeEntity::At(1, 1)); }},
        {"a departure left over", [](QuadTree& t, auto const& e) { t.root_->children_[0]->departures_.push_back(e); }},
        {"an inner quad holding an entity",
         [](QuadTree& t, auto const&) { t.root_->entities_.push_back(ProbeEntity::At(1, 1)); }},
        {"a child that is not a quarter", [](QuadTree& t, auto const&) { t.root_->children_[3]->rect_.right = 400; }},
        {"a child with the wrong parent",
         [](QuadTree& t, auto const&) { t.root_->children_[2]->parent_ = t.root_->children_[1].get(); }},
        {"a root with a parent", [](QuadTree& t, auto const&) { t.root_->parent_ = t.root_->children_[0].get(); }},
    };
    for (Case const& c : cases)
    {
        QuadTree tree({-500, -500, 500, 500});
        tree.entityTargetPerQuad_ = 100;
        tree.root_->children_ = QuadTree::Quad::CreateChildren(tree.root_->rect_, tree, tree.root_.get());
        auto const entity = ProbeEntity::At(-100, -100);
        tree.AddEntity(entity);
        tree.AddEntity(ProbeEntity::At(100, 100));
        // The tree must be valid before the change, or the failure expected afterwards would prove
        // nothing about the change.
        ASSERT_TRUE(tree.Validate());
        c.breakIt(tree, entity);
        EXPECT_FALSE(tree.Validate()) << c.what;
        // The last case points the root at its own child as parent; this undoes it before the tree
        // is destroyed.
        tree.root_->parent_ = nullptr;
    }
}

} // namespace
