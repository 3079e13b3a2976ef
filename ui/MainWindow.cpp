/*
 * Builds the main window and connects its buttons and spin boxes to the universe view, the
 * inspector and the current universe. The window holds that universe in a shared pointer and hands
 * each new one round with the UniverseReset signal. Most connections are queued, so their handlers
 * run later from the event loop. Handlers that touch the world therefore look up universe_ when
 * they run, and keep working on the right one after a reset.
 */
#include "ui/MainWindow.h"

#include "foundation/Random.h"
#include "genetics/GeneFactory.h"
#include "ui/InspectorPanel.h"
#include "ui/ScrollAreas.h"
#include "ui/UniverseWidget.h"
#include "ui_MainWindow.h"
#include "world/Egg.h"
#include "world/FoodPellet.h"
#include "world/MeatChunk.h"
#include "world/Swimmer.h"
#include "world/Universe.h"

#include <fmt/format.h>

#include <QVBoxLayout>

#include <cmath>

namespace
{
// Every universe the window makes covers this square.
constexpr Rect WORLD_RECT{-500.0, -500.0, 500.0, 500.0};
// Swimmers added by hand: their energy, the brain width of their genome and how far from the origin they may land.
constexpr double ADDED_SWIMMER_ENERGY = 0.3;
constexpr unsigned ADDED_SWIMMER_BRAIN_WIDTH = 7;
constexpr double ADDED_SWIMMER_MAX_DISTANCE = 1000.0;
// Two pi, because std::sin and std::cos take radians.
constexpr double FULL_TURN = 6.283185307179586;
} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui_MainWindow>())
{
    ui->setupUi(this);
    SetupPlayControls();
    setWindowTitle(QString::fromStdString(fmt::format("Zoantic - Evolution Simulator v{}.{} {}", "0", "3", "alpha")));
    universe_ = std::make_shared<Universe>(WORLD_RECT);
    // A layout built with a parent widget installs itself there and is owned by it, so no pointer
    // needs keeping.
    new QVBoxLayout(ui->newGraphButtonsContainer);

    UniverseWidget* const view = ui->universe;
    InspectorPanel* const inspector = ui->inspectorPanel;
    // A queued signal carries its own copy of the shared pointer, which keeps the universe alive
    // until the slot has run.
    connect(this, &MainWindow::UniverseReset, view, &UniverseWidget::SetUniverse, Qt::QueuedConnection);
    connect(this, &MainWindow::UniverseReset, inspector, &InspectorPanel::SetUniverse, Qt::QueuedConnection);
    connect(view, &UniverseWidget::Ticked, inspector, &InspectorPanel::OnUniverseTick, Qt::QueuedConnection);
    connect(view, &UniverseWidget::EntitySelected, inspector, &InspectorPanel::SetEntity, Qt::QueuedConnection);
    // The inspector refreshes its table on paints rather than on every tick, which at full speed come far faster.
    connect(view, &UniverseWidget::Painted, inspector, &InspectorPanel::OnUniversePainted, Qt::QueuedConnection);

    KeepWideEnoughForContents(*ui->settingsScrollPanel);
    int const w = width();
    int const h = height();
    // The splitter fits these sizes to the space it has, so the proportions matter and not the
    // exact pixels lost in rounding down.
    ui->horizontalSplitter->setSizes({int(0.15 * w), int(0.65 * w), int(0.2 * w)});
    ui->verticalSplitter->setSizes({int(0.7 * h), int(0.3 * h)});

    ConnectSettings();
    ResetGraphs();
    // Comes after the connections above, since a signal emitted before its receivers are connected
    // never reaches them.
    emit UniverseReset(universe_);
}

MainWindow::~MainWindow() = default;

