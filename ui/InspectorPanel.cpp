#include "ui/InspectorPanel.h"

#include "genetics/Genome.h"
#include "ui/EntityPropertyTableModel.h"
#include "ui/MyDelegate.h"
#include "ui/NeuralNetworkInspector.h"
#include "ui_InspectorPanel.h"
#include "world/Entity.h"
#include "world/Swimmer.h"
#include "world/Universe.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <string>
#include <utility>

namespace
{
constexpr int ENTITY_TAB = 0;
constexpr int BRAIN_TAB = 1;
constexpr int GENOME_TAB = 2;
constexpr int BUTTON_COLUMN_WIDTH = 30;
// The world spans 2400 / scale units across the picture's shorter side.
constexpr double PREVIEW_SCALE_DIVISOR = 24.0;

QString ChooseGenomePath(QWidget* parent)
{
    return QFileDialog::getSaveFileName(parent, QObject::tr("Save Genome"), QStringLiteral("./SavedGenomes/"),
                                        QObject::tr("Genome (*.genome)"));
}

void WarnGenomeNotSaved(QWidget* parent, QString const& message)
{
    QMessageBox::warning(parent, QObject::tr("Save Genome"), message);
}

// Writes until every byte is down or the system refuses one. A write the system cuts short (a full disk, a file
// size limit) takes part of the bytes without an error; only the next write is refused, with the reason.
bool WriteWhole(QIODevice& device, QByteArray const& bytes)
{
    for (qsizetype done = 0; done < bytes.size();)
    {
        qint64 const written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
        {
            return false;
        }
        done += written;
    }
    return true;
}
} // namespace

InspectorPanel::InspectorPanel(QWidget* parent)
    : QTabWidget(parent), ui(new Ui_InspectorPanel), previewPixmap_(50, 50),
      propertyModel_(new EntityPropertyTableModel(this)), propertyDelegate_(new MyDelegate(this)),
      choosePath_(ChooseGenomePath), reportFailure_(WarnGenomeNotSaved)
{
    ui->setupUi(this);
    ui->entityPreview->setAlignment(Qt::AlignCenter);
    ui->entityPreviewScale->setRange(10, 120);
    ui->entityPreviewScale->setValue(70);
    ui->entityProperties->setModel(propertyModel_);
    ui->entityProperties->setItemDelegateForColumn(0, propertyDelegate_);
    ui->entityProperties->setColumnWidth(0, BUTTON_COLUMN_WIDTH);
    ui->splitter->setStretchFactor(0, 3);
    ui->splitter->setStretchFactor(1, 5);
    ui->splitter->setStretchFactor(2, 3);

    connect(ui->splitter, &QSplitter::splitterMoved, this, &InspectorPanel::UpdateEntityTab, Qt::QueuedConnection);
    connect(
        propertyModel_, &EntityPropertyTableModel::DescriptionRequested, propertyModel_,
        [this](QString const& description) { ui->entityPropertyDescription->setText(description); },
        Qt::DirectConnection);
    connect(ui->refreshButton, &QPushButton::pressed, this, &InspectorPanel::UpdateEntityTab, Qt::QueuedConnection);
    connect(ui->entityPreviewScale, &QSlider::valueChanged, this, &InspectorPanel::UpdateEntityPreview,
            Qt::QueuedConnection);
    connect(
        ui->liveUpdateSelector, &QCheckBox::toggled, ui->liveUpdateSelector,
        [this](bool updateLive) { ui->brainInspector->SetUpdateLive(updateLive); }, Qt::DirectConnection);
    connect(ui->resetInspectorView, &QPushButton::pressed, ui->brainInspector,
            &NeuralNetworkInspector::ResetViewTransform, Qt::QueuedConnection);
    connect(
        ui->saveGenomeButton, &QPushButton::pressed, ui->saveGenomeButton, [this] { SaveGenome(); },
        Qt::DirectConnection);
    // Hiding the Brain and Genome tabs can bring the Entity tab back while its picture is of an older entity.
    connect(this, &QTabWidget::currentChanged, this, &InspectorPanel::UpdateEntityTab, Qt::QueuedConnection);

    SetEntity(nullptr);
}

InspectorPanel::~InspectorPanel()
{
    delete ui;
}

void InspectorPanel::SetUniverse(std::shared_ptr<Universe> universe)
{
    universe_ = std::move(universe);
}

