#pragma once

#include <QWidget>

#include <memory>

class LineGraph;

// The page of one graph tab: a column of controls for the axis overrides, the crosshair, the number of points
// kept and the plots shown, beside the graph. It holds the token of the graph's tick task, so the graph is fed
// for exactly as long as the page lives.
class LineGraphContainerWidget : public QWidget
{
    Q_OBJECT

public:
    // Builds the controls around graph, which the page adopts, and keeps token.
    LineGraphContainerWidget(QWidget* parent, std::shared_ptr<int>&& token, LineGraph* graph);
    // Ends the tick task before the graph is destroyed.
    ~LineGraphContainerWidget() override;

    // Empties the graph's points and bounds.
    void ResetGraph();

private:
    LineGraph* graph_;
    std::shared_ptr<int> taskToken_;
};
