/*
 * Draws a "..." button in each cell and turns a mouse press on it into a description request sent
 * through the model. Painting and hit testing share ButtonRect, so the area that reacts is the
 * area drawn. The pressed row links the two: editorEvent sets or clears it and paint reads it.
 */
#include "ui/MyDelegate.h"

#include "ui/EntityPropertyTableModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace
{
constexpr int BUTTON_MARGIN = 3;

QRect ButtonRect(QRect const& cell)
{
    return cell.adjusted(BUTTON_MARGIN, BUTTON_MARGIN, -BUTTON_MARGIN, -BUTTON_MARGIN);
}
} // namespace

MyDelegate::MyDelegate(QObject* parent) : QItemDelegate(parent) {}

MyDelegate::~MyDelegate() = default;

void MyDelegate::paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | (index.row() == pressedRow_ ? QStyle::State_Sunken : QStyle::State_Raised);
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, nullptr);
}

bool MyDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, QStyleOptionViewItem const& option,
                             QModelIndex const& index)
{
    if (event->type() != QEvent::MouseButtonPress)
    {
        pressedRow_ = -1;
        return true;
    }
    // The cast relies on the type test above having let only mouse presses through.
    QPoint const position = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (!ButtonRect(option.rect).contains(position))
    {
        return true;
    }
    pressedRow_ = index.row();
    if (auto* properties = qobject_cast<EntityPropertyTableModel*>(model))
    {
        // The description is read from column 0 under the user role, whichever column holds the
        // button.
        QString const description = properties->data(properties->index(pressedRow_, 0), Qt::UserRole).toString();
        emit properties->DescriptionRequested(description);
    }
    return true;
}