void InspectorPanel::SetEntity(std::shared_ptr<Entity> selectedEntity)
{
    if (selectedEntity_ && selectedEntity_ == selectedEntity)
    {
        return;
    }
    selectedEntity_ = std::move(selectedEntity);
    SetProperties(selectedEntity_ ? selectedEntity_->GetProperties() : std::vector<Property>());
    ui->entityPropertyDescription->setText(
        QStringLiteral("Press '...' in the table above for more information about a value."));

    // The tabs change first, so that a fall back to the Entity tab is refreshed below with this entity.
    auto swimmer = std::dynamic_pointer_cast<Swimmer>(selectedEntity_);
    setTabVisible(BRAIN_TAB, swimmer != nullptr);
    setTabVisible(GENOME_TAB, swimmer != nullptr);
    UpdateEntityTab();

    if (swimmer || !selectedEntity_)
    {
        ui->brainInspector->SetSwimmer(std::move(swimmer));
        if (universe_)
        {
            ui->brainInspector->UpdateConnectionStrengths(universe_->quadTree_, universe_->parameters_);
        }
    }
    update();
}

void InspectorPanel::OnUniverseTick()
{
    if (ui->refreshAutoCheckBox->isChecked() && currentIndex() == ENTITY_TAB)
    {
        entityRefreshDue_ = true;
    }
    if (universe_)
    {
        ui->brainInspector->UpdateConnectionStrengths(universe_->quadTree_, universe_->parameters_);
    }
}

void InspectorPanel::OnUniversePainted()
{
    if (!entityRefreshDue_)
    {
        return;
    }
    entityRefreshDue_ = false;
    UpdateEntityTab();
}

void InspectorPanel::UpdateEntityTab()
{
    if (currentIndex() != ENTITY_TAB)
    {
        return;
    }
    UpdateEntityPreview();
    propertyModel_->UpdateValues();
}

void InspectorPanel::UpdateEntityPreview()
{
    ui->entityPreview->clear();
    if (!selectedEntity_)
    {
        ui->entityPreview->setText(QStringLiteral("No preview available"));
        return;
    }
    int const w = ui->entityPreview->width();
    int const h = ui->entityPreview->height();
    if (w <= 0 || h <= 0)
    {
        return;
    }
    double const scale = std::min(w, h) * (ui->entityPreviewScale->value() * 0.01) / PREVIEW_SCALE_DIVISOR;
    previewPixmap_ = QPixmap(w, h);
    previewPixmap_.fill(Qt::white);
    {
        QPainter painter(&previewPixmap_);
        painter.translate(w * 0.5, h * 0.5);
        painter.scale(scale, scale);
        painter.translate(-selectedEntity_->transform_.x, -selectedEntity_->transform_.y);
        selectedEntity_->Draw(painter);
    }
    ui->entityPreview->setPixmap(previewPixmap_);
}

void InspectorPanel::SetProperties(std::vector<Property>&& rows)
{
    propertyModel_->SetProperties(std::move(rows));
    ui->entityProperties->resizeColumnsToContents();
    ui->entityProperties->setColumnWidth(0, BUTTON_COLUMN_WIDTH);
}

void InspectorPanel::SetSaveDialogs(PathChooser choosePath, WarningReporter reportFailure)
{
    choosePath_ = std::move(choosePath);
    reportFailure_ = std::move(reportFailure);
}

void InspectorPanel::SaveGenome()
{
    // Held for the whole save: the world goes on ticking while the dialog is open, and the selection may change.
    std::shared_ptr<Entity> const entity = selectedEntity_;
    auto const* swimmer = dynamic_cast<Swimmer const*>(entity.get());
    if (swimmer == nullptr || !swimmer->genome_)
    {
        return;
    }
    std::shared_ptr<Genome> const genome = swimmer->genome_;
    QString const path = choosePath_(this);
    if (path.isEmpty())
    {
        return;
    }
    QByteArray const text = QByteArray::fromStdString(Genome::Serialise(genome).dump(2));
    // Written beside the old file and swapped in whole, so a failed write leaves the old genome as it was.
    // Unbuffered, because a short write found only by the flush inside commit() would still be committed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered) || !WriteWhole(file, text) ||
        !file.commit())
    {
        reportFailure_(this, tr("The genome could not be saved to \"%1\": %2").arg(path, file.errorString()));
    }
}
