/*
 * Drives an inspector panel much as a user would and reads the outcome back from its child
 * widgets, found by object name. A fixture makes a universe, takes one swimmer and one pellet from
 * it and shows the panel; the tests then select an entity, press table buttons, check boxes or
 * pass on tick and paint notices. Outcomes are judged by the table model's signals, the
 * description text, the preview picture and the groups in the brain view. Selecting through the
 * fixture also settles pending events, so layout and painting are done before a test looks.
 */
#include "support/WidgetTestSupport.h"

#include "ui/EntityPropertyTableModel.h"
#include "ui/InspectorPanel.h"
#include "ui/NeuralNetworkInspector.h"
#include "world/FoodPellet.h"
#include "world/Swimmer.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace
{
QString const PROMPT = "Press '...' in the table above for more information about a value.";

class InspectorPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        panel.resize(434, 816);
        panel.show();
        panel.SetUniverse(universe);
        SettleEvents();
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // both pointers without checking them again.
        ASSERT_TRUE(swimmer);
        ASSERT_TRUE(pellet);
    }

    template <typename T> T* Child(char const* name) const
    {
        // EXPECT is used because ASSERT needs a function that returns void; a wrong name is
        // reported with the name that was looked up.
        T* child = panel.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QTableView* Table() const { return Child<QTableView>("entityProperties"); }
    // The cast is unchecked and holds as long as the view uses this model directly, with no proxy
    // model in between.
    EntityPropertyTableModel* Model() const { return static_cast<EntityPropertyTableModel*>(Table()->model()); }
    QLabel* Preview() const { return Child<QLabel>("entityPreview"); }
    QString Description() const { return Child<QLabel>("entityPropertyDescription")->text(); }
    NeuralNetworkInspector* Brain() const { return Child<NeuralNetworkInspector>("brainInspector"); }

    void Select(std::shared_ptr<Entity> entity)
    {
        // The parameter is this function's own copy, so moving it leaves the fixture's pointer
        // set. A nullptr argument arrives as an empty pointer and clears the selection.
        panel.SetEntity(std::move(entity));
        SettleEvents();
    }

    // The colour at the middle of the picture, where the entity is drawn.
    QColor PreviewCentre() const
    {
        QImage const image = Preview()->pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // Whether the picture shows the colour anywhere.
    bool PreviewShows(QColor const& colour) const
    {
        QImage const image = Preview()->pixmap().toImage();
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                // The match is exact, so a pixel blended with the background does not count.
                if (image.pixelColor(x, y) == colour)
                {
                    return true;
                }
            }
        }
        return false;
    }

    // Clicks the box's indicator: the middle of a stretched box may lie beyond its text.
    void CheckByClick(char const* checkBox) const
    {
        auto* box = Child<QCheckBox>(checkBox);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        // A box that was checked beforehand would be unchecked by the click and fail here.
        ASSERT_TRUE(box->isChecked()) << checkBox;
    }

    qint64 PictureKey() const { return Preview()->pixmap().cacheKey(); }

    void PressButtonOfRow(int row, QPoint offset = {}, int column = 0)
    {
        // visualRect gives viewport coordinates, which is why the events below go to the viewport
        // and not to the table. The offset counts from the cell's centre, so a caller who wants an
        // exact point passes that point minus the centre.
        QRect const cell = Table()->visualRect(Model()->index(row, column));
        QPoint const at = cell.center() + offset;
        QTest::mousePress(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    std::size_t GroupCount() const
    {
        std::size_t count = 0;
        Brain()->ForEachGroup([&count](auto, auto const&) { ++count; });
        return count;
    }

    // Members are initialised in this order: the universe must come first because the two entities
    // are looked up in it. The panel comes last and so is destroyed first, while the universe
    // still exists.
    std::shared_ptr<Universe> universe = MakeUniverse();
    std::shared_ptr<Swimmer> swimmer = FirstEntityOf<Swimmer>(*universe);
    std::shared_ptr<FoodPellet> pellet = FirstEntityOf<FoodPellet>(*universe);
    InspectorPanel panel{nullptr};
};
} // namespace

TEST_F(InspectorPanelTest, StartsShowingNothing)
{
    EXPECT_EQ(panel.currentIndex(), 0);
    EXPECT_TRUE(panel.isTabVisible(0));
    EXPECT_FALSE(panel.isTabVisible(1));
    EXPECT_FALSE(panel.isTabVisible(2));
    // With no entity the table is not empty but holds one example row, and the brain view likewise
    // reports one group instead of none.
    ASSERT_EQ(Model()->rowCount(), 1);
    EXPECT_EQ(Model()->data(Model()->index(0, 1), Qt::DisplayRole).toString(), "Example");
    EXPECT_EQ(Preview()->text(), "No preview available");
    EXPECT_EQ(Description(), PROMPT);
    EXPECT_EQ(GroupCount(), 1u);
    EXPECT_EQ(panel.tabText(0), "Entity");
    EXPECT_EQ(panel.tabText(1), "Brain");
    EXPECT_EQ(panel.tabText(2), "Genome");
}

