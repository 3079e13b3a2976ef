/*
 * Shows a swimmer's neural networks as boxes of nodes: senses in a row above, the brain in the
 * middle, effectors below, seen through a camera that can be dragged and zoomed. SetSwimmer builds
 * the groups, lays them out and fits the view. UpdateConnectionStrengths fills the senses' inputs
 * and sends values along the edges, and painting reads the same nodes. Edges refer directly to
 * nodes, often in another group, so nodes must stay where they are until all groups are rebuilt
 * together.
 */
#include "ui/NeuralNetworkInspector.h"

#include "foundation/NeuralNetwork.h"
#include "foundation/NeuralNetworkConnector.h"
#include "ui/ViewZoom.h"
#include "world/Swimmer.h"
#include "world/organs/Effector.h"
#include "world/organs/Sense.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace
{
// Edges thinner than this on screen, in pixels, are not drawn.
constexpr double THINNEST_EDGE = 0.75;
// A weight of 1.5 is drawn 8 units wide. At zoom 1, weights below about 0.14 fall under
// THINNEST_EDGE and are left out.
constexpr double EDGE_WIDTH_PER_WEIGHT = 8.0 / 1.5;
// A source value of 0.5 gives an alpha of 100, and from 1.275 up the alpha stays at its cap of
// 255.
constexpr double EDGE_ALPHA_PER_VALUE = 200.0;
constexpr double NODE_OUTLINE_WIDTH = 3.0;
QColor const HOVER_FILL(90, 25, 110, 45);

// |value| within [0, limit]; a value that is not a number counts as 0.
double ClampedMagnitude(double value, double limit)
{
    double const magnitude = std::abs(value);
    // The comparison is false for a value that is not a number, which keeps it from reaching the
    // integer cast and the alpha of the painting code.
    return magnitude > 0.0 ? std::min(magnitude, limit) : 0.0;
}

// Width and layer count from the group's keys.
void UpdateExtent(NeuralNetworkInspector::Group& group)
{
    group.width = 0;
    group.layers = 0;
    for (auto const& [key, node] : group.nodes)
    {
        // Keys are index and layer, both counted from 0. Nodes (0,0), (4,0) and (2,1) give a width
        // of 5 and 2 layers, while no nodes leave both at 0.
        group.width = std::max(group.width, key.first + 1);
        group.layers = std::max(group.layers, key.second + 1);
    }
}

// Gives a group that has no nodes yet, that of an organ without layers of its own, one row of width nodes.
void StartSingleRow(NeuralNetworkInspector::Group& group, std::size_t width)
{
    // Callers run this for each weight, but only the first run acts, since the node made at the
    // end leaves the group no longer empty. Setting layers to 1 matters to AddSenseGroup, whose
    // layers - 1 would wrap around at 0.
    if (group.nodes.empty())
    {
        group.layers = 1;
        group.width = static_cast<unsigned>(width);
        group.NodeAt(0, 0);
    }
}

QString const BRAIN_DESCRIPTION = QStringLiteral(
    "<p>Each of the senses at the top, effectors at the bottom and the brain here in the middle are neural networks. "
    "The values are propogated from the top to the bottom.</p><p>Each simulation tick, the sense's input nodes (the "
    "top most row) are set, and then all of the sense's neural networks are propogated in parallel, they each output "
    "the same number of values, which are summed and passed to the brain's input layer. The brain's network is then "
    "propogated, and the output values are then copied to each of the effector's networks, which are in turn "
    "propogated. The end result is that each of the effectors has a series of values which it translates into "
    "actions. Mouse over each sense for details about how the input values are calculated, and each effector to see "
    "how the output values are translated into actions.</p><p>When viewing the live values, blue nodes contain a "
    "positive value, red nodes contain a negative value and transparency denotes the magnitude, where opaque "
    "represents -1 or 1, depending on the colour, and transparent represents 0. The connections are also colour "
    "coded, black for positive, and red for negative, but their values are not constrained between -1 and 1, the "
    "width of the connection denotes the strength of the connection and the transparency shows how active the "
    "connected input node is blue denoting it contains a positive value, red denoting a negative value.</p><p>"
    "Sometimes an input node will contain a value greater than 1 and will be drawn larger than normal, this occurs "
    "because input values are not constrained, however when they are passed forward, part of the process normalises "
    "the values to between -1 and 1.</p>");
} // namespace

