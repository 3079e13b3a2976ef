// The graph catalogue of the main window: the create buttons, the graph tabs and the samplers behind them.

#include "ui/MainWindow.h"

#include "foundation/Statistics.h"
#include "genetics/Genome.h"
#include "ui/LineGraph.h"
#include "ui/LineGraphContainerWidget.h"
#include "ui/ScatterGraph.h"
#include "ui/UniverseWidget.h"
#include "ui_MainWindow.h"
#include "world/Egg.h"
#include "world/FoodPellet.h"
#include "world/MeatChunk.h"
#include "world/Swimmer.h"
#include "world/Universe.h"

#include <QLayout>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace
{
// Points each plot of a catalogue graph keeps.
constexpr size_t DATA_POINT_COUNT = 20000;
// Every graph but the lunar cycle samples on the ticks that are multiples of this.
constexpr uint64_t SAMPLE_PERIOD = 100;
// An energy in joules divided by this gives millijoules, so 0.25 J plots as 250. The microjoule
// constant below works the same way.
constexpr double JOULES_PER_MILLIJOULE = 0.001;
constexpr double JOULES_PER_MICROJOULE = 0.000001;
QString const TIME_AXIS_TITLE = QStringLiteral("Time (tick)");

// Keeps a tick task alive for exactly as long as the object it is parented to.
class TaskTokenHolder : public QObject
{
public:
    // Qt deletes a child object together with its parent, so destroying the owner destroys this
    // holder and releases the token it took over. The holder must therefore be made with new and
    // needs no delete of its own.
    TaskTokenHolder(QObject* owner, std::shared_ptr<int>&& token) : QObject(owner), token_(std::move(token)) {}

private:
    std::shared_ptr<int> token_;
};

using Statistics = Zoan::RollingStatistics;

// The four kinds the population and energy graphs count, in plot order; -1 for the others (spikes).
int KindIndex(Entity const& entity)
{
    // The numbers returned here are plot indices: they must stay in step with the order of
    // KindPlots, and every one must be below the array size in SumByKind.
    if (dynamic_cast<FoodPellet const*>(&entity))
    {
        return 0;
    }
    if (dynamic_cast<MeatChunk const*>(&entity))
    {
        return 1;
    }
    if (dynamic_cast<Swimmer const*>(&entity))
    {
        return 2;
    }
    if (dynamic_cast<Egg const*>(&entity))
    {
        return 3;
    }
    return -1;
}

// The sum of value over the entities of each counted kind, in plot order.
template <typename Value> std::array<double, 4> SumByKind(QuadTree const& world, Value value)
{
    // The braces start the sums at zero, so a kind that has no entities is plotted as 0 and does
    // not leave a gap in its line.
    std::array<double, 4> sums{};
    world.ForEach(
        [&sums, &value](std::shared_ptr<Entity> const& entity)
        {
            // The test keeps out the -1 of uncounted kinds, which would turn into a huge index in
            // the cast below.
            if (int const kind = KindIndex(*entity); kind >= 0)
            {
                sums[static_cast<size_t>(kind)] += value(*entity);
            }
        });
    return sums;
}

// Statistics of value over every swimmer.
template <typename Value> Statistics GatherSwimmers(QuadTree const& world, Value value)
{
    // With no swimmers the result holds no values, so callers have to check Count() before they
    // read a mean or an extreme. AddSpread does that for them.
    Statistics statistics;
    world.ForEach(
        [&statistics, &value](std::shared_ptr<Entity> const& entity)
        {
            if (auto const* swimmer = dynamic_cast<Swimmer const*>(entity.get()))
            {
                statistics.AddValue(value(*swimmer));
            }
        });
    return statistics;
}

// Ages of the food pellets (meat chunks aside) and of the swimmers, in plot order.
std::array<Statistics, 2> FoodAndSwimmerAges(QuadTree const& world)
{
    std::array<Statistics, 2> ages;
    world.ForEach(
        [&ages](std::shared_ptr<Entity> const& entity)
        {
            double const age = static_cast<double>(entity->age_);
            // Entities of other kinds, meat chunks and eggs among them, match neither test and add
            // nothing.
            if (dynamic_cast<FoodPellet const*>(entity.get()))
            {
                ages[0].AddValue(age);
            }
            else if (dynamic_cast<Swimmer const*>(entity.get()))
            {
                ages[1].AddValue(age);
            }
        });
    return ages;
}

// The gene and chromosome mutation counters of the swimmers' genomes, in plot order.
std::array<Statistics, 2> MutationCounts(QuadTree const& world)
{
    std::array<Statistics, 2> counts;
    world.ForEach(
        [&counts](std::shared_ptr<Entity> const& entity)
        {
            if (auto const* swimmer = dynamic_cast<Swimmer const*>(entity.get()))
            {
                // Each swimmer adds one value to both counters, so either both plots get a point
                // or neither does. The genome is read without a null test, so every swimmer in the
                // world must have one.
                counts[0].AddValue(static_cast<double>(swimmer->genome_->geneMutationCount_));
                counts[1].AddValue(static_cast<double>(swimmer->genome_->chromosomeMutationCount_));
            }
        });
    return counts;
}

// One point per value, plot i taking values[i] in units of unit.
void AddPoints(LineGraph& graph, double x, std::span<double const> values, double unit = 1.0)
{
    for (size_t plot = 0; plot < values.size(); ++plot)
    {
        // With unit 0.001 a value of 0.002 is plotted as 2. Plot numbers start at 0 and follow the
        // order in which OpenLineGraph added the plots.
        graph.AddPoint(plot, x, values[plot] / unit);
    }
}

// Plot i gets read of statistics i, or no point while statistics i holds no value.
void AddNonEmpty(LineGraph& graph, double x, std::span<Statistics const> statistics, double (Statistics::*read)() const)
{
    for (size_t plot = 0; plot < statistics.size(); ++plot)
    {
        // Each plot is tested on its own: with pellets but no swimmers, plot 0 gets its point and
        // plot 1 is skipped for this tick.
        if (statistics[plot].Count() > 0)
        {
            // The reader is a pointer to a member function, which lets the mean and the maximum
            // graphs share this loop.
            graph.AddPoint(plot, x, (statistics[plot].*read)());
        }
    }
}

// Minimum, mean, maximum and the deviation band clamped to the data's range, in units of unit, or nothing without
// values.
void AddSpread(LineGraph& graph, double x, Statistics const& statistics, double unit)
{
    if (statistics.Count() == 0)
    {
        return;
    }
    double const mean = statistics.Mean();
    double const deviation = statistics.StandardDeviation();
    // The order must match SpreadPlots. With a minimum of 10, a mean of 20, a maximum of 100 and a
    // deviation of 25, the band runs from 10, since -5 is below the minimum, to 45.
    std::array const values{statistics.Min(), mean, statistics.Max(), std::max(mean - deviation, statistics.Min()),
                            std::min(mean + deviation, statistics.Max())};
    AddPoints(graph, x, values, unit);
}

// Mean and the unclamped deviation band of durations in seconds, as milliseconds, or nothing while empty.
void AddDurationBand(LineGraph& graph, double x, Zoan::WindowedRollingStatistics const& durations)
{
    if (durations.Count() == 0)
    {
        return;
    }
    double const mean = durations.Mean();
    double const deviation = durations.StandardDeviation();
    // The order must match DurationPlots. A mean of 0.004 s with a deviation of 0.001 s gives 4, 3
    // and 5. The lower value goes below zero when the deviation exceeds the mean.
    std::array const values{mean * 1000.0, (mean - deviation) * 1000.0, (mean + deviation) * 1000.0};
    AddPoints(graph, x, values);
}

// A sampler that runs sample with the tick as x on every SAMPLE_PERIOD-th tick only.
template <typename Sample> std::function<void(uint64_t, LineGraph&)> Periodic(Sample&& sample)
{
    // The closure holds its own sample, because the returned sampler is kept and run long after
    // this call has ended.
    return [sample = std::forward<Sample>(sample)](uint64_t tick, LineGraph& graph)
    {
        // Ticks 0, 100, 200 and so on pass. The samples that walk the whole world do so inside
        // sample, so the ticks between cost only this test.
        if (tick % SAMPLE_PERIOD == 0)
        {
            sample(static_cast<double>(tick), graph);
        }
    };
}

// The five series of a spread graph; unit is appended to the extremes' and the mean's names.
std::vector<std::pair<unsigned, QString>> SpreadPlots(unsigned extremeColour, unsigned meanColour, QString const& unit)
{
    // The order is the one in which AddSpread lists its values. A unit of " (uj)" gives "Min
    // (uj)", so the caller supplies the leading space.
    return {{extremeColour, "Min" + unit},
            {meanColour, "Mean" + unit},
            {extremeColour, "Max" + unit},
            {0x00CF00, "StdDev lowerBound"},
            {0xCF3000, "StdDev upper bound"}};
}

std::vector<std::pair<unsigned, QString>> KindPlots()
{
    // Entry i describes the kind for which KindIndex returns i.
    return {{0x00F100, "Food Pellet"}, {0xFF0000, "Meat Chunk"}, {0x3333FF, "Swimmer"}, {0xFF44FF, "Egg"}};
}

std::vector<std::pair<unsigned, QString>> DurationPlots()
{
    // The colours of the two bounds are those of SpreadPlots, and the order is that of
    // AddDurationBand.
    return {{0x0000FF, "Mean"}, {0x00CF00, "StdDev lowerBound"}, {0xCF3000, "StdDev upper bound"}};
}
} // namespace

