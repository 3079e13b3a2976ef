/*
 * Checks how the inspector turns a swimmer's networks into groups of linked nodes, lays them out,
 * fits and moves the view, and shows live values. The helpers build swimmers with small
 * pass-through networks and known weights, so expected numbers can be worked out by hand. A test
 * gives the swimmer to the view with SetSwimmer, and for live values then calls
 * SetUpdateLive(true) followed by UpdateConnectionStrengths; without that switch the update leaves
 * the values alone. Groups and nodes are read by reference from the view itself, so they must not
 * be used after a different swimmer has been set.
 */
#include "support/WidgetTestSupport.h"
#include "world/support/FakeContainer.h"
#include "world/support/Makers.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "ui/NeuralNetworkInspector.h"
#include "world/Swimmer.h"
#include "world/UniverseParameters.h"
#include "world/organs/EffectorTail.h"
#include "world/organs/SenseLunarCycle.h"
#include "world/organs/SenseMagneticField.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

using worldtest::FakeContainer;
using worldtest::HandMadePhenotype;
using worldtest::MakeSwimmer;
using worldtest::PassThroughNetwork;
using Group = NeuralNetworkInspector::Group;
using GroupType = NeuralNetworkInspector::GroupType;

namespace
{
// A swimmer without organs whose brain has the given pass-through layers and width.
std::shared_ptr<Swimmer> BrainOnly(unsigned layers, unsigned width)
{
    return MakeSwimmer({.phenotype = HandMadePhenotype(layers, width)});
}

// A connector of one row (one sense output) holding the given weights, one per brain input.
std::shared_ptr<NeuralNetworkConnector> Row(std::vector<double> weights)
{
    return std::make_shared<NeuralNetworkConnector>(NeuralNetworkConnector::Connections{std::move(weights)});
}

// A lunar sense without layers of its own feeding the brain through the given row.
void AddLunar(Swimmer& swimmer, std::vector<double> weights)
{
    // Senses are appended, and the view lists them in this order, so the first one added is number
    // 0 for GroupOf.
    swimmer.senses_.push_back(
        std::make_shared<SenseLunarCycle>(PassThroughNetwork(1), Row(std::move(weights)), swimmer));
}

// A tail of the given layers of width 3, read from rows brain outputs.
void AddTail(Swimmer& swimmer, unsigned layers, std::size_t rows)
{
    // The row count is separate from the brain's width on purpose: a test may pass more rows than
    // the brain has outputs.
    auto network = std::make_shared<NeuralNetwork>(layers, 3, NeuralNetwork::InitialWeights::PassThrough);
    swimmer.effectors_.push_back(
        std::make_shared<EffectorTail>(network, worldtest::IdentityConnector(rows, 3), swimmer));
}

// Points at a group that the view owns; it stays usable only as long as the view keeps that group.
struct Visited
{
    GroupType type;
    Group const* group;
};

std::vector<Visited> Groups(NeuralNetworkInspector const& view)
{
    std::vector<Visited> groups;
    view.ForEachGroup([&groups](GroupType type, Group const& group) { groups.push_back({type, &group}); });
    return groups;
}

// Finds the nth group of one type, counted from 0. The counter drops only on a type match, because
// && skips its right side otherwise: asking for sense 1 passes the first sense and returns the
// second. A missing group throws, which fails the test instead of handing back a bad reference.
// The result outlives the temporary list, since that holds only pointers into the view.
Group const& GroupOf(NeuralNetworkInspector const& view, GroupType type, std::size_t nth = 0)
{
    for (Visited const& visited : Groups(view))
    {
        if (visited.type == type && nth-- == 0)
        {
            return *visited.group;
        }
    }
    throw std::out_of_range("no such group");
}

NeuralNetworkInspector::Node const& NodeOf(Group const& group, unsigned index, unsigned layer)
{
    // The key is the position within the layer first and the layer second. at() throws for a node
    // that does not exist, where operator[] could not be used on a const map.
    return group.nodes.at({index, layer});
}

// (width, layers) of a group.
std::pair<unsigned, unsigned> Extent(Group const& group)
{
    return {group.width, group.layers};
}

// A node stores its outgoing edges only. The count for a group thus includes edges that lead into
// the next group, but not those that arrive from the previous one.
std::size_t EdgeCount(Group const& group)
{
    std::size_t count = 0;
    for (auto const& [key, node] : group.nodes)
    {
        count += node.connections.size();
    }
    return count;
}

class NeuralNetworkInspectorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fixed size puts the widget's centre at (200, 150), which many expectations below use
        // as a literal.
        view.resize(400, 300);
        view.show();
        SettleEvents();
    }

    // The widget pixel showing a scene point.
    QPoint Pixel(QPointF const& scene) const { return view.TransformSimToLocalCoords(scene).toPoint(); }

    void Wheel(int delta)
    {
        QPointF const centre(view.width() / 2, view.height() / 2);
        // The delta goes in as the angle, with the pixel delta left empty; 120 is one notch of an
        // ordinary wheel. sendEvent delivers before it returns, so the zoom can be read straight
        // afterwards.
        QWheelEvent event(centre, view.mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }

    // The zoom as seen on screen: pixels between the images of two scene points 100 apart.
    double Zoom() const
    {
        // Taking the difference of two mapped points cancels the pan, leaving the scale alone.
        return (view.TransformSimToLocalCoords({100.0, 0.0}) - view.TransformSimToLocalCoords({0.0, 0.0})).x() / 100.0;
    }

    NeuralNetworkInspector view{nullptr};
    FakeContainer container;
    UniverseParameters parameters;
};
} // namespace