NeuralNetworkInspector::Node* NeuralNetworkInspector::Group::FindNode(unsigned index, unsigned layer)
{
    // A key without a node gives null, so callers can probe for a node without adding one.
    auto const found = nodes.find(NodeKey{index, layer});
    return found == nodes.end() ? nullptr : &found->second;
}

NeuralNetworkInspector::NeuralNetworkInspector(QWidget* parent) : QWidget(parent)
{
    // Without mouse tracking, Qt sends move events only while a button is held, and hovering over
    // a group would go unnoticed.
    setAttribute(Qt::WA_MouseTracking);
}

NeuralNetworkInspector::~NeuralNetworkInspector() = default;

void NeuralNetworkInspector::SetSwimmer(std::shared_ptr<Swimmer> swimmer)
{
    // The same swimmer keeps its groups and node values, and only the view is fitted again.
    if (swimmer == swimmer_)
    {
        ResetViewTransform();
        return;
    }
    swimmer_ = std::move(swimmer);
    // All groups are dropped together because their edges refer to one another's nodes. A null
    // swimmer then leaves the widget with nothing but an empty brain group.
    senseGroups_.clear();
    effectorGroups_.clear();
    brainGroup_ = Group();
    if (swimmer_)
    {
        // The brain comes first because the sense and effector groups attach their edges to its
        // nodes and need its layer count. Without a brain those groups are still built, just not
        // joined.
        if (swimmer_->brain_)
        {
            brainGroup_ = CreateGroup(*swimmer_->brain_, "Brain", GetBrainDescription().toStdString());
        }
        // Reserved up front so that no group moves once edges point into it.
        senseGroups_.reserve(swimmer_->senses_.size());
        for (auto const& sense : swimmer_->senses_)
        {
            AddSenseGroup(*sense);
        }
        effectorGroups_.reserve(swimmer_->effectors_.size());
        for (auto const& effector : swimmer_->effectors_)
        {
            AddEffectorGroup(*effector);
        }
    }
    LayoutGroupsInView();
    update();
}

void NeuralNetworkInspector::AddSenseGroup(Sense const& sense)
{
    NeuralNetworkConnector const& connector = *sense.GetOutputConnections();
    Group& group = senseGroups_.emplace_back(
        CreateGroup(*sense.GetNetwork(), std::string(sense.GetName()), sense.GetDescription()));
    // Tested before the loop so that a brain without nodes is not given any by the lookups below.
    bool const brainHasNodes = brainGroup_.HasNodes();
    connector.ForEach(
        [&](auto row, auto const& weights)
        {
            // A row is one output of the sense and a column one input of the brain. Weight 0.3 at
            // row 2, column 5 becomes an edge from node 2 of the sense's last layer to node 5 of
            // the brain's first.
            for (std::size_t column = 0; column < weights.size(); ++column)
            {
                // A sense without layers of its own passes its inputs straight on.
                StartSingleRow(group, connector.GetInputCount());
                Node& node = group.NodeAt(static_cast<unsigned>(row), group.layers - 1);
                if (brainHasNodes)
                {
                    node.connections.emplace_back(brainGroup_.NodeAt(static_cast<unsigned>(column), 0),
                                                  weights[column]);
                }
                node.value = 0.0;
            }
        });
}

void NeuralNetworkInspector::AddEffectorGroup(Effector const& effector)
{
    NeuralNetworkConnector const& connector = *effector.GetInputConnections();
    Group& group = effectorGroups_.emplace_back(
        CreateGroup(*effector.GetNetwork(), std::string(effector.GetName()), effector.GetDescription()));
    // The layer count is unsigned, so subtracting 1 from 0 would wrap around to a huge layer
    // number.
    unsigned const brainOutputLayer = brainGroup_.layers == 0 ? 0 : brainGroup_.layers - 1;
    bool const brainHasNodes = brainGroup_.HasNodes();
    connector.ForEach(
        [&](auto row, auto const& weights)
        {
            // Here a row is one output of the brain and a column one input of the effector.
            for (std::size_t column = 0; column < weights.size(); ++column)
            {
                StartSingleRow(group, connector.GetOutputCount());
                Node& input = group.NodeAt(static_cast<unsigned>(column), 0);
                // A row for a brain output the brain does not have is left unconnected.
                Node* brainOutput =
                    brainHasNodes ? brainGroup_.FindNode(static_cast<unsigned>(row), brainOutputLayer) : nullptr;
                if (brainOutput != nullptr)
                {
                    // The edge is stored at its source, the brain's node, so the forward pass
                    // reaches the effector while it works through the brain.
                    brainOutput->connections.emplace_back(input, weights[column]);
                }
                input.value = 0.0;
            }
        });
}

