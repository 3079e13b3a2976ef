#pragma once

#include "ui/ViewCamera.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EntityContainerInterface;
class NeuralNetwork;
class Sense;
class Effector;
class Swimmer;
struct UniverseParameters;

// The brain view: a swimmer's senses (a row at the top), brain (the middle) and effectors (a row at the bottom)
// drawn as groups of nodes joined by their weights, the organs' connectors included, so that the senses visibly
// feed the brain and the brain every effector. With live values on, every node shows what it holds in the current
// world. The view pans with a drag of any button, zooms about its centre with the wheel and shows a group's
// description as a tooltip when the pointer enters it.
//
// Edges refer to their target nodes, which may lie in another group, so node addresses must never move: nodes live
// in node-based maps, groups are moved and never copied, and all groups are rebuilt together.
class NeuralNetworkInspector : public QWidget
{
    Q_OBJECT

public:
    enum class GroupType
    {
        Sense = 0,
        Brain = 1,
        Effector = 2,
    };

    // One drawn neuron.
    struct Node
    {
        QPointF position;
        double value = 0.0;
        // Outgoing edges: (target node, weight), in order of creation.
        std::vector<std::pair<std::reference_wrapper<Node>, double>> connections;
    };

    // (node index, layer index): ordered by node index, then layer.
    using NodeKey = std::pair<unsigned, unsigned>;

    // One drawn network.
    struct Group
    {
        Group() = default;
        Group(Group const&) = delete;
        Group& operator=(Group const&) = delete;
        Group(Group&&) noexcept = default;
        Group& operator=(Group&&) noexcept = default;

        // The node at (index, layer), created without value or edges when missing.
        Node& NodeAt(unsigned index, unsigned layer) { return nodes[NodeKey{index, layer}]; }
        // The node at (index, layer), or null.
        Node* FindNode(unsigned index, unsigned layer);
        // True when the group has at least one node in each direction.
        bool HasNodes() const { return width != 0 && layers != 0; }

        std::string name;
        QRectF rect;
        std::map<NodeKey, Node> nodes;
        unsigned width = 0;  // 1 + the largest node index, 0 without nodes
        unsigned layers = 0; // 1 + the largest layer index, 0 without nodes
        bool hovered = false;
        QString description;
    };

    // An empty view at pan (0, 0) and zoom 1, tracking the mouse.
    explicit NeuralNetworkInspector(QWidget* parent);
    ~NeuralNetworkInspector() override;

    // Rebuilds every group for a new swimmer (an empty pointer leaves only the empty brain), lays them out, and
    // fits the view in every case.
    void SetSwimmer(std::shared_ptr<Swimmer> swimmer);
    // With live values on and a swimmer shown, primes every sense from the world, propagates and repaints.
    void UpdateConnectionStrengths(EntityContainerInterface const& container, UniverseParameters const& parameters);
    // Switches the live values on or off and repaints; nothing is recomputed.
    void SetUpdateLive(bool updateLive);

    // A group of the network's nodes and edges, framed by the widget's rectangle until laid out.
    Group CreateGroup(NeuralNetwork const& network, std::string const& name, std::string const& description) const;
    // Calls action(type, group) for each sense group, the brain group (always, even empty), then each effector.
    template <typename Action> void ForEachGroup(Action const& action);
    template <typename Action> void ForEachGroup(Action const& action) const;
    // Propagates the node values through every group, senses first: later layers take tanh of their sums.
    void ForwardPropogate();
    // The fixed HTML text of the brain group's tooltip.
    QString GetBrainDescription() const;

    // Sizes and places every group and its nodes, then fits the view.
    void LayoutGroupsInView();
    // Places the nodes of one group inside its frame, the name's line at the top (at the bottom for effectors).
    void LayoutNodesInGroup(GroupType type, Group& group);
    // Fits every group into the widget and repaints. Skipped while the widget has no area; it is then done on the
    // next resize.
    void ResetViewTransform();

    // The scene point under a widget point.
    QPointF TransformLocalToSimCoords(QPointF const& local) const;
    // The widget point showing a scene point.
    QPointF TransformSimToLocalCoords(QPointF const& sim) const;

    // The invariants: the zoom is a positive number within its bounds, and every edge targets a node of a group.
    bool IsValid() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddSenseGroup(Sense const& sense);
    void AddEffectorGroup(Effector const& effector);
    QSizeF GroupSize(Group const& group) const;
    void UpdateHover(QPoint const& position);
    void PaintGroup(QPainter& painter, GroupType type, Group const& group) const;
    void PaintEdges(QPainter& painter, Group const& group) const;
    void PaintNodes(QPainter& painter, Group const& group) const;

    double const nodeHeight_ = 15.0;
    double const nodeWidth_ = 15.0;
    double const nodeSpacing_ = 35.0;
    double const layerSpacing_ = 52.5;
    double const groupMargin_ = 5.0;
    double const groupSpacing_ = 5.0;
    double const brainSpacing_ = 10.0;

    std::vector<Group> senseGroups_;
    Group brainGroup_;
    std::vector<Group> effectorGroups_;

    ViewCamera camera_;

    std::shared_ptr<Swimmer> swimmer_;
    bool updateLive_ = false;

    // A fit was skipped because the widget had no area.
    bool fitPending_ = false;
    // Reused for priming each sense, so live values allocate nothing once grown.
    std::vector<double> primedInputs_;
};

template <typename Action> void NeuralNetworkInspector::ForEachGroup(Action const& action)
{
    for (Group& group : senseGroups_)
    {
        action(GroupType::Sense, group);
    }
    action(GroupType::Brain, brainGroup_);
    for (Group& group : effectorGroups_)
    {
        action(GroupType::Effector, group);
    }
}

template <typename Action> void NeuralNetworkInspector::ForEachGroup(Action const& action) const
{
    for (Group const& group : senseGroups_)
    {
        action(GroupType::Sense, group);
    }
    action(GroupType::Brain, brainGroup_);
    for (Group const& group : effectorGroups_)
    {
        action(GroupType::Effector, group);
    }
}