TEST_F(NeuralNetworkInspectorTest, BuildsAGroupPerNetworkJoinedThroughTheConnectors)
{
    auto swimmer = BrainOnly(3, 7);
    // One weight for each of the seven brain inputs. Zero weights still become edges, which is why
    // seven edges are expected below and not two.
    AddLunar(*swimmer, {0.0, 0.5, 0.0, 0.0, 0.0, 0.0, -0.25});
    auto magnetic = std::make_shared<SenseMagneticField>(
        std::make_shared<NeuralNetwork>(2, 3, NeuralNetwork::InitialWeights::PassThrough),
        worldtest::IdentityConnector(3, 7), *swimmer, Point{0.0, 0.0}, Zoan::RangeConverter({0.0, 1.0}, {0.0, 1.0}),
        Zoan::Range<double>{0.0, 1.0}, Zoan::Range<double>{0.0, 1.0});
    swimmer->senses_.push_back(magnetic);
    AddTail(*swimmer, 1, 7);

    view.SetSwimmer(swimmer);

    auto const groups = Groups(view);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].type, GroupType::Sense);
    EXPECT_EQ(groups[1].type, GroupType::Sense);
    EXPECT_EQ(groups[2].type, GroupType::Brain);
    EXPECT_EQ(groups[3].type, GroupType::Effector);
    EXPECT_TRUE(view.IsValid());

    Group const& brain = GroupOf(view, GroupType::Brain);
    EXPECT_EQ(brain.name, "Brain");
    EXPECT_EQ(brain.description, view.GetBrainDescription());
    // A network of n layers shows n + 1 rows of nodes, the extra one being its inputs: 3 layers of
    // width 7 give 4 rows and 28 nodes.
    EXPECT_EQ(Extent(brain), std::pair(7u, 4u));
    EXPECT_EQ(brain.nodes.size(), 28u);

    // A sense without layers is one row of as many nodes as its connector has rows, wired to every brain input.
    Group const& lunar = GroupOf(view, GroupType::Sense, 0);
    EXPECT_EQ(lunar.name, "SenseLunarCycle");
    EXPECT_EQ(Extent(lunar), std::pair(1u, 1u));
    auto const& lunarEdges = NodeOf(lunar, 0, 0).connections;
    ASSERT_EQ(lunarEdges.size(), 7u);
    // Comparing addresses shows that an edge refers to the brain's own node and not to a copy, so
    // a value written to that node is seen through the edge as well.
    EXPECT_EQ(&lunarEdges[1].first.get(), &NodeOf(brain, 1, 0));
    EXPECT_EQ(lunarEdges[1].second, 0.5);
    EXPECT_EQ(lunarEdges[6].second, -0.25);

    // A layered sense feeds the brain from its last layer; each layer is wired to the next.
    Group const& field = GroupOf(view, GroupType::Sense, 1);
    EXPECT_EQ(Extent(field), std::pair(3u, 3u));
    EXPECT_EQ(NodeOf(field, 0, 0).connections.size(), 3u);
    // Layer 2 is the last of the three rows, so the edges here already belong to the connector and
    // end in the brain's first row.
    EXPECT_EQ(&NodeOf(field, 2, 2).connections[2].first.get(), &NodeOf(brain, 2, 0));

    // The brain's last layer carries its effector edges after none of its own.
    Group const& tail = GroupOf(view, GroupType::Effector);
    EXPECT_EQ(tail.name, "Tail");
    EXPECT_EQ(Extent(tail), std::pair(3u, 2u));
    auto const& brainOutput = NodeOf(brain, 1, 3).connections;
    ASSERT_EQ(brainOutput.size(), 3u);
    EXPECT_EQ(&brainOutput[1].first.get(), &NodeOf(tail, 1, 0));
    EXPECT_EQ(brainOutput[1].second, 1.0);
    // Three nodes times three between the tail's two rows; its last row leads nowhere and adds
    // none.
    EXPECT_EQ(EdgeCount(tail), 9u);
}

