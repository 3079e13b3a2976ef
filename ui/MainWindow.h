#pragma once

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class GeneFactory;
class Genome;
class LineGraph;
class QAbstractButton;
class QDoubleSpinBox;
class QuadTree;
class ScatterGraph;
class Ui_MainWindow;
class Universe;
struct UniverseParameters;

// The application's only window. It owns the current universe and wires the settings panel, the play bar, the
// universe view, the inspector and the graph tabs to it. Every control acts on the universe current when it fires.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the form and the first universe, opens the graph catalogue and announces the universe.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

signals:
    // A new universe: once at construction and once per Reset. The view and the inspector take theirs from here.
    void UniverseReset(std::shared_ptr<Universe> newUniverse);

private:
    // Series of a line graph in plot order: colour as 0xRRGGBB and name.
    using PlotList = std::vector<std::pair<unsigned, QString>>;
    // Called after every tick with the tick number; it decides itself whether to add points.
    using LineSampler = std::function<void(uint64_t, LineGraph&)>;
    using ScatterSampler = std::function<void(uint64_t, ScatterGraph&)>;
    // Makes a genome of the given brain width.
    using GenomeSource = std::shared_ptr<Genome> (GeneFactory::*)(unsigned) const;

    // Sets the play bar's start state and wires play/pause, the speeds and the steps to the view.
    void SetupPlayControls();
    // Wires a speed button: each toggle, on or off, applies its rates to the view. Without a tick target the tick
    // rate is unlimited and the view keeps the target it had.
    void ConnectSpeedButton(QAbstractButton* button, std::optional<double> tpsTarget, double fpsTarget);
    // Wires the settings panel and the global buttons to the current universe.
    void ConnectSettings();
    // Wires a spin box to one field of the current universe's parameters.
    void ConnectParameter(QDoubleSpinBox* spinBox, double UniverseParameters::*field);

    // Replaces the universe, announces it and gives it a fresh set of graphs.
    void Reset();
    // Takes every entity of the given kinds out of the world at once, then rebalances the tree.
    template <typename... Kinds> void RemoveAll();
    // Places one swimmer with a genome from source at a random spot within 1000 of the origin.
    void AddSwimmer(GenomeSource source);
    // Applies a quad setting: entities per leaf and leeway.
    void ApplyQuadSettings(int capacity, int leeway);

    // Registers a line graph: a create button that opens it, pressed once so that it opens now.
    void AddLineGraph(QString title, PlotList&& plots, QString xAxisTitle, QString yAxisTitle, LineSampler&& sampler);
    // Registers a scatter graph the same way.
    void AddScatterGraph(QString title, QString xAxisTitle, QString yAxisTitle, ScatterSampler&& sampler);
    // Adds a create button below the others and presses it once.
    void AddCreateButton(QString const& title, std::function<void()>&& open);
    // Opens a line graph sampling the current universe in a new last tab.
    void OpenLineGraph(QString const& title, PlotList const& plots, QString const& xAxisTitle,
                       QString const& yAxisTitle, LineSampler const& sampler);
    // Opens a scatter graph sampling the current universe in a new last tab.
    void OpenScatterGraph(QString const& title, QString const& xAxisTitle, QString const& yAxisTitle,
                          ScatterSampler const& sampler);
    // Closes graph tab index and deletes its page, which ends the graph's tick task; the "Graphs" tab stays.
    void RemoveGraphTab(int index);
    // Closes every graph tab and opens one of each catalogue graph on the current universe, then reselects the
    // tab that was current by its title.
    void ResetGraphs();
    // The twelve graphs of world statistics, registered once.
    void BuildGraphCatalogue();
    // The tree of the current universe, which every sampler reads when it runs.
    QuadTree const& World() const;

    std::unique_ptr<Ui_MainWindow> ui;
    std::shared_ptr<Universe> universe_;
};