void NeuralNetworkInspector::UpdateConnectionStrengths(EntityContainerInterface const& container,
                                                       UniverseParameters const& parameters)
{
    // While live display is off nothing is computed, and the nodes keep the values of the last
    // update.
    if (!swimmer_ || !updateLive_)
    {
        return;
    }
    // The forward pass adds to its targets, so values left from the previous update would pile up
    // if they were not cleared first.
    ForEachGroup(
        [](GroupType, Group& group)
        {
            for (auto& [key, node] : group.nodes)
            {
                node.value = 0.0;
            }
        });
    auto group = senseGroups_.begin();
    // Senses and groups are paired by position, which holds because SetSwimmer adds one group per
    // sense in the same order. The loop ends with the shorter of the two lists.
    for (auto sense = swimmer_->senses_.begin(); sense != swimmer_->senses_.end() && group != senseGroups_.end();
         ++sense, ++group)
    {
        // Sized as the sense's own inputs are, whatever the group's width, since kinds write by position.
        primedInputs_.assign((*sense)->GetOutputConnections()->GetInputCount(), 0.0);
        (*sense)->PrimeInputs(primedInputs_, container, parameters);
        // The group may be narrower or wider than the input list. With 3 columns and 5 inputs only
        // the first 3 are shown, and indices without a node are passed over.
        std::size_t const shown = std::min<std::size_t>(group->width, primedInputs_.size());
        for (std::size_t i = 0; i < shown; ++i)
        {
            if (Node* node = group->FindNode(static_cast<unsigned>(i), 0))
            {
                node->value = primedInputs_[i];
            }
        }
    }
    // Run once all senses are primed, since the brain's inputs are sums over all of them.
    ForwardPropogate();
    update();
}

void NeuralNetworkInspector::SetUpdateLive(bool updateLive)
{
    updateLive_ = updateLive;
    // A repaint is needed because both edges and nodes are coloured differently in the two modes.
    update();
}

NeuralNetworkInspector::Group NeuralNetworkInspector::CreateGroup(NeuralNetwork const& network, std::string const& name,
                                                                  std::string const& description) const
{
    Group group;
    group.name = name;
    group.description = QString::fromStdString(description);
    // A provisional rectangle: LayoutGroupsInView sets the final size and position.
    group.rect = QRectF(0.0, 0.0, width(), height());
    // The network lists the incoming weights of each node, while a group stores edges at their
    // source. Node 2 of layer 1 with weights 0.5 and -1 gives an edge from node 0 and one from
    // node 1 of layer 0. The layer passed in must be at least 1, or layer - 1 would wrap around.
    network.ForEach(
        [&group](auto nodeIndex, auto layerNumber, auto const& weights)
        {
            unsigned const layer = static_cast<unsigned>(layerNumber);
            for (std::size_t i = 0; i < weights.size(); ++i)
            {
                Node& target = group.NodeAt(static_cast<unsigned>(nodeIndex), layer);
                group.NodeAt(static_cast<unsigned>(i), layer - 1).connections.emplace_back(target, weights[i]);
            }
        });
    // The extent is taken once all nodes exist. Layout, the forward pass and the attaching of
    // edges all depend on it.
    UpdateExtent(group);
    return group;
}

void NeuralNetworkInspector::ForwardPropogate()
{
    // Groups have to be visited senses first, then the brain, then the effectors, because each
    // passes values into the next.
    ForEachGroup(
        [](GroupType, Group& group)
        {
            // Layers are taken in rising order, so a node has received every contribution from the
            // layer above before its own value is passed on.
            for (unsigned layer = 0; layer < group.layers; ++layer)
            {
                for (unsigned index = 0; index < group.width; ++index)
                {
                    Node* node = group.FindNode(index, layer);
                    if (node == nullptr)
                    {
                        continue;
                    }
                    // Layer 0 keeps its raw sum and can exceed 1. Deeper nodes are squashed:
                    // inputs 1 and 2 with weights 0.5 and 0.25 sum to 1, which tanh turns into
                    // about 0.76.
                    if (layer > 0)
                    {
                        node->value = std::tanh(node->value);
                    }
                    for (auto& [target, weight] : node->connections)
                    {
                        // The target may lie in another group. Adding instead of assigning is what
                        // sums the outputs of several senses in one brain input.
                        target.get().value += node->value * weight;
                    }
                }
            }
        });
}