void MainWindow::AddLineGraph(QString title, PlotList&& plots, QString xAxisTitle, QString yAxisTitle,
                              LineSampler&& sampler)
{
    // The closure keeps its own title, plots and sampler, and hands them on by const reference.
    // The button can therefore open the same graph again and again, both for the user and for
    // ResetGraphs.
    AddCreateButton(title, [this, title, plots = std::move(plots), xAxisTitle, yAxisTitle, sampler = std::move(sampler)]
                    { OpenLineGraph(title, plots, xAxisTitle, yAxisTitle, sampler); });
}

void MainWindow::AddScatterGraph(QString title, QString xAxisTitle, QString yAxisTitle, ScatterSampler&& sampler)
{
    // As for line graphs, the closure owns all it needs to open the graph again on a later press.
    AddCreateButton(title, [this, title, xAxisTitle, yAxisTitle, sampler = std::move(sampler)]
                    { OpenScatterGraph(title, xAxisTitle, yAxisTitle, sampler); });
}

void MainWindow::AddCreateButton(QString const& title, std::function<void()>&& open)
{
    auto* const button = new QPushButton(QString("Create \"%1\" graph").arg(title), ui->newGraphButtonsContainer);
    // ResetGraphs walks this layout to reopen the graphs, so the order of insertion is also the
    // order of the tabs.
    ui->newGraphButtonsContainer->layout()->addWidget(button);
    // The button is the context object, so the connection ends with it. A direct connection runs
    // open inside the emit, so the tab exists by the time the emit returns.
    connect(button, &QPushButton::pressed, button, std::move(open), Qt::DirectConnection);
    // The signal is emitted by hand to open the graph at once, which works only after the connect
    // above.
    emit button->pressed();
}