TEST_F(NeuralNetworkInspectorTest, AConnectorRowWithoutABrainOutputStaysUnconnected)
{
    auto swimmer = BrainOnly(1, 2);
    AddTail(*swimmer, 0, 4);

    view.SetSwimmer(swimmer);

    EXPECT_TRUE(view.IsValid());
    Group const& brain = GroupOf(view, GroupType::Brain);
    EXPECT_EQ(brain.nodes.size(), 4u);
    // The first term is the brain's own 2 by 2 edges, the second its two outputs wired to the
    // tail's three inputs. Rows 2 and 3 of the connector have no brain output to start from, so
    // they add nothing and the total is 10 rather than 16.
    EXPECT_EQ(EdgeCount(brain), 2u * 2u + 2u * 3u);
    Group const& tail = GroupOf(view, GroupType::Effector);
    EXPECT_EQ(Extent(tail), std::pair(3u, 1u));
}

TEST_F(NeuralNetworkInspectorTest, LiveValuesSumEverySenseIntoTheBrain)
{
    auto swimmer = BrainOnly(1, 2);
    AddLunar(*swimmer, {0.5, 0.0});
    AddLunar(*swimmer, {0.25, 1.0});
    AddTail(*swimmer, 1, 2);
    view.SetSwimmer(swimmer);
    parameters.lunarCycle = 0.8;

    view.UpdateConnectionStrengths(container, parameters);
    EXPECT_EQ(NodeOf(GroupOf(view, GroupType::Brain), 0, 0).value, 0.0) << "live values are off";

    view.SetUpdateLive(true);
    view.UpdateConnectionStrengths(container, parameters);

    EXPECT_DOUBLE_EQ(NodeOf(GroupOf(view, GroupType::Sense, 1), 0, 0).value, 0.8);
    Group const& brain = GroupOf(view, GroupType::Brain);
    // Both senses read 0.8, and their weighted shares are added: 0.4 + 0.2 = 0.6 for input 0, and
    // 0 + 0.8 for input 1. Overwriting instead of adding would leave 0.2 in input 0.
    EXPECT_DOUBLE_EQ(NodeOf(brain, 0, 0).value, 0.8 * 0.5 + 0.8 * 0.25);
    EXPECT_DOUBLE_EQ(NodeOf(brain, 1, 0).value, 0.8);
    // The sum enters the first row as it is; tanh is applied on the way to each following row. The
    // tail's first row therefore holds the brain's outputs unchanged, and its second row shows
    // tanh applied once more.
    EXPECT_DOUBLE_EQ(NodeOf(brain, 0, 1).value, std::tanh(0.6));
    Group const& tail = GroupOf(view, GroupType::Effector);
    EXPECT_DOUBLE_EQ(NodeOf(tail, 1, 0).value, std::tanh(0.8));
    EXPECT_DOUBLE_EQ(NodeOf(tail, 1, 1).value, std::tanh(std::tanh(0.8)));
    // The brain has two outputs, so no identity row feeds the tail's third input and it stays at
    // zero.
    EXPECT_DOUBLE_EQ(NodeOf(tail, 2, 0).value, 0.0);

    // Switched off, a new world leaves the last values as they were.
    view.SetUpdateLive(false);
    parameters.lunarCycle = -0.3;
    view.UpdateConnectionStrengths(container, parameters);
    // An update that still ran would have given -0.3 * 0.75 = -0.225.
    EXPECT_DOUBLE_EQ(NodeOf(GroupOf(view, GroupType::Brain), 0, 0).value, 0.6);
}