QString NeuralNetworkInspector::GetBrainDescription() const
{
    return BRAIN_DESCRIPTION;
}

QSizeF NeuralNetworkInspector::GroupSize(Group const& group) const
{
    QRectF const text = QFontMetricsF(font()).boundingRect(QString::fromStdString(group.name));
    double const nodePitch = nodeWidth_ + nodeSpacing_;
    double const layerPitch = nodeHeight_ + layerSpacing_;
    // A row of n nodes has n - 1 gaps, so one spacing is taken off again. Three nodes 10 wide with
    // a spacing of 5 take 3 * 15 - 5 = 40, plus the margins.
    double const contentWidth = (group.width > 0 ? group.width * nodePitch - nodeSpacing_ : 0.0) + 2.0 * groupMargin_;
    double const contentHeight =
        (group.layers > 0 ? group.layers * layerPitch - layerSpacing_ : 0.0) + 2.0 * groupMargin_;
    // A long name can widen the box beyond its nodes, and the name's line always adds to the
    // height.
    return QSizeF(std::max(contentWidth, text.width()), contentHeight + text.height());
}

void NeuralNetworkInspector::LayoutGroupsInView()
{
    // Starts with the gaps between the groups, and the loop below adds their widths. The count is
    // converted to double before the subtraction, since an unsigned 0 - 1 would wrap around for an
    // empty row.
    double senseRowWidth = (static_cast<double>(senseGroups_.size()) - 1.0) * groupSpacing_;
    double effectorRowWidth = (static_cast<double>(effectorGroups_.size()) - 1.0) * groupSpacing_;
    ForEachGroup(
        [&](GroupType type, Group& group)
        {
            group.rect.setSize(GroupSize(group));
            if (type == GroupType::Sense)
            {
                senseRowWidth += group.rect.width();
            }
            else if (type == GroupType::Effector)
            {
                effectorRowWidth += group.rect.width();
            }
        });

    // The brain is centred on the origin, so the rows start half its height plus the spacing away
    // from it. This needs the brain's size from the loop above.
    double const rowGap = brainSpacing_ + brainGroup_.rect.height() * 0.5;
    auto const placeRow = [this](std::vector<Group>& row, double rowWidth, double edgeY, bool hangsAbove)
    {
        // Centres the row on x = 0. Groups 100 and 60 wide with a spacing of 20 make a row of 180,
        // with left edges at -90 and 30.
        double left = -rowWidth / 2.0;
        for (Group& group : row)
        {
            // Senses line up along their bottom edges and effectors along their top edges, so both
            // rows face the brain evenly whatever their heights.
            group.rect.moveTo(left, hangsAbove ? edgeY - group.rect.height() : edgeY);
            left = group.rect.right() + groupSpacing_;
        }
    };
    placeRow(senseGroups_, senseRowWidth, -rowGap, true);
    brainGroup_.rect.moveTo(-brainGroup_.rect.width() / 2.0, -brainGroup_.rect.height() / 2.0);
    placeRow(effectorGroups_, effectorRowWidth, rowGap, false);

    // Node positions derive from the rectangles, so they are set only after every group has been
    // placed.
    ForEachGroup([this](GroupType type, Group& group) { LayoutNodesInGroup(type, group); });
    ResetViewTransform();
}

void NeuralNetworkInspector::LayoutNodesInGroup(GroupType type, Group& group)
{
    double const textHeight = QFontMetrics(font()).height();
    // An effector's name stands at the bottom of its box, so its nodes start higher. The other
    // groups leave one line of text free at the top.
    double const textAbove = type == GroupType::Effector ? 0.0 : textHeight;
    double const nodePitch = nodeWidth_ + nodeSpacing_;
    double const layerPitch = nodeHeight_ + layerSpacing_;
    QRectF const& rect = group.rect;
    // Positions are node centres, so n nodes span n - 1 pitches. In a box 100 wide starting at 0,
    // three nodes with a pitch of 30 sit at 20, 50 and 80.
    double const left = rect.x() + (rect.width() - (static_cast<double>(group.width) - 1.0) * nodePitch) * 0.5;
    double const top = rect.y() +
                       (rect.height() - textHeight - (static_cast<double>(group.layers) - 1.0) * layerPitch) * 0.5 +
                       textAbove;
    for (auto& [key, node] : group.nodes)
    {
        node.position = QPointF(left + key.first * nodePitch, top + key.second * layerPitch);
    }
}

