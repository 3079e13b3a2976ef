#include "world/QuadTree.h"

#include "world/support/ProbeEntity.h"
#include "world/support/ProbeTree.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using worldtest::OtherProbeEntity;
using worldtest::ProbeEntity;
using worldtest::ProbeSetup;
using worldtest::ProbeTree;

namespace
{

// A tree whose root over (-500, -500, 500, 500) is split once into leaves meeting at (0, 0); the target is high
// enough that nothing rebalances unless a test asks.
struct SplitTree : ProbeTree
{
    SplitTree()
    {
        tree.entityTargetPerQuad_ = 100;
        tree.rebalanceRequired_ = false;
        tree.root_->children_ = QuadTree::Quad::CreateChildren(tree.root_->rect_, tree, tree.root_.get());
    }

    template <typename Shape> std::vector<Entity*> Reported(Shape const& shape) const
    {
        std::vector<Entity*> reported;
        tree.ForEachCollidingWith(shape,
                                  [&reported](std::shared_ptr<Entity> const& e) { reported.push_back(e.get()); });
        return reported;
    }
};

struct QuadTreeQuery : testing::Test, SplitTree
{
};

using Found = std::vector<Entity*>;

TEST_F(QuadTreeQuery, PointQueryLooksOnlyIntoTheLeafContainingThePoint)
{
    auto const acrossBorder = Insert(0.5, -100, 2); // top-right leaf; its circle covers (-0.5, -100)
    EXPECT_EQ(Reported(Point{-0.5, -100}), Found{});
    EXPECT_EQ(Reported(Point{1.0, -100}), Found{acrossBorder.get()});

    auto const sameLeaf = Insert(-1, -100, 2);
    EXPECT_EQ(Reported(Point{-0.5, -100}), Found{sameLeaf.get()});
}

TEST_F(QuadTreeQuery, BoundaryOfAnEntityCircleCountsAsContact)
{
    auto const entity = Insert(-100, -100, 3);
    EXPECT_EQ(Reported(Point{-97, -100}), Found{entity.get()});
    EXPECT_EQ(Reported(Point{-96.999, -100}), Found{});
    EXPECT_EQ(tree.PickEntity({-100, -103}, false), entity);
    EXPECT_EQ(Reported(Circle{{-100, -106}, 3}), Found{entity.get()});
    EXPECT_EQ(Reported(Circle{{-100, -106.001}, 3}), Found{});
}

TEST_F(QuadTreeQuery, CircleOfRadiusZeroReportsCirclesContainingItsCentreInItsLeaf)
{
    auto const covering = Insert(-2, -50, 3);
    auto const elsewhere = Insert(-20, -50, 3);
    auto const acrossBorder = Insert(1, -50, 3);
    EXPECT_EQ(Reported(Circle{{-0.5, -50}, 0}), Found{covering.get()});
    (void)elsewhere;
    (void)acrossBorder;
}

TEST_F(QuadTreeQuery, SegmentRule)
{
    struct Case
    {
        const char* what;
        Line line;
        Point centre;
        double radius;
        bool collides;
    };
    Case const cases[] = {
        {"above the middle at the radius", {{0, 0}, {10, 0}}, {5, 3}, 3, true},
        {"above the middle beyond the radius", {{0, 0}, {10, 0}}, {5, 3}, 2.9, false},
        {"below a horizontal segment", {{-100, 40}, {100, 40}}, {60, 43}, 3, true},
        {"beyond the end, within reach of it", {{0, 0}, {10, 0}}, {12, 1}, 2.3, true},
        {"beyond the end, out of reach", {{0, 0}, {10, 0}}, {12, 1}, 2.2, false},
        {"level with the segment but past its end", {{0, 0}, {10, 0}}, {14, 0}, 3, false},
        {"zero length, within reach", {{3, 3}, {3, 3}}, {4, 3}, 1, true},
        {"zero length, out of reach", {{3, 3}, {3, 3}}, {5, 3}, 1, false},
        {"vertical", {{-50, 10}, {-50, 90}}, {-48, 50}, 2, true},
        {"diagonal, off by a hair", {{10, 10}, {90, 90}}, {52, 48}, 2.828, false},
        {"diagonal, touching", {{10, 10}, {90, 90}}, {52, 48}, 2.829, true},
    };
    for (Case const& c : cases)
    {
        SplitTree fresh;
        auto const entity = fresh.Insert(c.centre.x, c.centre.y, c.radius);
        EXPECT_EQ(fresh.Reported(c.line).size(), c.collides ? 1u : 0u) << c.what;
        EXPECT_EQ(CollisionRules::Collides(c.line, *entity), c.collides) << c.what;
    }
}

// Entities centred exactly on segments a hair off horizontal: the segment passes through their centres.
TEST_F(QuadTreeQuery, SegmentsCloseToHorizontalFindEntitiesLyingOnThem)
{
    for (double const rise : {1e-3, 0.5, 1.0, 3.7})
    {
        Line const line{{-450.25, 120.5}, {430.75, 120.5 + rise}};
        for (double const t : {0.013, 0.25, 0.3771, 0.5, 0.871})
        {
            Point const on{line.start.x + t * (line.end.x - line.start.x),
                           line.start.y + t * (line.end.y - line.start.y)};
            ProbeEntity const entity({.position = on, .radius = 0.25});
            EXPECT_TRUE(CollisionRules::Collides(line, entity)) << "rise " << rise << " t " << t;
        }
    }
}

TEST_F(QuadTreeQuery, SegmentVisitsLeavesItCrossesWithoutEndingInThem)
{
    // From the top-left leaf to the bottom-right one, through the top-right leaf.
    auto const inTopRight = Insert(100, -290, 1);
    auto const inBottomLeft = Insert(-100, 100, 1);
    EXPECT_EQ(Reported(Line{{-10, -400}, {400, 10}}), Found{inTopRight.get()});

    // A segment lying on the border between two leaves belongs to the right-hand one (left edges are included)
    // and never crosses the parallel edge, so the left-hand leaf is not searched.
    auto const leftOfBorder = Insert(-0.5, -200, 1);
    auto const rightOfBorder = Insert(0.5, -200, 1);
    EXPECT_EQ(Reported(Line{{0, -300}, {0, -100}}), Found{rightOfBorder.get()});
    (void)inBottomLeft;
    (void)leftOfBorder;
}

TEST_F(QuadTreeQuery, RectangleAndCircleRectangleRule)
{
    struct Case
    {
        const char* what;
        Point centre;
        double radius;
        bool collides;
    };
    // Query rectangle (-5, -5, 5, 5); its right and bottom edges are not part of it.
    Case const cases[] = {
        {"inside", {0, 0}, 0.5, true},
        {"level, reaching the left edge", {-6, 0}, 1, true},
        {"level, reaching the right edge", {6, 0}, 1, false},
        {"level, past the right edge", {5.9, 0}, 1, true},
        {"level with the span, reaching the bottom edge", {4, 7}, 2, false},
        {"level with the span, past the bottom edge", {4, 7}, 2.1, true},
        {"beyond a corner, reaching it", {6, 6}, 1.415, true},
        {"beyond a corner, short of it", {6, 6}, 1.414, false},
        {"beyond the top-left corner", {-6, -6}, 1.415, true},
        // A centre exactly level with the right edge reaches the bottom-right corner.
        {"level with the right edge, below it", {5, 6}, 1.5, true},
        {"level with the right edge, short of the corner", {5, 7}, 1.5, false},
    };
    Rect const query{-5, -5, 5, 5};
    for (Case const& c : cases)
    {
        ProbeEntity const entity({.position = c.centre, .radius = c.radius});
        EXPECT_EQ(CollisionRules::Collides(query, entity), c.collides) << c.what;
    }
    auto const corner = Insert(6, 6, 1.415);
    auto const outside = Insert(6, 0, 1);
    EXPECT_EQ(Reported(query), Found{corner.get()});
    (void)outside;
}

TEST_F(QuadTreeQuery, CircleQueryReachesALeafThroughItsCornerOnlyWhenTheCornerIsWithinReach)
{
    // Centre below and right of the top-left leaf's corner (0, 0): that leaf is searched when the circle
    // reaches the corner.
    auto const nearCorner = Insert(-0.5, -0.5, 1);
    EXPECT_EQ(Reported(Circle{{3, 4}, 5.2}), Found{nearCorner.get()});
    EXPECT_EQ(Reported(Circle{{3, 4}, 4.9}), Found{});
    // A centre exactly on the leaves' vertical border, below the top-left leaf: its corner is in reach.
    auto const onBorderCorner = Insert(-0.2, -0.2, 1);
    std::set<Entity*> const expected{nearCorner.get(), onBorderCorner.get()};
    auto const found = Reported(Circle{{0, 1}, 1.3});
    EXPECT_EQ(std::set<Entity*>(found.begin(), found.end()), expected);
}

// The search box of a circle is its bounds grown by the margin, (x + R) + 12: here that just meets the root's left
// edge, while x + (R + 12) would fall a hair short of it and the root would not be searched.
TEST(QuadTreeCircleQuery, SearchBoxIsTheCirclesBoundsGrownByTheMargin)
{
    QuadTree tree({-500, -500, 500, 500});
    auto const atEdge = ProbeEntity::At(-500, 0, 13);
    tree.AddEntity(atEdge);
    Circle const circle{{-529.9796425915496, 0}, 17.979642591549524};
    ASSERT_EQ(circle.centre.x + (circle.radius + 12), std::nextafter(-500.0, -1000.0));
    EXPECT_EQ(CollisionRules::SearchBox(circle).right, -500.0);
    EXPECT_EQ(tree.CountEntities(circle), 1u);
}

TEST_F(QuadTreeQuery, TerminatedEntitiesAreSkippedByQueriesAndVisitsButDrawnAndPicked)
{
    auto const live = Insert(-100, -100, 5);
    auto const dead = Insert(-101, -100, 5);
    dead->terminated_ = true;
    EXPECT_EQ(Reported(Point{-100, -100}), Found{live.get()});
    EXPECT_EQ(Reported(Circle{{-100, -100}, 10}), Found{live.get()});
    EXPECT_EQ(Reported(Line{{-120, -100}, {-80, -100}}), Found{live.get()});
    EXPECT_EQ(Reported(Rect{-110, -110, -90, -90}), Found{live.get()});
    Found visited;
    tree.ForEach([&visited](std::shared_ptr<Entity> const& e) { visited.push_back(e.get()); });
    EXPECT_EQ(visited, Found{live.get()});

    live->transform_.x = -90; // now only the terminated one covers the point
    EXPECT_EQ(tree.PickEntity({-104, -100}, false), dead);

    QImage image(1000, 1000, QImage::Format_ARGB32);
    image.fill(Qt::white);
    dead->colour_ = QColor(250, 0, 0);
    {
        QPainter painter(&image);
        painter.translate(500, 500);
        painter.setPen(Qt::NoPen);
        tree.Draw(painter, {-500, -500, 500, 500});
    }
    EXPECT_EQ(image.pixelColor(500 - 105, 500 - 100), QColor(250, 0, 0));
}

TEST_F(QuadTreeQuery, QueriesFromALeafClimbToAQuadHoldingTheSearchBox)
{
    auto const near = Insert(-100, -100, 1);
    auto const far = Insert(100, 100, 1);
    Found found;
    tree.root_->children_[0]->ForEachCollidingWith(Circle{{0, 0}, 200}, [&found](std::shared_ptr<Entity> const& e)
                                                   { found.push_back(e.get()); });
    EXPECT_EQ(found, (Found{near.get(), far.get()}));
    // A box wholly outside the root reports nothing.
    EXPECT_EQ(Reported(Circle{{5000, 5000}, 10}), Found{});
    // A callback made from an empty function throws when it is called.
    std::function<void(std::shared_ptr<Entity> const&)> const empty;
    EXPECT_THROW(tree.ForEachCollidingWith(Point{-100, -100}, empty), std::bad_function_call);
}

TEST_F(QuadTreeQuery, CountEntitiesCountsLiveCollisions)
{
    for (double const x : {-3.0, 0.0, 3.0, 1.0})
    {
        Insert(x, -2, 1);
    }
    auto const dead = Insert(-1, -2, 1);
    dead->terminated_ = true;
    EXPECT_EQ(tree.CountEntities(Circle{{0, -2}, 2.5}), 4u);
    dead->terminated_ = false;
    EXPECT_EQ(tree.CountEntities(Circle{{0, -2}, 2.5}), 5u);
    EXPECT_EQ(tree.CountEntities(Point{3, -2}), 1u);
    EXPECT_EQ(tree.CountEntities(Line{{-10, -2}, {10, -2}}), 5u);
    EXPECT_EQ(tree.CountEntities(Rect{2.5, -3, 2.6, -1}), 1u);
}

TEST_F(QuadTreeQuery, PickPrefersEarlierInLeafThenEarlierLeafAndRemovalFlags)
{
    auto const first = Insert(-2, -2, 3);
    auto const second = Insert(-1, -1, 3);
    EXPECT_EQ(tree.PickEntity({-1.5, -1.5}, false), first);

    // Covered from the bottom-right leaf and from the top-left one: the top-left comes first in child order.
    auto const bottomRight = Insert(0.5, 0.5, 3);
    EXPECT_EQ(tree.PickEntity({0.2, 0.2}, false), second);
    EXPECT_EQ(tree.PickEntity({2.5, 2.5}, false), bottomRight);
    EXPECT_EQ(tree.PickEntity({50, 50}, false), nullptr);

    EXPECT_FALSE(tree.rebalanceRequired_);
    EXPECT_EQ(tree.PickEntity({2.5, 2.5}, true), bottomRight);
    EXPECT_TRUE(tree.root_->children_[3]->entities_.empty());
    EXPECT_TRUE(tree.rebalanceRequired_);
    EXPECT_EQ(tree.PickEntity({2.5, 2.5}, true), nullptr);

    EXPECT_EQ(tree.PickEntity({-1.5, -1.5}, true), first);
    EXPECT_EQ(tree.root_->children_[0]->entities_, std::vector<std::shared_ptr<Entity>>{second});
    EXPECT_EQ(tree.PickEntity({5000, 0}, false), nullptr);
}

TEST_F(QuadTreeQuery, ClearingByKindRemovesFromAllThreeListsAndKeepsTheRest)
{
    auto const kept = Insert(-100, -100);
    auto const other = std::make_shared<OtherProbeEntity>(ProbeSetup{.position = {-101, -100}});
    tree.AddEntity(other);
    auto const keptToo = Insert(100, 100);
    auto const waiting = std::make_shared<OtherProbeEntity>(ProbeSetup{.position = {100, 100}});
    auto const leaving = std::make_shared<OtherProbeEntity>(ProbeSetup{.position = {100, 101}});
    tree.root_->children_[3]->arrivals_.push_back(waiting);
    tree.root_->children_[3]->departures_.push_back(leaving);
    tree.root_->children_[3]->entities_.push_back(leaving);

    tree.root_->ClearRecursive<OtherProbeEntity>();
    EXPECT_EQ(tree.root_->children_[0]->entities_, std::vector<std::shared_ptr<Entity>>{kept});
    EXPECT_EQ(tree.root_->children_[3]->entities_, std::vector<std::shared_ptr<Entity>>{keptToo});
    EXPECT_TRUE(tree.root_->children_[3]->arrivals_.empty());
    EXPECT_TRUE(tree.root_->children_[3]->departures_.empty());
    EXPECT_FALSE(other->terminated_);
    EXPECT_FALSE(tree.rebalanceRequired_);

    // Clearing the base kind takes the rest; the tree then shrinks back to one leaf.
    tree.root_->ClearRecursive<ProbeEntity>();
    EXPECT_EQ(tree.root_->RecursiveEntityCount(), 0u);
    tree.SetEntityTargetPerQuad(25, 5);
    EXPECT_TRUE(tree.root_->IsLeaf());
    EXPECT_TRUE(tree.Validate());
}

// Between ticks, as the user interface drags and clears: a picked entity is no longer found, a rehomed one is found
// at its new place, and a cleared kind is found no more.
TEST_F(QuadTreeQuery, PickingRehomingAndClearingBetweenTicksKeepTheQueriesTrue)
{
    auto const dragged = Insert(-100, -100, 2);
    auto const other = std::make_shared<OtherProbeEntity>(ProbeSetup{.position = {-90, -100}, .radius = 2});
    tree.AddEntity(other);
    Circle const around{{-95, -100}, 10};
    EXPECT_EQ(Reported(around), (Found{dragged.get(), other.get()}));

    ASSERT_EQ(tree.PickEntity({-100, -100}, true), dragged);
    EXPECT_EQ(Reported(around), Found{other.get()});
    EXPECT_TRUE(tree.Validate());

    dragged->transform_.x = -94;
    tree.root_->RehomeRecursive(dragged, false);
    EXPECT_EQ(Reported(Point{-94, -100}), Found{dragged.get()});
    EXPECT_TRUE(tree.Validate());

    tree.root_->ClearRecursive<OtherProbeEntity>();
    EXPECT_EQ(Reported(around), Found{dragged.get()});
    EXPECT_TRUE(tree.Validate());
}

TEST(QuadTreeDraw, DrawsOutlinesAndEntitiesOfQuadsMeetingTheViewOnly)
{
    QuadTree tree({0, 0, 200, 200});
    tree.entityTargetPerQuad_ = 100;
    tree.root_->children_ = QuadTree::Quad::CreateChildren(tree.root_->rect_, tree, tree.root_.get());
    auto const wide = ProbeEntity::At(85, 50, 30); // top-left leaf, reaching to x = 115
    wide->colour_ = QColor(0, 0, 250);
    tree.AddEntity(wide);

    auto const render = [&tree](Rect const& view)
    {
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::NoPen);
        tree.Draw(painter, view);
        return image;
    };

    QImage const all = render({0, 0, 200, 200});
    EXPECT_EQ(all.pixelColor(110, 50), QColor(0, 0, 250));
    EXPECT_EQ(all.pixelColor(100, 150), QColor(Qt::black)) << "the vertical midline of the bottom half";

    // The view grown by 12 misses the top-left leaf: the entity's part inside the view is not drawn.
    QImage const right = render({113, 0, 200, 100});
    EXPECT_EQ(right.pixelColor(110, 50), QColor(Qt::white));

    QImage const none = render({300, 300, 400, 400});
    EXPECT_EQ(none,
              []
              {
                  QImage blank(200, 200, QImage::Format_ARGB32);
                  blank.fill(Qt::white);
                  return blank;
              }());
}

} // namespace
