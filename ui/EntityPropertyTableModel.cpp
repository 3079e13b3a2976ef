/*
 * Serves a list of properties to a Qt view as text. SetProperties swaps in a whole new list and
 * data reads it cell by cell when asked, while UpdateValues leaves the rows alone and only
 * announces the value column as stale. The list's size is the row count Qt sees, so a change of
 * length is bracketed by the matching begin and end calls.
 */
#include "ui/EntityPropertyTableModel.h"

#include <utility>

namespace
{
constexpr int BUTTON_COLUMN = 0;
constexpr int NAME_COLUMN = 1;
constexpr int VALUE_COLUMN = 2;
constexpr int COLUMN_COUNT = 3;

Property PlaceholderProperty()
{
    return Property{"Example",
                    [] { return std::string("When an entity is selected, details about it will appear here."); },
                    "You can select an entity within the simulation by right clicking on it. Left click and drag can "
                    "be used to move them around."};
}

QVariant Text(std::string const& text)
{
    return QString::fromStdString(text);
}
} // namespace

EntityPropertyTableModel::EntityPropertyTableModel(QObject* parent) : QAbstractTableModel(parent) {}

EntityPropertyTableModel::~EntityPropertyTableModel() = default;

// A cell has no rows or columns below it: answering the table's counts for one would make every cell a parent.
int EntityPropertyTableModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(properties_.size());
}

int EntityPropertyTableModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant EntityPropertyTableModel::data(QModelIndex const& index, int role) const
{
    // Keeps the lookup below inside the vector when asked with an index from an earlier, longer
    // list.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
    {
        return {};
    }
    Property const& property = properties_[static_cast<std::size_t>(index.row())];
    int const column = index.column();
    switch (role)
    {
    case Qt::DisplayRole:
        if (column == BUTTON_COLUMN)
        {
            return QStringLiteral("...");
        }
        if (column == NAME_COLUMN)
        {
            return Text(property.name);
        }
        if (column == VALUE_COLUMN)
        {
            // The value function runs here, so it must stay callable while its row is in the
            // model.
            return Text(property.value());
        }
        return {};
    case Qt::ToolTipRole:
        return column == VALUE_COLUMN ? Text(property.description) : QVariant();
    case Qt::UserRole:
        return column == BUTTON_COLUMN ? Text(property.description) : QVariant();
    default:
        return {};
    }
}

void EntityPropertyTableModel::SetProperties(std::vector<Property>&& properties)
{
    if (properties.empty())
    {
        // Keeps newCount at 1 or more, so newCount - 1 below is a real row.
        properties.push_back(PlaceholderProperty());
    }
    int const oldCount = rowCount();
    int const newCount = static_cast<int>(properties.size());
    // Going from 3 rows to 5 announces rows 3 to 4 as inserted, from 5 to 3 the same rows as
    // removed; equal counts announce neither.
    if (oldCount < newCount)
    {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
    }
    else if (newCount < oldCount)
    {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
    }
    // index() checks its row against rowCount(), so the swap must come before the new last row can
    // be addressed.
    properties_.swap(properties);
    emit dataChanged(index(0, BUTTON_COLUMN), index(newCount - 1, VALUE_COLUMN), {});
    if (oldCount < newCount)
    {
        endInsertRows();
    }
    else if (newCount < oldCount)
    {
        endRemoveRows();
    }
}

void EntityPropertyTableModel::UpdateValues()
{
    // Before any rows are set there is no cell to announce.
    if (properties_.empty())
    {
        return;
    }
    // Naming only the display role leaves tooltips and descriptions out of the announcement.
    emit dataChanged(index(0, VALUE_COLUMN), index(rowCount() - 1, VALUE_COLUMN), {Qt::DisplayRole});
}