TEST_F(InspectorPanelTest, ASwimmerShowsItsRowsItsPictureAndItsBrain)
{
    Select(swimmer);

    EXPECT_EQ(Model()->rowCount(), static_cast<int>(swimmer->GetProperties().size()));
    EXPECT_EQ(Table()->columnWidth(0), 30);
    EXPECT_TRUE(panel.isTabVisible(1));
    EXPECT_TRUE(panel.isTabVisible(2));
    EXPECT_TRUE(Preview()->text().isEmpty());
    EXPECT_EQ(Preview()->pixmap().size(), Preview()->size());
    EXPECT_TRUE(PreviewShows(swimmer->colour_));
    // One group for each sense, one more, and one for each effector.
    EXPECT_EQ(GroupCount(), swimmer->senses_.size() + 1 + swimmer->effectors_.size());

    Select(nullptr);
    EXPECT_EQ(Model()->rowCount(), 1);
    EXPECT_EQ(Preview()->text(), "No preview available");
    EXPECT_FALSE(panel.isTabVisible(1));
    EXPECT_EQ(GroupCount(), 1u);
}

TEST_F(InspectorPanelTest, SelectingTheShownEntityAgainChangesNothing)
{
    Select(swimmer);
    // The pressed row's text replaces the prompt and serves as a marker: a full refresh would put
    // the prompt back.
    PressButtonOfRow(0);
    QString const requested = Description();
    ASSERT_NE(requested, PROMPT);
    QSignalSpy changed(Model(), &QAbstractItemModel::dataChanged);

    Select(swimmer);
    EXPECT_EQ(Description(), requested);
    EXPECT_EQ(changed.count(), 0);

    // Nothing while nothing is shown runs the whole refresh again.
    Select(nullptr);
    PressButtonOfRow(0);
    // Signals from clearing the swimmer are dropped, so the count below belongs to the second
    // empty selection alone.
    changed.clear();
    Select(nullptr);
    EXPECT_EQ(Description(), PROMPT);
    EXPECT_GT(changed.count(), 0);
}

TEST_F(InspectorPanelTest, APelletHidesTheSwimmerTabsAndFallsBackToItsOwnPicture)
{
    Select(swimmer);
    // Starting on the Brain tab matters: the pellet hides that tab, and the panel must then fall
    // back to index 0.
    panel.setCurrentIndex(1);
    SettleEvents();
    CheckByClick("liveUpdateSelector");
    ASSERT_EQ(panel.currentIndex(), 1);

    Select(pellet);

    EXPECT_EQ(panel.currentIndex(), 0);
    EXPECT_FALSE(panel.isTabVisible(1));
    EXPECT_FALSE(panel.isTabVisible(2));
    EXPECT_EQ(PreviewCentre(), pellet->colour_);
    EXPECT_EQ(Model()->rowCount(), static_cast<int>(pellet->GetProperties().size()));

    // The hidden brain view keeps the swimmer and goes on following the world.
    ASSERT_EQ(GroupCount(), swimmer->senses_.size() + 1 + swimmer->effectors_.size());
    bool anyValue = false;
    // One tick may leave the node values at zero, so up to five are tried. The world advances
    // before the panel is told, so the panel reads the new state.
    for (int tick = 0; tick < 5 && !anyValue; ++tick)
    {
        universe->Tick();
        panel.OnUniverseTick();
        Brain()->ForEachGroup(
            [&anyValue](auto, NeuralNetworkInspector::Group const& group)
            {
                for (auto const& [key, node] : group.nodes)
                {
                    anyValue = anyValue || node.value != 0.0;
                }
            });
    }
    EXPECT_TRUE(anyValue);
}