void MainWindow::SetupPlayControls()
{
    // Set before the speed buttons are connected, so this marks the button without sending any
    // rates to the view.
    ui->forwardButton->setChecked(true);
    ui->playStepContainer->hide();

    UniverseWidget* const view = ui->universe;
    // Checked means paused: the same signal swaps the speed buttons for the step buttons and stops
    // the ticks.
    connect(ui->playPauseButton, &QPushButton::toggled, ui->playSpeedContainer, &QWidget::setHidden,
            Qt::QueuedConnection);
    connect(ui->playPauseButton, &QPushButton::toggled, ui->playStepContainer, &QWidget::setVisible,
            Qt::QueuedConnection);
    connect(ui->playPauseButton, &QPushButton::toggled, view, &UniverseWidget::SetTicksPaused, Qt::QueuedConnection);
    // The ratio of the two rates sets how far the world moves between paints: one tick here, two
    // for the next button and about 17 at 500 and 30.
    ConnectSpeedButton(ui->forwardButton, 40.0, 40.0);
    ConnectSpeedButton(ui->fastForwardButton, 120.0, 60.0);
    ConnectSpeedButton(ui->fastFastForwardButton, 500.0, 30.0);
    // Ticks as fast as the event loop allows, with a paint only every four seconds to leave them the time.
    ConnectSpeedButton(ui->fullSpeedButton, std::nullopt, 0.25);
    for (auto [button, ticks] :
         {std::pair{ui->stepOneButton, 1u}, {ui->stepTenButton, 10u}, {ui->stepHundredButton, 100u}})
    {
        // The lambda copies view and ticks, as the loop variables are long gone when a press is
        // handled.
        connect(
            button, &QPushButton::pressed, view, [view, ticks] { view->StepForwards(ticks); }, Qt::QueuedConnection);
    }
}

void MainWindow::ConnectSpeedButton(QAbstractButton* button, std::optional<double> tpsTarget, double fpsTarget)
{
    UniverseWidget* const view = ui->universe;
    connect(
        button, &QAbstractButton::toggled, view,
        [view, tpsTarget, fpsTarget]
        {
            // Without a tick target the limit is lifted and the view's previous target is left
            // alone, unused until a button with a target sets its own.
            view->SetLimitTickRate(tpsTarget.has_value());
            if (tpsTarget)
            {
                view->SetTpsTarget(*tpsTarget);
            }
            view->SetFpsTarget(fpsTarget);
        },
        Qt::QueuedConnection);
}

// The lambdas capture this rather than the universe itself, so they need no reconnecting when
// Reset replaces it.
void MainWindow::ConnectSettings()
{
    UniverseWidget* const view = ui->universe;
    connect(ui->zoomInButton, &QPushButton::pressed, view, &UniverseWidget::ZoomIn, Qt::QueuedConnection);
    connect(ui->zoomOutButton, &QPushButton::pressed, view, &UniverseWidget::ZoomOut, Qt::QueuedConnection);
    connect(
        ui->zoomHomeButton, &QPushButton::pressed, view,
        [view]
        {
            view->ZoomReset();
            view->PanReset();
        },
        Qt::QueuedConnection);

    connect(ui->resetAllButton, &QPushButton::pressed, this, &MainWindow::Reset, Qt::QueuedConnection);
    connect(ui->removeAllSwimmersButton, &QPushButton::pressed, this, &MainWindow::RemoveAll<Swimmer, Egg>,
            Qt::QueuedConnection);
    connect(ui->removeAllFoodButton, &QPushButton::pressed, this, &MainWindow::RemoveAll<FoodPellet, MeatChunk>,
            Qt::QueuedConnection);
    connect(
        ui->addDefaultSwimmerButton, &QPushButton::pressed, this,
        [this] { AddSwimmer(&GeneFactory::GenerateDefaultGenome); }, Qt::QueuedConnection);
    connect(
        ui->addRandomSwimmerButton, &QPushButton::pressed, this,
        [this] { AddSwimmer(&GeneFactory::GenerateRandomGenome); }, Qt::QueuedConnection);

    // A queued change carries the value it was made with; the other spinner is read when the change is applied.
    connect(
        ui->quadCapacitySpinner, &QSpinBox::valueChanged, this,
        [this](int capacity) { ApplyQuadSettings(capacity, ui->quadLeewaySpinner->value()); }, Qt::QueuedConnection);
    connect(
        ui->quadLeewaySpinner, &QSpinBox::valueChanged, this,
        [this](int leeway) { ApplyQuadSettings(ui->quadCapacitySpinner->value(), leeway); }, Qt::QueuedConnection);
    ConnectParameter(ui->meanGeneMutationSpinBox, &UniverseParameters::meanGeneMutationCount);
    ConnectParameter(ui->geneMutationStdDevSpinBox, &UniverseParameters::geneMutationStdDev);
    ConnectParameter(ui->meanChromosomeMutationSpinBox, &UniverseParameters::meanChromosomeMutationCount);
    ConnectParameter(ui->chromosomeMutationStdDevSpinBox, &UniverseParameters::chromosomeMutationStdDev);
    connect(
        ui->spawnFoodToggle, &QPushButton::toggled, this,
        [this](bool spawn) { universe_->parameters_.foodSpawnRate = spawn ? 1.0 : 0.0; }, Qt::QueuedConnection);

    connect(ui->selectFittestButton, &QPushButton::pressed, view, &UniverseWidget::SelectFittestSwimmer,
            Qt::QueuedConnection);
    connect(ui->followSelectedToggle, &QPushButton::toggled, view, &UniverseWidget::SetTrackSelectedEntity,
            Qt::QueuedConnection);
    // Not queued, unlike its neighbours: the index must be used at once, while it still names the
    // tab that was clicked.
    connect(ui->graphs, &QTabWidget::tabCloseRequested, ui->graphs, [this](int index) { RemoveGraphTab(index); });
    connect(ui->showPaintAndTickDurationsCheckbox, &QCheckBox::toggled, view, &UniverseWidget::SetDisplayDurationStats,
            Qt::QueuedConnection);
    connect(ui->showPaintAndTickFrequencyCheckbox, &QCheckBox::toggled, view, &UniverseWidget::SetDisplayRateStats,
            Qt::QueuedConnection);
}