void NeuralNetworkInspector::ResetViewTransform()
{
    // The extremes start reversed, so the first group visited replaces all four.
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double minY = std::numeric_limits<double>::max();
    double maxY = std::numeric_limits<double>::lowest();
    ForEachGroup(
        [&](GroupType, Group const& group)
        {
            minX = std::min(minX, group.rect.left());
            maxX = std::max(maxX, group.rect.right());
            minY = std::min(minY, group.rect.top());
            maxY = std::max(maxY, group.rect.bottom());
        });
    // The smaller of the two scales lets the whole drawing fit both ways, and the added spacing
    // leaves half of it free on each side.
    double const fitted = std::min(width() / (maxX - minX + groupSpacing_), height() / (maxY - minY + groupSpacing_));
    // A widget without area has no fit; keep the view as it is until it gets one.
    fitPending_ = !(fitted > 0.0);
    if (!fitPending_)
    {
        camera_.SetZoom(fitted);
        // The pan is the negated centre of the bounding box: a box from x = -100 to 300 gives
        // -100.
        camera_.SetPan(-(maxX + minX) / 2.0, -(maxY + minY) / 2.0);
    }
    update();
}

QPointF NeuralNetworkInspector::TransformLocalToSimCoords(QPointF const& local) const
{
    return camera_.ToScene(local, size());
}

QPointF NeuralNetworkInspector::TransformSimToLocalCoords(QPointF const& sim) const
{
    return camera_.ToLocal(sim, size());
}

bool NeuralNetworkInspector::IsValid() const
{
    double const zoom = camera_.GetZoom();
    // Written as a negated range test so that a zoom that is not a number fails as well.
    if (!(zoom >= ViewZoom::MIN_ZOOM && zoom <= ViewZoom::MAX_ZOOM))
    {
        return false;
    }
    // Edges cross between groups, so the addresses of all nodes are collected before any target is
    // checked. Only addresses are compared, and no target is read.
    std::unordered_set<Node const*> nodes;
    ForEachGroup(
        [&nodes](GroupType, Group const& group)
        {
            for (auto const& [key, node] : group.nodes)
            {
                nodes.insert(&node);
            }
        });
    bool valid = true;
    ForEachGroup(
        [&](GroupType, Group const& group)
        {
            for (auto const& [key, node] : group.nodes)
            {
                for (auto const& [target, weight] : node.connections)
                {
                    valid = valid && nodes.contains(&target.get());
                }
            }
        });
    return valid;
}

void NeuralNetworkInspector::mousePressEvent(QMouseEvent* event)
{
    camera_.StartDrag(event->position().toPoint());
}

void NeuralNetworkInspector::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    camera_.EndDrag();
}

void NeuralNetworkInspector::mouseMoveEvent(QMouseEvent* event)
{
    QPoint const position = event->position().toPoint();
    if (camera_.DragTo(position))
    {
        update();
    }
    // Hover is updated after the drag, so the pointer is mapped with the pan that is now in
    // effect.
    UpdateHover(position);
}

void NeuralNetworkInspector::UpdateHover(QPoint const& position)
{
    QPointF const scene = TransformLocalToSimCoords(position);
    ForEachGroup(
        [&](GroupType, Group& group)
        {
            bool const inside = group.rect.contains(scene);
            // Only entering or leaving a group has an effect, so moving about inside one neither
            // shows the tooltip again nor repaints.
            if (inside == group.hovered)
            {
                return;
            }
            group.hovered = inside;
            if (inside)
            {
                // Group rectangles are in scene coordinates. The corner is mapped back to the
                // widget and then to the screen, which puts the tooltip under the group at any
                // zoom.
                QPointF const corner = TransformSimToLocalCoords(group.rect.bottomLeft());
                QPoint const offset(qRound(corner.x()), qRound(corner.y()));
                QToolTip::showText(mapToGlobal(QPoint(0, 0)) + offset, group.description, this);
            }
            update();
        });
}

void NeuralNetworkInspector::wheelEvent(QWheelEvent* event)
{
    // The factor multiplies the current zoom, so a wheel step changes the view by the same
    // proportion near and far.
    camera_.SetZoom(camera_.GetZoom() * ViewZoom::WheelFactor(*event));
    update();
}

void NeuralNetworkInspector::resizeEvent(QResizeEvent* /*event*/)
{
    // Only a fit that failed for lack of area is made up for here. Otherwise the user's zoom and
    // pan survive a resize.
    if (fitPending_)
    {
        ResetViewTransform();
        return;
    }
    update();
}

