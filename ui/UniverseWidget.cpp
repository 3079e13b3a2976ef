/*
 * Runs a simulation and shows it, with two timers that work apart from each other. The tick timer
 * advances the universe through Tick, while the paint timer merely requests a repaint, and
 * paintEvent later draws the world through the camera and the overlays on top. Changes to the tick
 * rate, limit or pause are stored first and then applied together by UpdateTps. Mouse input is
 * mapped back through the same camera to pick entities from the quad tree. An entity held by a
 * left drag is outside that tree until DropDraggedEntity returns it, which must happen before the
 * universe is replaced.
 */
#include "ui/UniverseWidget.h"

#include "foundation/Random.h"
#include "ui/ViewZoom.h"
#include "world/Egg.h"
#include "world/Entity.h"
#include "world/FoodPellet.h"
#include "world/Swimmer.h"
#include "world/Universe.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace
{

constexpr QRgb BACKGROUND = qRgb(200, 255, 255);
constexpr std::uint64_t DURATION_WINDOW = 100;
constexpr std::uint64_t RATE_WINDOW = 30;
constexpr double START_RATE = 40.0;
// A step in and a step out do not quite cancel: 1.01 * 0.99 = 0.9999.
constexpr double ZOOM_STEP_IN = 1.01;
constexpr double ZOOM_STEP_OUT = 0.99;
// The relative generation of grandchildren in a swimmer's descendant counts.
constexpr std::uint32_t GRANDCHILDREN = 2;

// Overlay boxes and text baselines, in widget pixels.
constexpr int BOX_HEIGHT = 35;
constexpr int RATE_BOX_WIDTH = 80;
constexpr int WIDE_BOX_WIDTH = 110;
// With both boxes shown, the lower one starts 5 pixels above the end of the upper one, and its
// baselines fall at 45 and 60.
constexpr int STACKED_BOX_TOP = 30;
constexpr int TEXT_LEFT = 5;
constexpr int FIRST_LINE = 15;
constexpr int SECOND_LINE = 30;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    auto const elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
    return static_cast<double>(elapsed.count()) / 1e9;
}

// The rate as a whole number that averages to the true rate over many paints: the fraction decides by a draw
// whether to round up. Before there is a rate to show (no interval yet, or only intervals of 0 s) it draws nothing.
QString RateFigure(double hz)
{
    if (!std::isfinite(hz))
    {
        return QStringLiteral("-");
    }
    // For 39.3 the draw u, taken from [0, 1), lies below 0.3 in about 30% of the paints and gives
    // 40, otherwise 39. A whole rate such as 40.0 has no fraction to fall below and stays 40.
    double const whole = std::trunc(hz);
    double const u = std::generate_canonical<double, std::numeric_limits<double>::digits>(Random::entropy_);
    return QString::number(u < hz - whole ? whole + 1.0 : whole, 'f', 0);
}

// Looked up without inserting: the counts belong to the swimmer, and a reader must not add generations to them.
std::uint32_t LivingGrandchildren(Swimmer const& swimmer)
{
    auto const found = swimmer.livingDescendants_.find(GRANDCHILDREN);
    return found == swimmer.livingDescendants_.end() ? 0 : found->second;
}

} // namespace

UniverseWidget::UniverseWidget(QWidget* parent)
    : QWidget(parent), paintTimer_(this), tickDurationStats_(DURATION_WINDOW), paintDurationStats_(DURATION_WINDOW),
      tickRateStats_(RATE_WINDOW), paintRateStats_(RATE_WINDOW)
{
    setFocusPolicy(Qt::WheelFocus);

    QPalette background = palette();
    background.setBrush(QPalette::Window, QColor(BACKGROUND));
    setPalette(background);
    // The background is filled before paintEvent runs, so the previous frame is cleared even when
    // there is no universe to draw.
    setAutoFillBackground(true);

    paintTimer_.setSingleShot(false);
    paintTimer_.setTimerType(Qt::PreciseTimer);
    connect(&paintTimer_, &QTimer::timeout, this, &UniverseWidget::OnPaintTimerElapsed, Qt::QueuedConnection);

    tickTimer_.setSingleShot(false);
    tickTimer_.setTimerType(Qt::PreciseTimer);
    // A queued timeout can still arrive after the timer has been stopped, which is why
    // OnTickTimerElapsed checks the pause flag again.
    connect(&tickTimer_, &QTimer::timeout, this, &UniverseWidget::OnTickTimerElapsed, Qt::QueuedConnection);

    tpsTarget_ = START_RATE;
    UpdateTps();
    SetFpsTarget(START_RATE);
}