TEST_F(InspectorPanelTest, AutomaticRefreshRunsOncePerPaintOnTheEntityTabOnly)
{
    Select(swimmer);
    QSignalSpy changed(Model(), &QAbstractItemModel::dataChanged);
    qint64 const before = PictureKey();

    panel.OnUniverseTick();
    panel.OnUniversePainted();
    EXPECT_EQ(changed.count(), 0) << "automatic refresh is off";

    CheckByClick("refreshAutoCheckBox");
    for (int tick = 0; tick < 5; ++tick)
    {
        panel.OnUniverseTick();
    }
    EXPECT_EQ(changed.count(), 0) << "ticks only mark the refresh as due";
    EXPECT_EQ(PictureKey(), before);

    // The first paint uses up the mark left by the five ticks and the second finds nothing due,
    // hence one signal and not two.
    panel.OnUniversePainted();
    panel.OnUniversePainted();
    ASSERT_EQ(changed.count(), 1);
    // The first signal argument is the top left index; column 2 shows that the refresh starts at
    // the values and leaves the columns before them alone.
    EXPECT_EQ(changed[0][0].toModelIndex().column(), 2);
    EXPECT_NE(PictureKey(), before);

    panel.setCurrentIndex(1);
    SettleEvents();
    changed.clear();
    panel.OnUniverseTick();
    panel.OnUniversePainted();
    EXPECT_EQ(changed.count(), 0) << "the Brain tab is current";
}

TEST_F(InspectorPanelTest, TheEntityTabIsRedrawnWhenAskedOnly)
{
    Select(swimmer);
    qint64 key = PictureKey();

    panel.resize(434, 700);
    SettleEvents();
    EXPECT_EQ(PictureKey(), key) << "a resize does not redraw";

    // Handle 1 lies between the first and second widget; handle 0 of a QSplitter is always hidden.
    QSplitterHandle* handle = Child<QSplitter>("splitter")->handle(1);
    QPoint const grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(handle, grip + QPoint(0, 30));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, 30));
    SettleEvents();
    EXPECT_NE(PictureKey(), key) << "a splitter move redraws";
    EXPECT_EQ(Preview()->pixmap().size(), Preview()->size());

    // The size slider redraws even while another tab is current.
    panel.setCurrentIndex(1);
    SettleEvents();
    // The key is read again after the tab change, so that a redraw before this point cannot pass
    // for the slider's.
    key = PictureKey();
    // A slider signals just real changes, so 30 has to differ from its current value.
    Child<QSlider>("entityPreviewScale")->setValue(30);
    SettleEvents();
    EXPECT_NE(PictureKey(), key);
}

TEST_F(InspectorPanelTest, APictureWithoutAreaDrawsNothing)
{
    Select(swimmer);
    // The label is resized directly and redrawn without settling events, as a pending layout could
    // give it an area again.
    Preview()->resize(0, 40);

    panel.UpdateEntityPreview();

    EXPECT_TRUE(Preview()->pixmap().isNull());
    EXPECT_TRUE(Preview()->text().isEmpty());
}

TEST_F(InspectorPanelTest, ATickBeforeAnyWorldIsHarmless)
{
    InspectorPanel fresh(nullptr);
    fresh.SetEntity(swimmer);
    // Child searches the fixture's panel, so this one is searched directly. The box is set by code
    // because the panel is never shown and cannot be clicked. The test passes if the calls below
    // return normally.
    fresh.findChild<QCheckBox*>("liveUpdateSelector")->setChecked(true);

    fresh.OnUniverseTick();
    fresh.OnUniversePainted();
    SettleEvents();
}

TEST_F(InspectorPanelTest, PressingARowsButtonShowsItsDescription)
{
    Select(swimmer);
    auto const rows = swimmer->GetProperties();
    QSignalSpy requested(Model(), &EntityPropertyTableModel::DescriptionRequested);

    PressButtonOfRow(2);
    EXPECT_EQ(Description(), QString::fromStdString(rows[2].description));
    EXPECT_EQ(Model()->data(Model()->index(2, 2), Qt::ToolTipRole).toString(), Description());
    PressButtonOfRow(2);
    // Pressing the same row twice asks twice; repeated requests are not merged.
    EXPECT_EQ(requested.count(), 2);

    // Presses in the button's 3-pixel margin or in the other columns ask for nothing.
    QRect const cell = Table()->visualRect(Model()->index(1, 0));
    // Subtracting the centre cancels the one that PressButtonOfRow adds, so the press lands one
    // pixel inside the corner.
    PressButtonOfRow(1, cell.topLeft() + QPoint(1, 1) - cell.center());
    PressButtonOfRow(1, cell.bottomRight() - QPoint(1, 1) - cell.center());
    PressButtonOfRow(1, {}, 1);
    PressButtonOfRow(1, {}, 2);
    EXPECT_EQ(requested.count(), 2);
    EXPECT_EQ(Description(), QString::fromStdString(rows[2].description));

    // The button's own edge still counts.
    PressButtonOfRow(1, cell.topLeft() + QPoint(3, 3) - cell.center());
    EXPECT_EQ(Description(), QString::fromStdString(rows[1].description));
}