TEST_F(NeuralNetworkInspectorTest, PrimesEveryInputOfASenseWhoseNetworkIsNarrower)
{
    auto swimmer = BrainOnly(1, 3);
    // The network is one node wide while its connector has three rows, so room made for the
    // network's width alone would be too small for what the sense writes.
    auto narrow = std::make_shared<NeuralNetwork>(1, 1, NeuralNetwork::InitialWeights::PassThrough);
    Zoan::RangeConverter const distance({0.0, 100.0}, {0.0, 1.0});
    swimmer->senses_.push_back(
        std::make_shared<SenseMagneticField>(narrow, worldtest::IdentityConnector(3, 3), *swimmer, Point{30.0, 40.0},
                                             distance, Zoan::Range<double>{0.0, 1.0}, Zoan::Range<double>{0.0, 1.0}));
    view.SetSwimmer(swimmer);
    view.SetUpdateLive(true);

    ASSERT_NO_THROW(view.UpdateConnectionStrengths(container, parameters));
    // The point (30, 40) lies 50 from the origin, and the converter maps 0..100 to 0..1, which
    // gives 0.5.
    EXPECT_DOUBLE_EQ(NodeOf(GroupOf(view, GroupType::Sense), 0, 0).value, 0.5);
}

TEST_F(NeuralNetworkInspectorTest, NothingShownLeavesTheEmptyBrainFrameFitted)
{
    auto swimmer = BrainOnly(3, 7);
    AddLunar(*swimmer, {1.0});
    view.SetSwimmer(swimmer);
    // Live updating stays on while the swimmer is taken away, so the update below has to cope with
    // having nobody to read.
    view.SetUpdateLive(true);

    view.SetSwimmer(nullptr);
    view.UpdateConnectionStrengths(container, parameters);

    auto const groups = Groups(view);
    ASSERT_EQ(groups.size(), 1u);
    Group const& brain = *groups[0].group;
    EXPECT_EQ(groups[0].type, GroupType::Brain);
    EXPECT_TRUE(brain.name.empty());
    EXPECT_TRUE(brain.nodes.empty());
    EXPECT_EQ(brain.rect, QRectF(-5.0, -5.0, 10.0, 10.0));
    EXPECT_EQ(Pixel({0.0, 0.0}), QPoint(200, 150));
    // The fit adds 5 to each side length of the frame and takes the smaller scale: 300 / 15 = 20
    // for the height against about 26.7 for the width.
    EXPECT_DOUBLE_EQ(Zoom(), 300.0 / 15.0);
}