UniverseWidget::~UniverseWidget() = default;

Point UniverseWidget::TransformLocalToSimCoords(Point const& local) const
{
    QPointF const sim = camera_.ToScene({local.x, local.y}, size());
    return {sim.x(), sim.y()};
}

Point UniverseWidget::TransformSimToLocalCoords(Point const& sim) const
{
    QPointF const local = camera_.ToLocal({sim.x, sim.y}, size());
    return {local.x(), local.y()};
}

void UniverseWidget::SetUniverse(std::shared_ptr<Universe> newUniverse)
{
    // The held entity belongs to the world it was picked from, and the selection to the world it lives in.
    DropDraggedEntity();
    selectedEntity_.reset();
    // The swap must follow the drop, because DropDraggedEntity adds to whatever universe_ points
    // to. Listeners of the signal below already see the new universe and an empty selection.
    universe_ = std::move(newUniverse);
    emit EntitySelected(nullptr);
}

void UniverseWidget::SetFpsTarget(double fps)
{
    ApplyInterval(paintTimer_, IntervalFor(fps));
}

void UniverseWidget::SetTpsTarget(double tps)
{
    // Kept in a field because a paused or unlimited timer ignores it; UpdateTps picks it up once
    // the limit applies again.
    tpsTarget_ = tps;
    UpdateTps();
}

void UniverseWidget::SetLimitTickRate(bool limit)
{
    limitTickRate_ = limit;
    UpdateTps();
}

void UniverseWidget::SetTicksPaused(bool paused)
{
    ticksPaused_ = paused;
    UpdateTps();
}

// Calls Tick directly, so the pause flag does not hold the steps back. Only timers that were
// running are restarted, with their previous interval, so a paused view stays paused afterwards.
void UniverseWidget::StepForwards(uint ticksToStep)
{
    bool const tickTimerWasActive = tickTimer_.isActive();
    bool const paintTimerWasActive = paintTimer_.isActive();
    tickTimer_.stop();
    paintTimer_.stop();
    if (universe_)
    {
        for (uint step = 0; step < ticksToStep; ++step)
        {
            Tick();
        }
    }
    update();
    if (tickTimerWasActive)
    {
        tickTimer_.start();
    }
    if (paintTimerWasActive)
    {
        paintTimer_.start();
    }
}

void UniverseWidget::SetDisplayDurationStats(bool display)
{
    displayDurationStats_ = display;
}

void UniverseWidget::SetDisplayRateStats(bool display)
{
    displayRateStats_ = display;
}

void UniverseWidget::SelectFittestSwimmer()
{
    if (!universe_)
    {
        return;
    }
    std::uint32_t best = 0;
    universe_->quadTree_.ForEach(
        [this, &best](std::shared_ptr<Entity> const& entity)
        {
            if (auto const* swimmer = dynamic_cast<Swimmer const*>(entity.get()))
            {
                std::uint32_t const grandchildren = LivingGrandchildren(*swimmer);
                // Strictly greater, so a tie keeps the swimmer visited first: counts of 2, 5 and 5
                // select the second. A held swimmer is not in the tree and cannot be chosen.
                if (grandchildren > best)
                {
                    best = grandchildren;
                    selectedEntity_ = entity;
                }
            }
        });
    emit EntitySelected(selectedEntity_);
}

void UniverseWidget::SetTrackSelectedEntity(bool track)
{
    trackSelectedEntity_ = track;
}

// Clears the tree only: a held swimmer or egg is outside it and comes back when dropped, and
// selectedEntity_ still keeps a removed swimmer alive.
void UniverseWidget::RemoveAllSwimmers()
{
    if (!universe_)
    {
        return;
    }
    QuadTree& tree = universe_->quadTree_;
    tree.root_->ClearRecursive<Swimmer>();
    tree.root_->ClearRecursive<Egg>();
    tree.Rebalance();
}

void UniverseWidget::RemoveAllFood()
{
    if (!universe_)
    {
        return;
    }
    QuadTree& tree = universe_->quadTree_;
    tree.root_->ClearRecursive<FoodPellet>();
    tree.Rebalance();
}

void UniverseWidget::ZoomIn()
{
    SetZoom(camera_.GetZoom() * ZOOM_STEP_IN);
}

void UniverseWidget::ZoomOut()
{
    SetZoom(camera_.GetZoom() * ZOOM_STEP_OUT);
}

void UniverseWidget::ZoomReset()
{
    SetZoom(1.0);
}