void MainWindow::OpenLineGraph(QString const& title, PlotList const& plots, QString const& xAxisTitle,
                               QString const& yAxisTitle, LineSampler const& sampler)
{
    auto* const graph = new LineGraph(nullptr, xAxisTitle, yAxisTitle, DATA_POINT_COUNT);
    for (auto const& [colour, name] : plots)
    {
        // The plots are added before the task is registered, because samplers address them by
        // index from their first run.
        graph->AddPlot(colour, name);
    }
    // The page owns both the graph and the token, so the task can never outlive the graph it feeds.
    std::shared_ptr<int> token = universe_->AddTask([graph, sampler](uint64_t tick) { sampler(tick, *graph); });
    // The tab text is the graph's title, which ResetGraphs uses to find the tab again. The task
    // belongs to the universe current now, so a page has to be opened anew after the universe is
    // replaced.
    ui->graphs->addTab(new LineGraphContainerWidget(nullptr, std::move(token), graph), title);
}

void MainWindow::OpenScatterGraph(QString const& title, QString const& xAxisTitle, QString const& yAxisTitle,
                                  ScatterSampler const& sampler)
{
    auto* const graph = new ScatterGraph(nullptr, title, xAxisTitle, yAxisTitle);
    // The new object is not stored because the graph is its parent: deleting the graph's page
    // deletes the holder and gives up the task's token.
    new TaskTokenHolder(graph, universe_->AddTask([graph, sampler](uint64_t tick) { sampler(tick, *graph); }));
    ui->graphs->addTab(graph, title);
}

