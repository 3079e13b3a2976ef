#include "ui/LineGraphContainerWidget.h"

#include "ui/LineGraph.h"
#include "ui/ScrollAreas.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>

#include <algorithm>

namespace
{
// One axis override: its check box and the graph slots it drives, and the automatic bounds its spin box spans.
struct OverrideControl
{
    const char* text;
    void (LineGraph::*enable)(bool);
    void (LineGraph::*set)(double);
    double GraphBounds::*low;
    double GraphBounds::*high;
    // The spin box starts at the automatic maximum rather than the minimum.
    bool startsAtHigh;
};

constexpr OverrideControl OVERRIDE_CONTROLS[] = {
    {"x-axis Min", &LineGraph::EnableXAxisMinOverride, &LineGraph::SetXAxisMinOverride, &GraphBounds::xMin,
     &GraphBounds::xMax, false},
    {"x-axis Max", &LineGraph::EnableXAxisMaxOverride, &LineGraph::SetXAxisMaxOverride, &GraphBounds::xMin,
     &GraphBounds::xMax, true},
    {"y-axis Min", &LineGraph::EnableYAxisMinOverride, &LineGraph::SetYAxisMinOverride, &GraphBounds::yMin,
     &GraphBounds::yMax, false},
    {"y-axis Max", &LineGraph::EnableYAxisMaxOverride, &LineGraph::SetYAxisMaxOverride, &GraphBounds::yMin,
     &GraphBounds::yMax, true},
};

// Adds the check box and spin box of one override in the given row of grid.
void AddOverrideRow(QGridLayout& grid, int row, const OverrideControl& control, LineGraph* graph)
{
    auto* checkBox = new QCheckBox(control.text);
    auto* spinBox = new QDoubleSpinBox();
    spinBox->setEnabled(false);
    QObject::connect(checkBox, &QCheckBox::toggled, graph, control.enable);
    QObject::connect(checkBox, &QCheckBox::toggled, spinBox, &QDoubleSpinBox::setEnabled);
    // Runs after the graph has taken the new state: the box spans the automatic bounds of the moment and, when
    // switched on, starts at the bound it replaces, so switching on changes nothing visible at first.
    QObject::connect(checkBox, &QCheckBox::toggled, spinBox,
                     [graph, spinBox, control](bool checked)
                     {
                         const GraphBounds bounds = graph->GetAxisBounds();
                         const bool empty = !(bounds.*control.low <= bounds.*control.high);
                         const double low = empty ? 0.0 : bounds.*control.low;
                         const double high = empty ? 0.0 : bounds.*control.high;
                         spinBox->setRange(low, high);
                         if (checked)
                         {
                             spinBox->setValue(control.startsAtHigh ? high : low);
                         }
                     });
    QObject::connect(spinBox, &QDoubleSpinBox::valueChanged, graph, control.set);
    grid.addWidget(checkBox, row, 0);
    grid.addWidget(spinBox, row, 1);
}
} // namespace

LineGraphContainerWidget::LineGraphContainerWidget(QWidget* parent, std::shared_ptr<int>&& token, LineGraph* graph)
    : QWidget(parent), graph_(graph), taskToken_(std::move(token))
{
    auto* scrollArea = new QScrollArea();
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    auto* controls = new QWidget();
    auto* grid = new QGridLayout();

    int row = 0;
    for (const OverrideControl& control : OVERRIDE_CONTROLS)
    {
        AddOverrideRow(*grid, row++, control, graph_);
    }

    auto* hideGraticule = new QCheckBox("Hide Graticule");
    hideGraticule->setChecked(true);
    connect(hideGraticule, &QCheckBox::toggled, graph_, &LineGraph::SetGraticuleHidden);
    grid->addWidget(hideGraticule, row++, 0, 1, 2);

    // Typed values apply on Enter or when focus leaves, not on every keystroke, so typing a large count does not
    // first shrink every plot to its leading digits; arrow steps still apply at once.
    auto* dataPointCount = new QSpinBox();
    dataPointCount->setRange(1, static_cast<int>(LineGraph::MAX_DATA_POINT_COUNT));
    dataPointCount->setKeyboardTracking(false);
    dataPointCount->setValue(static_cast<int>(graph_->GetDataPointCount()));
    connect(dataPointCount, &QSpinBox::valueChanged, graph_,
            [graph](int count) { graph->SetPlotDataPointCount(static_cast<std::size_t>(count)); });
    grid->addWidget(new QLabel("# Data Points"), row, 0);
    grid->addWidget(dataPointCount, row++, 1);

    graph_->ForEachPlot(
        [graph, grid, &row](const LineGraph::Plot& plot, std::size_t index)
        {
            auto* show = new QCheckBox(QString("Show %1").arg(plot.name));
            show->setChecked(!plot.hidden);
            connect(show, &QCheckBox::toggled, graph,
                    [graph, index](bool checked) { graph->SetPlotHidden(index, !checked); });
            grid->addWidget(show, row++, 0, 1, 2);
        });

    // Spare height goes below the controls rather than between them.
    grid->setRowStretch(row, 1);
    controls->setLayout(grid);
    scrollArea->setWidget(controls);
    KeepWideEnoughForContents(*scrollArea);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scrollArea, 0);
    layout->addWidget(graph_, 1);
}

LineGraphContainerWidget::~LineGraphContainerWidget()
{
    // The universe drops the task at its next tick; the graph goes with the child widgets afterwards.
    taskToken_.reset();
}

void LineGraphContainerWidget::ResetGraph()
{
    graph_->Reset();
}