void UniverseWidget::PanReset()
{
    camera_.SetPan(0.0, 0.0);
    update();
}

// Right selects, left picks an entity up out of the world, middle starts panning.
void UniverseWidget::mousePressEvent(QMouseEvent* event)
{
    if (!universe_)
    {
        return;
    }
    QPoint const pixel = event->position().toPoint();
    switch (event->button())
    {
    case Qt::RightButton:
        // The false flag leaves the entity in the world; the left button passes true to take it
        // out. An empty pick clears the selection.
        selectedEntity_ = universe_->quadTree_.PickEntity(SimPointAt(pixel), false);
        emit EntitySelected(selectedEntity_);
        break;
    case Qt::LeftButton:
        // A press without a release in between must not lose the entity already held.
        DropDraggedEntity();
        draggedEntity_ = universe_->quadTree_.PickEntity(SimPointAt(pixel), true);
        break;
    case Qt::MiddleButton:
        camera_.StartDrag(pixel);
        break;
    default:
        break;
    }
}

// Left drops the held entity where it is, middle ends panning.
void UniverseWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && draggedEntity_)
    {
        DropDraggedEntity();
        update();
    }
    else if (event->button() == Qt::MiddleButton)
    {
        camera_.EndDrag();
    }
}

// Pans the world along with the mouse, or else carries the held entity to the point under it.
void UniverseWidget::mouseMoveEvent(QMouseEvent* event)
{
    QPoint const pixel = event->position().toPoint();
    // Panning takes precedence: with both buttons down, the held entity keeps its simulation
    // coordinates while the view moves.
    if (camera_.DragTo(pixel))
    {
        update();
    }
    else if (draggedEntity_)
    {
        Point const sim = SimPointAt(pixel);
        // The entity's centre jumps to the pointer, as no grab offset is kept. Its coordinates may
        // be written directly because it is outside the tree while held.
        draggedEntity_->transform_.x = sim.x;
        draggedEntity_->transform_.y = sim.y;
        update();
    }
}

// Zooms about the widget's centre.
void UniverseWidget::wheelEvent(QWheelEvent* event)
{
    SetZoom(camera_.GetZoom() * ViewZoom::WheelFactor(*event));
}

// Draws the world and the overlays; whole-widget paints count towards the paint statistics.
void UniverseWidget::paintEvent(QPaintEvent* event)
{
    Clock::time_point const start = Clock::now();
    if (universe_)
    {
        // The negated position cancels out in the camera's formula, so an entity at (30, -12)
        // gives a pan of (-30, 12) and lands on the centre. Following an entity while it is
        // dragged would shift the world under the pointer that positions it, so that case is left
        // out.
        if (trackSelectedEntity_ && selectedEntity_ && selectedEntity_ != draggedEntity_)
        {
            camera_.SetPan(-selectedEntity_->transform_.x, -selectedEntity_->transform_.y);
        }
        QPainter painter(this);
        PaintWorld(painter, event->region());
        PaintOverlays(painter);
    }
    // Partial repaints cost less and come at irregular times, so counting them would distort both
    // statistics. The painter has already gone out of scope here, so its finishing work is part of
    // the measured time.
    if (event->rect() == rect())
    {
        paintDurationStats_.AddValue(SecondsSince(start));
        paintRateStats_.AddValue();
    }
    emit Painted();
}

void UniverseWidget::resizeEvent(QResizeEvent*)
{
    update();
}

void UniverseWidget::OnTickTimerElapsed()
{
    if (universe_ && !ticksPaused_)
    {
        Tick();
    }
}

void UniverseWidget::OnPaintTimerElapsed()
{
    // Qt merges pending update requests into one paint event, so the measured paint rate can be
    // lower than this timer's rate.
    update();
}

// Needs a universe; both callers check for one. The duration is recorded before Ticked is emitted,
// so time spent in its listeners is not counted.
void UniverseWidget::Tick()
{
    Clock::time_point const start = Clock::now();
    universe_->Tick();
    tickDurationStats_.AddValue(SecondsSince(start));
    tickRateStats_.AddValue();
    emit Ticked();
}

void UniverseWidget::UpdateTps()
{
    std::optional<int> interval;
    if (!ticksPaused_)
    {
        // The 0 becomes an optional that holds a value: the timer fires on each pass of the event
        // loop. Only an empty optional, from a pause or an unusable target, stops it.
        interval = limitTickRate_ ? IntervalFor(tpsTarget_) : 0;
    }
    ApplyInterval(tickTimer_, interval);
    update();
}