void NeuralNetworkInspector::showEvent(QShowEvent* /*event*/)
{
    // Every show event fits the view again, which discards an earlier pan and zoom.
    ResetViewTransform();
}

void NeuralNetworkInspector::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!isVisible())
    {
        return;
    }
    QPainter painter(this);
    // The event's region is in widget coordinates, so the clip is set before the camera changes
    // the painter's transform.
    painter.setClipRegion(event->region());
    camera_.Apply(painter, size());
    ForEachGroup([&](GroupType type, Group const& group) { PaintGroup(painter, type, group); });
}

void NeuralNetworkInspector::PaintGroup(QPainter& painter, GroupType type, Group const& group) const
{
    // Edges go first so that the group's nodes cover the ends of its lines.
    PaintEdges(painter, group);
    PaintNodes(painter, group);

    painter.setPen(QPen(Qt::black));
    painter.setBrush(group.hovered ? QBrush(HOVER_FILL) : QBrush(Qt::NoBrush));
    painter.drawRect(group.rect);

    // The name shows as the inverse of whatever lies under it.
    painter.setCompositionMode(QPainter::CompositionMode_Exclusion);
    // White is what makes the exclusion mode invert the pixels below completely.
    painter.setPen(Qt::white);
    int const flags = Qt::AlignHCenter | (type == GroupType::Effector ? Qt::AlignBottom : Qt::AlignTop);
    QString const name = QString::fromStdString(group.name);
    painter.drawText(painter.boundingRect(group.rect, flags, name), name, QTextOption());
    // The painter is shared by all groups, so the normal mode is restored before the next one is
    // drawn.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void NeuralNetworkInspector::PaintEdges(QPainter& painter, Group const& group) const
{
    painter.setBrush(Qt::NoBrush);
    QPen pen(Qt::SolidLine);
    for (auto const& [key, node] : group.nodes)
    {
        // The alpha comes from the source node, so all edges leaving it fade together when it is
        // inactive.
        int const alpha = static_cast<int>(ClampedMagnitude(node.value * EDGE_ALPHA_PER_VALUE, 255.0));
        for (auto const& [target, weight] : node.connections)
        {
            double const penWidth = std::abs(weight) * EDGE_WIDTH_PER_WEIGHT;
            // Width times zoom is the width on screen. The negated test also skips a weight that
            // is not a number.
            if (!(camera_.GetZoom() * penWidth >= THINNEST_EDGE))
            {
                continue;
            }
            if (updateLive_)
            {
                // In live mode the hue gives the sign of the weight and the alpha the activity of
                // the source node.
                pen.setColor(QColor(weight <= 0.0 ? 255 : 0, 0, 0, alpha));
            }
            else
            {
                pen.setColor(weight > 0.0 ? Qt::black : Qt::red);
            }
            pen.setWidthF(penWidth);
            painter.setPen(pen);
            painter.drawLine(node.position, target.get().position);
        }
    }
}

void NeuralNetworkInspector::PaintNodes(QPainter& painter, Group const& group) const
{
    for (auto const& [key, node] : group.nodes)
    {
        QColor colour = !updateLive_ ? QColor(Qt::magenta) : node.value > 0.0 ? QColor(Qt::blue) : QColor(Qt::red);
        // No upper limit is set here, because values beyond 1 enlarge the node further down.
        double const magnitude =
            updateLive_ ? ClampedMagnitude(node.value, std::numeric_limits<double>::infinity()) : 1.0;
        // The pen takes the colour before its alpha is lowered, so the outline stays solid and a
        // node with value 0 still shows as a ring.
        painter.setPen(QPen(QBrush(colour), NODE_OUTLINE_WIDTH, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        colour.setAlphaF(static_cast<float>(std::min(magnitude, 1.0)));
        painter.setBrush(QBrush(colour, Qt::SolidPattern));
        // A value of 2.5 draws the node 2.5 times its size with a fully opaque fill, while values
        // up to 1 keep the normal size and vary only the fill.
        double const scale = std::max(magnitude, 1.0);
        QSizeF const size(nodeWidth_ * scale, nodeHeight_ * scale);
        // Half the size is subtracted so that an enlarged node stays centred on the point where
        // its edges meet.
        painter.drawEllipse(QRectF(node.position - QPointF(size.width(), size.height()) / 2.0, size));
    }
}
