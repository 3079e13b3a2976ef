#pragma once

#include <QPixmap>
#include <QString>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <vector>

class Entity;
class EntityPropertyTableModel;
class MyDelegate;
class Universe;
class Ui_InspectorPanel;
struct Property;

// The inspector at the right of the main window: the selected entity's picture, property table and descriptions
// ("Entity"), a swimmer's brain view ("Brain") and the saving of its genome ("Genome"). The panel holds the entity
// it shows, so a dead or removed entity stays on show until the selection changes.
class InspectorPanel : public QTabWidget
{
    Q_OBJECT

public:
    // Asks the user where to save a genome; an empty path means the user cancelled.
    using PathChooser = std::function<QString(QWidget* parent)>;
    // Tells the user that a genome could not be saved, and why.
    using WarningReporter = std::function<void(QWidget* parent, QString const& message)>;

    // The panel showing nothing: the placeholder row, no preview, the Brain and Genome tabs hidden.
    explicit InspectorPanel(QWidget* parent);
    ~InspectorPanel() override;

    // Redraws the picture and the values, only while the Entity tab is current.
    void UpdateEntityTab();
    // Redraws the picture of the selected entity, whatever tab is current.
    void UpdateEntityPreview();
    // Shows the rows in the table and sizes its columns.
    void SetProperties(std::vector<Property>&& rows);
    // Replaces how the genome save asks for a path and reports a failure (the dialogs by default).
    void SetSaveDialogs(PathChooser choosePath, WarningReporter reportFailure);

public slots:
    // Takes the world whose tree and parameters the live brain values read; the selection is left as it is.
    void SetUniverse(std::shared_ptr<Universe> universe);
    // Shows a newly selected entity, or nothing for an empty pointer; the entity already shown changes nothing.
    void SetEntity(std::shared_ptr<Entity> selectedEntity);
    // After a tick: marks the Entity tab's automatic refresh as due and updates the live brain values.
    void OnUniverseTick();
    // After the universe view has painted: runs the automatic refresh marked due since the last paint, once.
    void OnUniversePainted();

private:
    void SaveGenome();

    Ui_InspectorPanel* ui;
    QPixmap previewPixmap_;
    std::shared_ptr<Universe> universe_;
    std::shared_ptr<Entity> selectedEntity_;
    EntityPropertyTableModel* propertyModel_;
    MyDelegate* propertyDelegate_;

    // The picture and values follow the world no more often than the world is painted.
    bool entityRefreshDue_ = false;
    PathChooser choosePath_;
    WarningReporter reportFailure_;
};