void MainWindow::RemoveGraphTab(int index)
{
    // Tab 0 is the fixed tab with the create buttons.
    if (index == 0)
    {
        return;
    }
    // The page is fetched before the tab goes, since the index then means the next tab. Removing a
    // tab does not delete its page in Qt, hence the explicit delete.
    QWidget* const page = ui->graphs->widget(index);
    ui->graphs->removeTab(index);
    delete page;
}

void MainWindow::ResetGraphs()
{
    // The title is read before any tab closes, because the pages are rebuilt and only the text
    // identifies a graph across that.
    QString const current = ui->graphs->tabText(ui->graphs->currentIndex());
    // With tab 0 current, closing the others does not make one neighbour after another current on
    // the way.
    ui->graphs->setCurrentIndex(0);
    while (ui->graphs->count() > 1)
    {
        // The later tabs move down by one after each removal, so index 1 is always the next to
        // close.
        RemoveGraphTab(1);
    }

    QLayout* const buttons = ui->newGraphButtonsContainer->layout();
    // An empty layout means the catalogue has not been built. Building it opens each graph through
    // AddCreateButton, so the buttons are pressed only on later calls, which also keeps them from
    // being registered twice.
    if (buttons->count() == 0)
    {
        BuildGraphCatalogue();
    }
    else
    {
        for (int i = 0; i < buttons->count(); ++i)
        {
            // The cast needs the layout to hold nothing but the buttons from AddCreateButton. A
            // graph the user had closed comes back here too.
            emit static_cast<QPushButton*>(buttons->itemAt(i)->widget())->pressed();
        }
    }

    for (int i = 0; i < ui->graphs->count(); ++i)
    {
        // The search includes tab 0, and the first match wins. If no title matches, tab 0 stays
        // selected.
        if (ui->graphs->tabText(i) == current)
        {
            ui->graphs->setCurrentIndex(i);
            break;
        }
    }
}