Point UniverseWidget::SimPointAt(QPoint const& pixel) const
{
    return TransformLocalToSimCoords({static_cast<double>(pixel.x()), static_cast<double>(pixel.y())});
}

void UniverseWidget::SetZoom(double zoom)
{
    camera_.SetZoom(zoom);
    update();
}

void UniverseWidget::DropDraggedEntity()
{
    // A held entity implies a universe, since picking needs one and SetUniverse drops the entity
    // before swapping.
    if (draggedEntity_)
    {
        universe_->quadTree_.AddEntity(draggedEntity_);
        draggedEntity_.reset();
    }
}

void UniverseWidget::PaintWorld(QPainter& painter, QRegion const& region)
{
    int const w = width();
    int const h = height();

    painter.save();
    // The region is in widget pixels, so the clip must be set before the camera changes the
    // painter's coordinates.
    painter.setClipRegion(region, Qt::ReplaceClip);
    camera_.Apply(painter, size());

    // The widget's corners give the visible part of the world: 800 by 600 pixels at zoom 2 without
    // pan span (-200, -150) to (200, 150).
    Point const topLeft = TransformLocalToSimCoords({0.0, 0.0});
    Point const bottomRight = TransformLocalToSimCoords({1.0 * w, 1.0 * h});
    universe_->Render(painter, Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});

    if (draggedEntity_)
    {
        // Drawn after the world, so the held entity and its outline lie on top. Sizes here are in
        // simulation units and scale with the zoom.
        draggedEntity_->Draw(painter);
        Transform const& at = draggedEntity_->transform_;
        double const r = draggedEntity_->radius_;
        painter.setPen(QPen(QColor(Qt::darkYellow)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(at.x - r, at.y - r, 2.0 * r, 2.0 * r));
    }
    // Removes the camera transform and the clip, as PaintOverlays works in plain widget pixels.
    painter.restore();
}

void UniverseWidget::PaintOverlays(QPainter& painter)
{
    // An unlimited tick rate shows the rates even when their display is switched off.
    bool const showRates = displayRateStats_ || !limitTickRate_;
    int top = 0;
    if (showRates)
    {
        int const boxWidth = displayDurationStats_ ? WIDE_BOX_WIDTH : RATE_BOX_WIDTH;
        painter.fillRect(0, 0, boxWidth, BOX_HEIGHT, QColor(BACKGROUND));
        // The tick rate takes its draw first.
        QString const tickRate = RateFigure(tickRateStats_.MeanHz());
        QString const paintRate = RateFigure(paintRateStats_.MeanHz());
        painter.drawText(TEXT_LEFT, FIRST_LINE, QStringLiteral("Tick (Hz): %1").arg(tickRate));
        painter.drawText(TEXT_LEFT, SECOND_LINE, QStringLiteral("Paint (Hz): %1").arg(paintRate));
        top = STACKED_BOX_TOP;
    }
    if (displayDurationStats_)
    {
        painter.fillRect(0, top, WIDE_BOX_WIDTH, BOX_HEIGHT, QColor(BACKGROUND));
        painter.drawText(TEXT_LEFT, top + FIRST_LINE,
                         QStringLiteral("Tick (ms): %1").arg(1000.0 * tickDurationStats_.Mean()));
        // This mean ends with an earlier paint, because paintEvent records the current one after
        // the overlays are drawn.
        painter.drawText(TEXT_LEFT, top + SECOND_LINE,
                         QStringLiteral("Paint (ms): %1").arg(1000.0 * paintDurationStats_.Mean()));
    }
}

std::optional<int> UniverseWidget::IntervalFor(double perSecond)
{
    if (!std::isfinite(perSecond) || perSecond <= 0.0)
    {
        return std::nullopt;
    }
    // A rate so low that its interval exceeds what a timer holds waits the longest interval instead.
    double const milliseconds = std::min(1000.0 / perSecond, static_cast<double>(std::numeric_limits<int>::max()));
    // The fraction is cut off, so 60 a second gives 16 ms, and rates above 1000 give 0. Without
    // the cap above, a rate of 1e-9 would ask for 1e12 ms, which an int cannot hold.
    return static_cast<int>(milliseconds);
}

void UniverseWidget::ApplyInterval(QTimer& timer, std::optional<int> interval)
{
    if (!interval)
    {
        timer.stop();
    }
    else if (timer.isActive())
    {
        timer.setInterval(*interval);
    }
    else
    {
        timer.start(*interval);
    }
}