TEST_F(NeuralNetworkInspectorTest, LaysTheSensesAboveAndTheEffectorsBelowTheBrain)
{
    auto swimmer = BrainOnly(3, 7);
    AddLunar(*swimmer, {1.0});
    AddLunar(*swimmer, {1.0});
    AddTail(*swimmer, 1, 7);
    // A tail without outputs: only its name decides its frame's width.
    swimmer->effectors_.push_back(std::make_shared<EffectorTail>(
        PassThroughNetwork(0), std::make_shared<NeuralNetworkConnector>(NeuralNetworkConnector::Connections(7)),
        *swimmer));
    view.SetSwimmer(swimmer);

    QFontMetricsF const metrics(view.font());
    double const nameHeight = metrics.boundingRect("Brain").height();
    Group const& brain = GroupOf(view, GroupType::Brain);
    EXPECT_DOUBLE_EQ(brain.rect.width(), 325.0);
    EXPECT_DOUBLE_EQ(brain.rect.height(), 227.5 + nameHeight);
    EXPECT_EQ(brain.rect.center(), QPointF(0.0, 0.0));

    // The brain is centred on the origin and y grows downwards, so the senses end at minus this
    // distance and the effectors start at plus it, 10 clear of the brain's frame.
    double const gap = 10.0 + brain.rect.height() / 2.0;
    Group const& first = GroupOf(view, GroupType::Sense, 0);
    Group const& second = GroupOf(view, GroupType::Sense, 1);
    EXPECT_DOUBLE_EQ(first.rect.bottom(), -gap);
    EXPECT_DOUBLE_EQ(second.rect.left(), first.rect.right() + 5.0);
    // The two sense frames form one row that is centred as a whole, so its outer edges mirror each
    // other about x = 0.
    EXPECT_DOUBLE_EQ(first.rect.left(), -second.rect.right());

    Group const& tail = GroupOf(view, GroupType::Effector, 0);
    Group const& empty = GroupOf(view, GroupType::Effector, 1);
    EXPECT_DOUBLE_EQ(tail.rect.top(), gap);
    EXPECT_DOUBLE_EQ(empty.rect.top(), gap);
    EXPECT_TRUE(empty.nodes.empty());
    EXPECT_DOUBLE_EQ(empty.rect.width(), metrics.boundingRect("Tail").width());

    // Nodes sit centred in their frames, the name's line above them (below them for effectors).
    double const line = QFontMetrics(view.font()).height();
    // Node 3 is the middle one of seven, numbered 0 to 6, so it sits on the brain's centre line.
    EXPECT_DOUBLE_EQ(NodeOf(brain, 3, 0).position.x(), 0.0);
    EXPECT_DOUBLE_EQ(NodeOf(brain, 0, 0).position.y(), brain.rect.top() + 5.0 + 7.5 + line + (nameHeight - line) / 2);
    EXPECT_DOUBLE_EQ(NodeOf(tail, 1, 0).position.x(), tail.rect.center().x());
    EXPECT_DOUBLE_EQ(NodeOf(tail, 0, 0).position.y(), tail.rect.top() + 5.0 + 7.5 + (nameHeight - line) / 2);

    // The fit puts every frame inside the widget with the groups' box centred.
    for (Visited const& visited : Groups(view))
    {
        QRectF const frame(view.TransformSimToLocalCoords(visited.group->rect.topLeft()),
                           view.TransformSimToLocalCoords(visited.group->rect.bottomRight()));
        // The half-pixel margin absorbs rounding where a frame just touches the edge of the
        // widget.
        EXPECT_TRUE(QRectF(view.rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(frame)) << visited.group->name;
    }
}

TEST_F(NeuralNetworkInspectorTest, TheWheelZoomsAboutTheCentreAndNeverReachesZero)
{
    view.SetSwimmer(BrainOnly(3, 7));
    double const fitted = Zoom();
    QPointF const centre = view.TransformLocalToSimCoords(QPointF(200, 150));

    Wheel(120);
    EXPECT_NEAR(Zoom(), fitted * 1.12, 1e-9);
    Wheel(-120);
    // The factors multiply, so a notch in and a notch out do not cancel: 1.12 * 0.88 = 0.9856 of
    // the fitted zoom.
    EXPECT_NEAR(Zoom(), fitted * 1.12 * 0.88, 1e-9);
    EXPECT_EQ(view.TransformSimToLocalCoords(centre), QPointF(200, 150));

    // Both factors above fit 1 + delta / 1000, which would be 0 at -1000 and -4 at -5000. Applied
    // as they stand, these would make the mapping impossible to invert or flip the scene, hence
    // the checks for a positive zoom and a finite inverse.
    for (int delta : {-1000, -5000, -100000})
    {
        Wheel(delta);
        EXPECT_GT(Zoom(), 0.0) << delta;
        EXPECT_TRUE(std::isfinite(view.TransformLocalToSimCoords(QPointF(0, 0)).x())) << delta;
        EXPECT_TRUE(view.IsValid()) << delta;
    }
    // Small steps must not wear the scale down to something unusable either: 0.88 to the power of
    // 400 is about 6e-23.
    for (int i = 0; i < 400; ++i)
    {
        Wheel(-120);
    }
    EXPECT_TRUE(view.IsValid());
}

TEST_F(NeuralNetworkInspectorTest, TheSameSwimmerAgainRebuildsNothingButFitsTheView)
{
    auto swimmer = BrainOnly(3, 7);
    view.SetSwimmer(swimmer);
    double const fitted = Zoom();
    auto const* node = &NodeOf(GroupOf(view, GroupType::Brain), 0, 0);
    // Zoom and pan are both disturbed first; otherwise the view would still be fitted from before
    // and the checks below would prove nothing about the second call.
    Wheel(120);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(150, 120));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));

    view.SetSwimmer(swimmer);

    // An unchanged node address indicates that the groups were kept. A rebuild would also
    // invalidate references to them.
    EXPECT_EQ(&NodeOf(GroupOf(view, GroupType::Brain), 0, 0), node);
    EXPECT_DOUBLE_EQ(Zoom(), fitted);
    EXPECT_EQ(Pixel(GroupOf(view, GroupType::Brain).rect.center()), QPoint(200, 150));
}

TEST_F(NeuralNetworkInspectorTest, AFitWithoutAreaWaitsForTheNextResize)
{
    // With no width the fitted scale would be zero and could not be inverted. The view must stay
    // valid in the meantime and fit itself once the resize brings an area.
    view.resize(0, 300);
    SettleEvents();
    ASSERT_EQ(view.width(), 0);
    view.SetSwimmer(BrainOnly(3, 7));
    EXPECT_TRUE(view.IsValid());

    view.resize(400, 300);
    SettleEvents();

    QRectF const frame = GroupOf(view, GroupType::Brain).rect;
    EXPECT_TRUE(view.IsValid());
    EXPECT_EQ(Pixel(frame.center()), QPoint(200, 150));
    EXPECT_DOUBLE_EQ(Zoom(), std::min(400.0 / (frame.width() + 5.0), 300.0 / (frame.height() + 5.0)));
}