// The samplers capture the window, not a universe, so World() and universe_ are looked up on each
// run and the same catalogue serves every later universe.
void MainWindow::BuildGraphCatalogue()
{
    // A cycle value of -1 gives 0 %, 0 gives 50 % and 1 gives 100 %. Sampled on every tick, its
    // 20000 points span 20000 ticks, while a periodic graph's span 2000000.
    AddLineGraph("Lunar Cycle", {{0x010101, "Moon Phase"}}, TIME_AXIS_TITLE, "Full (%)",
                 [this](uint64_t tick, LineGraph& graph)
                 { graph.AddPoint(0, static_cast<double>(tick), (1.0 + universe_->parameters_.lunarCycle) * 50.0); });
    // Each entity contributes 1.0, so the sum for a kind is its head count.
    AddLineGraph("Population", KindPlots(), TIME_AXIS_TITLE, "Number of Entities",
                 Periodic([this](double x, LineGraph& graph)
                          { AddPoints(graph, x, SumByKind(World(), [](Entity const&) { return 1.0; })); }));
    AddLineGraph("Total Energy", KindPlots(), TIME_AXIS_TITLE, "Combined Energy (mj)",
                 Periodic(
                     [this](double x, LineGraph& graph)
                     {
                         // The sums stay in joules, and the conversion to millijoules happens once
                         // per plot in AddPoints.
                         auto const energies = SumByKind(World(), [](Entity const& entity) { return entity.energy_; });
                         AddPoints(graph, x, energies, JOULES_PER_MILLIJOULE);
                     }));
    // This graph and the next gather the same ages and differ only in the statistic they read.
    AddLineGraph("Average Age", {{0x00FC00, "Food"}, {0x3333FF, "Swimmer"}}, TIME_AXIS_TITLE, "Age (tick)",
                 Periodic([this](double x, LineGraph& graph)
                          { AddNonEmpty(graph, x, FoodAndSwimmerAges(World()), &Statistics::Mean); }));
    AddLineGraph("Max Age", {{0x00FC00, "Food"}, {0x3333FF, "Swimmer"}}, TIME_AXIS_TITLE, "Age (tick)",
                 Periodic([this](double x, LineGraph& graph)
                          { AddNonEmpty(graph, x, FoodAndSwimmerAges(World()), &Statistics::Max); }));
    // Health is plotted as stored: the unit of 1.0 changes nothing.
    AddLineGraph(
        "Health (%)", SpreadPlots(0xFFDFDF, 0xFF0000, " (%)"), TIME_AXIS_TITLE, "Swimmer Health (%)",
        Periodic([this](double x, LineGraph& graph)
                 { AddSpread(graph, x, GatherSwimmers(World(), [](Swimmer const& s) { return s.health_; }), 1.0); }));
    AddLineGraph("Generation", SpreadPlots(0xDFDFDF, 0x0000FF, ""), TIME_AXIS_TITLE, "Swimmer Generation",
                 Periodic(
                     [this](double x, LineGraph& graph)
                     {
                         auto const generations = GatherSwimmers(World(), [](Swimmer const& s)
                                                                 { return static_cast<double>(s.generation_); });
                         AddSpread(graph, x, generations, 1.0);
                     }));
    // The counters are averaged over the swimmers alive at the sampled tick.
    AddLineGraph("Mutations", {{0xF0F000, "Mean Gene Mutations"}, {0xF000FF, "Mean Chromosome Mutations"}},
                 TIME_AXIS_TITLE, "Mutations per Genome",
                 Periodic([this](double x, LineGraph& graph)
                          { AddNonEmpty(graph, x, MutationCounts(World()), &Statistics::Mean); }));
    AddLineGraph("Base Metabolism", SpreadPlots(0xDFDFDF, 0x0000FF, " (uj)"), TIME_AXIS_TITLE, "Energy (uj)",
                 Periodic(
                     [this](double x, LineGraph& graph)
                     {
                         auto const metabolisms =
                             GatherSwimmers(World(), [](Swimmer const& s) { return s.baseMetabolism_; });
                         // A metabolism of 0.000003 J is plotted as 3.
                         AddSpread(graph, x, metabolisms, JOULES_PER_MICROJOULE);
                     }));
    AddLineGraph("Swimmer Velocity", SpreadPlots(0xDFDFDF, 0x0000FF, ""), TIME_AXIS_TITLE, "Velocity (pixels per tick)",
                 Periodic(
                     [this](double x, LineGraph& graph) {
                         // The absolute value drops the sign, so that swimmers moving in opposite
                         // directions do not cancel out in the mean.
                         AddSpread(graph, x,
                                   GatherSwimmers(World(), [](Swimmer const& s) { return std::abs(s.velocity_); }),
                                   1.0);
                     }));
    // The durations come from the universe view and not from the world, so these last two graphs
    // walk no entities.
    AddLineGraph("Tick Performance", DurationPlots(), TIME_AXIS_TITLE, "Tick Duration (ms)",
                 Periodic([this](double x, LineGraph& graph)
                          { AddDurationBand(graph, x, ui->universe->GetTickDurationStats()); }));
    AddLineGraph("Paint Performance", DurationPlots(), TIME_AXIS_TITLE, "Paint Duration (ms)",
                 Periodic([this](double x, LineGraph& graph)
                          { AddDurationBand(graph, x, ui->universe->GetPaintDurationStats()); }));
}
