#pragma once

#include "world/Property.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

// A three-column table over an entity's property rows: column 0 the "..." button (its description under
// Qt::UserRole), column 1 the name, column 2 the value text (with the description as its tooltip). Values are never
// stored: every request of column 2 calls the row's value function, so any repaint shows the entity as it is now.
class EntityPropertyTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // A model without rows.
    explicit EntityPropertyTableModel(QObject* parent);
    ~EntityPropertyTableModel() override;

    // The number of rows under the root; none under a cell.
    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    // 3 under the root; none under a cell.
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    // The cell's text for the display, tooltip and user roles; empty for anything else, an invalid index included.
    QVariant data(QModelIndex const& index, int role) const override;

    // Replaces the rows, announcing the rows gained or lost; an empty list becomes the one placeholder row. The
    // caller's vector receives the old rows.
    void SetProperties(std::vector<Property>&& properties);
    // Tells the view that every value may have changed, so the shown values are computed again.
    void UpdateValues();

signals:
    // Asked for by the "..." button of a row, with that row's description.
    void DescriptionRequested(QString description);

private:
    std::vector<Property> properties_;
};