// Takes a pointer to member rather than the address of a double. An address would go on pointing
// into the old universe after a reset, while this picks the field out of the current one at each
// change.
void MainWindow::ConnectParameter(QDoubleSpinBox* spinBox, double UniverseParameters::*field)
{
    connect(
        spinBox, &QDoubleSpinBox::valueChanged, this,
        [this, field](double value) { universe_->parameters_.*field = value; }, Qt::QueuedConnection);
}

void MainWindow::Reset()
{
    // Replaced before the signal and the graphs, so both work with the new universe. The inspector
    // shares ownership of the old one until its queued slot runs, so that world is not destroyed
    // while still in use there.
    universe_ = std::make_shared<Universe>(WORLD_RECT);
    emit UniverseReset(universe_);
    ResetGraphs();
}

// The fold clears one kind after another from the root down: RemoveAll<Swimmer, Egg> runs
// ClearRecursive for Swimmer, then for Egg. The tree is rebalanced once at the end rather than
// after each kind.
template <typename... Kinds> void MainWindow::RemoveAll()
{
    QuadTree& tree = universe_->quadTree_;
    (tree.root_->ClearRecursive<Kinds>(), ...);
    tree.Rebalance();
}

void MainWindow::AddSwimmer(GenomeSource source)
{
    // Drawn evenly by distance, not by area, so swimmers gather near the origin: half land within
    // 500 of it, in a quarter of the disc.
    double const distance = Random::Number<double>(0.0, ADDED_SWIMMER_MAX_DISTANCE);
    double const angle = Random::Number<double>(0.0, FULL_TURN);
    // The source is a pointer to a GeneFactory member function, so the default and random buttons
    // share this code. The brackets are needed because a call binds tighter than the .* operator.
    std::shared_ptr<Genome> genome = (GeneFactory::Get().*source)(ADDED_SWIMMER_BRAIN_WIDTH);
    double const bearing = Random::Number<double>(0.0, FULL_TURN);
    // The angle is measured from the y axis: a distance of 500 at a quarter turn gives x 500 and y
    // 0. The bearing is drawn separately, so a swimmer need not face away from the origin.
    auto swimmer = std::make_shared<Swimmer>(ADDED_SWIMMER_ENERGY,
                                             Transform{std::sin(angle) * distance, std::cos(angle) * distance, bearing},
                                             std::move(genome));
    universe_->quadTree_.root_->RehomeRecursive(swimmer, false);
}

void MainWindow::ApplyQuadSettings(int capacity, int leeway)
{
    // A negative number would wrap to a huge unsigned one, so both spin boxes must keep their
    // minimum at zero or above.
    universe_->SetEntityTargetPerQuad(static_cast<uint64_t>(capacity), static_cast<uint64_t>(leeway));
}

// The reference belongs to the current universe, so fetch it anew after a reset instead of keeping
// it.
QuadTree const& MainWindow::World() const
{
    return universe_->quadTree_;
}
