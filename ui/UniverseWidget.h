#pragma once

#include "foundation/Geometry.h"
#include "foundation/Statistics.h"
#include "ui/ViewCamera.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class Entity;
class Universe;

// The view of the world and its clock. It ticks the universe on one timer and repaints on another, measures both,
// and lets the user zoom, pan, select, drag and follow entities. The camera maps a simulation point p to the pixel
// centre + (p + pan) * zoom.
class UniverseWidget : public QWidget
{
    Q_OBJECT

public:
    // A view with both timers running at 25 ms and no universe yet.
    explicit UniverseWidget(QWidget* parent = nullptr);
    ~UniverseWidget() override;

    // The simulation point under the widget pixel local.
    Point TransformLocalToSimCoords(Point const& local) const;
    // The widget pixel over the simulation point sim.
    Point TransformSimToLocalCoords(Point const& sim) const;

    // Durations of the last 100 ticks, in seconds.
    Zoan::WindowedRollingStatistics const& GetTickDurationStats() const { return tickDurationStats_; }
    // Durations of the last 100 whole-widget paints, in seconds.
    Zoan::WindowedRollingStatistics const& GetPaintDurationStats() const { return paintDurationStats_; }

    // The timer that runs the ticks.
    QTimer const& GetTickTimer() const { return tickTimer_; }
    // The timer that requests the repaints.
    QTimer const& GetPaintTimer() const { return paintTimer_; }
    // Pixels per simulation unit.
    double GetZoom() const { return camera_.GetZoom(); }
    // The pan offset in simulation units.
    Point GetPan() const { return {camera_.GetPan().x(), camera_.GetPan().y()}; }
    // True while the middle button pans.
    bool IsPanning() const { return camera_.IsDragging(); }
    // The universe shown and ticked, or empty.
    std::shared_ptr<Universe> const& GetUniverse() const { return universe_; }
    // The selected entity, or empty.
    std::shared_ptr<Entity> const& GetSelectedEntity() const { return selectedEntity_; }
    // The entity held outside the world by a left drag, or empty.
    std::shared_ptr<Entity> const& GetDraggedEntity() const { return draggedEntity_; }

signals:
    // A new selection, empty for none.
    void EntitySelected(std::shared_ptr<Entity> newSelection);
    // A tick has run.
    void Ticked();
    // A paint event has ended, its statistics recorded.
    void Painted();

public slots:
    // Shows and ticks newUniverse; a held entity drops back into the old one, and the selection is cleared.
    void SetUniverse(std::shared_ptr<Universe> newUniverse);
    // Repaints fps times a second; a target that is not a positive number stops repainting.
    void SetFpsTarget(double fps);
    // Aims for tps ticks a second while the rate is limited.
    void SetTpsTarget(double tps);
    // Limits the tick rate to the target, or ticks whenever the event loop is idle.
    void SetLimitTickRate(bool limit);
    // Stops or resumes the tick timer.
    void SetTicksPaused(bool paused);
    // Runs ticksToStep timed ticks at once, paused or not, then repaints.
    void StepForwards(uint ticksToStep);
    // Shows the tick and paint durations from the next paint on.
    void SetDisplayDurationStats(bool display);
    // Shows the tick and paint rates from the next paint on.
    void SetDisplayRateStats(bool display);
    // Selects the first swimmer with the most living grandchildren, keeping the selection when none has any, and
    // announces the selection either way.
    void SelectFittestSwimmer();
    // Keeps the selected entity at the centre from the next paint on.
    void SetTrackSelectedEntity(bool track);
    // Takes every swimmer and egg out of the world.
    void RemoveAllSwimmers();
    // Takes every food pellet out of the world; meat stays.
    void RemoveAllFood();
    // Zooms in by 1%.
    void ZoomIn();
    // Zooms out by 1%.
    void ZoomOut();
    // Back to one pixel per simulation unit.
    void ZoomReset();
    // Back to the world origin at the centre.
    void PanReset();

protected:
    // The toolkit's event handlers: the mouse selects, drags and pans, the wheel zooms, a paint draws the world.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnTickTimerElapsed();
    void OnPaintTimerElapsed();

private:
    // One timed tick of the universe, announced.
    void Tick();
    // Applies the tick timer rule to the current limit, pause and target, then repaints.
    void UpdateTps();
    // The simulation point under a whole pixel.
    Point SimPointAt(QPoint const& pixel) const;
    // Sets the zoom, kept within range, and repaints.
    void SetZoom(double zoom);
    // Puts the held entity back into the world at its current place.
    void DropDraggedEntity();
    // Draws the universe through the camera, then the held entity.
    void PaintWorld(QPainter& painter, QRegion const& region);
    // Draws the rate and duration overlays in widget pixels.
    void PaintOverlays(QPainter& painter);

    // The timer interval for a rate, or none when the rate is not a positive number.
    static std::optional<int> IntervalFor(double perSecond);
    // Runs timer with interval, or stops it when there is none.
    static void ApplyInterval(QTimer& timer, std::optional<int> interval);

    QTimer tickTimer_;
    QTimer paintTimer_;
    bool limitTickRate_ = true;
    bool ticksPaused_ = false;
    double tpsTarget_ = 40.0;
    Zoan::WindowedRollingStatistics tickDurationStats_;
    Zoan::WindowedRollingStatistics paintDurationStats_;
    Zoan::WindowedFrequencyStatistics tickRateStats_;
    Zoan::WindowedFrequencyStatistics paintRateStats_;
    bool displayRateStats_ = false;
    bool displayDurationStats_ = false;
    ViewCamera camera_;
    std::shared_ptr<Universe> universe_;
    bool trackSelectedEntity_ = false;
    std::shared_ptr<Entity> selectedEntity_;
    std::shared_ptr<Entity> draggedEntity_;
};
