/*
 * Checks how the property table model presents a list of properties as rows of three columns: a
 * fixed "..." cell, the name and the value. Tests feed it rows whose value functions share one
 * call counter, so the displayed text and the counter together reveal when a value is computed.
 * Signal spies then check which rows and cells the model announces when its list is replaced or
 * its values are refreshed.
 */
#include "ui/EntityPropertyTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// count rows named "row i", whose value counts the calls made to it and whose description is "about i".
std::vector<Property> CountingRows(int count, std::shared_ptr<int> const& calls)
{
    std::vector<Property> rows;
    for (int i = 0; i < count; ++i)
    {
        // The counter is shared by all rows rather than kept per row: from zero, asking row 1 and
        // then row 0 gives "1/1" and "0/2". Each function holds its own reference to the counter,
        // so it stays valid for as long as the model keeps the row.
        rows.push_back({"row " + std::to_string(i),
                        [calls, i] { return std::to_string(i) + "/" + std::to_string(++*calls); },
                        "about " + std::to_string(i)});
    }
    return rows;
}

// The tester watches the model through every test and aborts the run on an inconsistent signal or
// index. It is declared after the model, so it is destroyed first and never outlives what it
// watches.
class EntityPropertyTableModelTest : public testing::Test
{
protected:
    QVariant Data(int row, int column, int role) const { return model.data(model.index(row, column), role); }

    EntityPropertyTableModel model{nullptr};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::shared_ptr<int> calls = std::make_shared<int>(0);
};
} // namespace

// An empty list still yields one row, whose long description is both the value cell's tool tip and
// the first cell's user data.
TEST_F(EntityPropertyTableModelTest, AnEmptyListShowsThePlaceholderRow)
{
    model.SetProperties({});

    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 3);
    QString const description = "You can select an entity within the simulation by right clicking on it. Left click "
                                "and drag can be used to move them around.";
    EXPECT_EQ(Data(0, 0, Qt::DisplayRole).toString(), "...");
    EXPECT_EQ(Data(0, 1, Qt::DisplayRole).toString(), "Example");
    EXPECT_EQ(Data(0, 2, Qt::DisplayRole).toString(), "When an entity is selected, details about it will appear here.");
    EXPECT_EQ(Data(0, 2, Qt::ToolTipRole).toString(), description);
    EXPECT_EQ(Data(0, 0, Qt::UserRole).toString(), description);
}

TEST_F(EntityPropertyTableModelTest, AnswersEachRoleInItsColumnOnly)
{
    model.SetProperties(CountingRows(2, calls));

    struct Case
    {
        int column;
        int role;
        QVariant expected;
    };
    // An empty QVariant means the cell must not answer that role. The description is split by
    // role: tool tip in column 2, user data in column 0.
    Case const cases[] = {
        {0, Qt::DisplayRole, "..."},      {1, Qt::DisplayRole, "row 1"},       {2, Qt::DisplayRole, "1/1"},
        {0, Qt::ToolTipRole, QVariant()}, {1, Qt::ToolTipRole, QVariant()},    {2, Qt::ToolTipRole, "about 1"},
        {0, Qt::UserRole, "about 1"},     {1, Qt::UserRole, QVariant()},       {2, Qt::UserRole, QVariant()},
        {0, Qt::EditRole, QVariant()},    {2, Qt::DecorationRole, QVariant()},
    };
    // The counter restarts for each case, so the expected "1/1" does not depend on how many values
    // were requested before it.
    for (Case const& c : cases)
    {
        *calls = 0;
        EXPECT_EQ(Data(1, c.column, c.role), c.expected) << "column " << c.column << " role " << c.role;
    }
}

TEST_F(EntityPropertyTableModelTest, ComputesTheValueAfreshOnEveryRequest)
{
    model.SetProperties(CountingRows(1, calls));

    EXPECT_EQ(Data(0, 2, Qt::DisplayRole).toString(), "0/1");
    EXPECT_EQ(Data(0, 2, Qt::DisplayRole).toString(), "0/2");
    // Asking for the name must leave the counter alone, which is why the total below stays at 2.
    EXPECT_EQ(Data(0, 1, Qt::DisplayRole).toString(), "row 0");
    EXPECT_EQ(*calls, 2);
}

TEST_F(EntityPropertyTableModelTest, AnswersNothingForAnIndexOutsideTheRows)
{
    model.SetProperties(CountingRows(2, calls));
    // Both models share the counter, so the zero at the end shows that no value function of either
    // one ran.
    EntityPropertyTableModel other(nullptr);
    other.SetProperties(CountingRows(5, calls));

    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
    // An index of a longer model of the same class reaches past this model's rows.
    EXPECT_FALSE(model.data(other.index(4, 2), Qt::DisplayRole).isValid());
    EXPECT_EQ(*calls, 0);
}

TEST_F(EntityPropertyTableModelTest, AnnouncesTheRowsGainedOrLost)
{
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Only the difference in length is announced: 0 to 8 inserts rows 0 to 7, 8 to 19 inserts 8 to
    // 18, 19 to 8 removes 8 to 18, and 8 to 8 moves nothing.
    model.SetProperties(CountingRows(8, calls));
    model.SetProperties(CountingRows(19, calls));
    model.SetProperties(CountingRows(8, calls));
    model.SetProperties(CountingRows(8, calls));

    ASSERT_EQ(inserted.count(), 2);
    // Arguments 1 and 2 of the row signals are the first and last row, both inclusive; argument 0
    // is the parent.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 7);
    EXPECT_EQ(inserted[1][1].toInt(), 8);
    EXPECT_EQ(inserted[1][2].toInt(), 18);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 8);
    EXPECT_EQ(removed[0][2].toInt(), 18);
    // Every replacement, even of as many rows, announces all cells as changed.
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed[3][0].toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changed[3][1].toModelIndex(), model.index(7, 2));
    // In Qt an empty role list means that all roles may have changed.
    EXPECT_TRUE(changed[3][2].value<QList<int>>().isEmpty());
}

TEST_F(EntityPropertyTableModelTest, UpdateValuesAnnouncesTheValueColumnOnly)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.UpdateValues();
    EXPECT_EQ(changed.count(), 0) << "a model without rows has no cell to announce";

    model.SetProperties(CountingRows(3, calls));
    // Setting the properties announces changes too, so that signal is dropped to leave just the
    // one from UpdateValues.
    changed.clear();
    model.UpdateValues();

    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 2));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(2, 2));
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{Qt::DisplayRole});
}
