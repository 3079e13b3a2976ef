#pragma once

#include <QItemDelegate>

// The delegate of the property table's "..." column: draws a small push button in every cell and, when the button
// is pressed, has an EntityPropertyTableModel announce that row's description.
class MyDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    // No button is pressed.
    explicit MyDelegate(QObject* parent);
    ~MyDelegate() override;

    // Draws the cell's button, sunken while its row is the pressed one; nothing else of the cell is drawn.
    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    // A press on the button presses it and requests its row's description; any other event releases it.
    // Every event is taken.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, QStyleOptionViewItem const& option,
                     QModelIndex const& index) override;

private:
    int pressedRow_ = -1;
};