TEST_F(NeuralNetworkInspectorTest, ADragWithAnyButtonPansTheScene)
{
    view.SetSwimmer(BrainOnly(3, 7));
    QPointF const grabbed = view.TransformLocalToSimCoords(QPointF(100, 100));

    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(130, 90));
    QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, QPoint(130, 90));
    // A move after the release must not pan. The position is measured only after it, so a drag
    // that never ended would show up here.
    QTest::mouseMove(&view, QPoint(10, 10));

    QPointF const under = view.TransformSimToLocalCoords(grabbed);
    // The drag went by (30, -10), so the scene point first seen at (100, 100) must now lie under
    // (130, 90).
    EXPECT_NEAR(under.x(), 130.0, 1e-9);
    EXPECT_NEAR(under.y(), 90.0, 1e-9);
}

TEST_F(NeuralNetworkInspectorTest, EnteringAGroupShowsItsDescriptionOnce)
{
    view.SetSwimmer(BrainOnly(3, 7));
    QPoint const inside = Pixel(GroupOf(view, GroupType::Brain).rect.center());
    QPoint const outside(2, 2);
    // The moves below count as entering and leaving only if this point really lies outside the
    // frame under the current fit.
    ASSERT_FALSE(GroupOf(view, GroupType::Brain).rect.contains(view.TransformLocalToSimCoords(outside)));

    QTest::mouseMove(&view, inside);
    EXPECT_TRUE(GroupOf(view, GroupType::Brain).hovered);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), view.GetBrainDescription());

    // Moving inside shows nothing more: another tip put up meanwhile stays.
    QToolTip::showText(view.mapToGlobal(outside), "another tip", &view);
    QTest::mouseMove(&view, inside + QPoint(3, 3));
    EXPECT_EQ(QToolTip::text(), "another tip");

    QTest::mouseMove(&view, outside);
    EXPECT_FALSE(GroupOf(view, GroupType::Brain).hovered);
    QTest::mouseMove(&view, inside);
    // Leaving cleared the hovered flag, so coming back counts as a new entry and replaces the
    // other tip.
    EXPECT_EQ(QToolTip::text(), view.GetBrainDescription());
    // The tip belongs to the whole application, so one left open could still be visible to the
    // next test.
    QToolTip::hideText();
}

TEST_F(NeuralNetworkInspectorTest, NodesShowTheirLiveValuesInColour)
{
    auto swimmer = BrainOnly(1, 2);
    AddLunar(*swimmer, {1.0, 0.0});
    view.SetSwimmer(swimmer);
    Group const& brain = GroupOf(view, GroupType::Brain);
    auto const colourAt = [this](NeuralNetworkInspector::Node const& node)
    { return view.grab().toImage().pixelColor(Pixel(node.position)); };
    // Taken from the corner, away from the fitted frames, to serve as the reference for nodes that
    // draw no fill.
    QColor const background = view.grab().toImage().pixelColor(1, 1);

    EXPECT_EQ(colourAt(NodeOf(brain, 1, 0)), QColor(Qt::magenta)) << "live values off";

    view.SetUpdateLive(true);
    parameters.lunarCycle = 1.0;
    view.UpdateConnectionStrengths(container, parameters);
    // The weights are 1 and 0, so a cycle of 1 gives node 0 the value 1 and node 1 the value 0:
    // the strongest and the faintest fill from a single update.
    EXPECT_EQ(colourAt(NodeOf(brain, 0, 0)), QColor(Qt::blue)) << "a full positive value";
    EXPECT_EQ(colourAt(NodeOf(brain, 1, 0)), background) << "a zero value has a transparent fill";

    // A value that is not a number draws as nothing at all.
    parameters.lunarCycle = std::numeric_limits<double>::quiet_NaN();
    view.UpdateConnectionStrengths(container, parameters);
    // Has to be isnan, because NaN compares unequal even to itself. It also confirms that the
    // value got as far as the node before its drawing is judged.
    ASSERT_TRUE(std::isnan(NodeOf(brain, 0, 0).value));
    EXPECT_EQ(colourAt(NodeOf(brain, 0, 0)), background);
}
