/*
 * Drives the main window through its real widgets and checks what reaches the simulated world
 * behind them. A test clicks, types or presses by object name, lets the events settle, then reads
 * the universe, its quad tree, the view or the inspector directly. World() is fetched again after
 * a step that may replace the universe, since a reset swaps it for a new one. Tests that compare
 * counts, places or pixels pause first, so that only the button under test changes the world.
 */
#include "support/RandomDraws.h"
#include "ui/support/MainWindowFixture.h"

#include "genetics/GeneFactory.h"
#include "world/Egg.h"
#include "world/FoodPellet.h"
#include "world/MeatChunk.h"
#include "world/Spike.h"
#include "world/Swimmer.h"

#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace
{
using MainWindowTest = MainWindowFixture;

// Derived kinds count too, because the match is a dynamic_cast. The comparison yields a bool,
// which adds 1 for a match and 0 otherwise.
template <typename T> size_t CountOf(QuadTree const& tree)
{
    size_t count = 0;
    tree.ForEach([&count](std::shared_ptr<Entity> const& entity)
                 { count += dynamic_cast<T const*>(entity.get()) != nullptr; });
    return count;
}

// Returns raw addresses as identities, for telling a new swimmer from those already there. They
// own nothing, so they may be dereferenced only while the tree still holds the entities.
std::set<Entity const*> SwimmersOf(QuadTree const& tree)
{
    std::set<Entity const*> swimmers;
    tree.ForEach(
        [&swimmers](std::shared_ptr<Entity> const& entity)
        {
            if (dynamic_cast<Swimmer const*>(entity.get()))
            {
                swimmers.insert(entity.get());
            }
        });
    return swimmers;
}

// Replaces the whole text of a spin box by typing, as a user does: each keystroke is an edit of its own.
void Type(QAbstractSpinBox& spinBox, QString const& text)
{
    // Selecting everything first makes the first keystroke replace the old text instead of being
    // added to it. Typing "35" therefore passes through 3 before it reaches 35, and a handler may
    // see both values.
    QTest::keyClick(&spinBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&spinBox, text);
    SettleEvents();
}

TEST_F(MainWindowTest, StartsWithTitleFirstUniverseAndQuadSettingsOfTheUniverse)
{
    EXPECT_EQ(window_.windowTitle(), "Zoantic - Evolution Simulator v0.3 alpha");
    ASSERT_NE(World(), nullptr);
    // The panel shows 20 while the universe keeps its own 25 until a quad spinner changes.
    EXPECT_EQ(Widget<QSpinBox>("quadCapacitySpinner").value(), 20);
    EXPECT_EQ(World()->quadTree_.entityTargetPerQuad_, 25u);
    EXPECT_EQ(World()->quadTree_.entityLeeway_, 5u);
}

TEST_F(MainWindowTest, SettingsPanelNeverClipsItsControls)
{
    // Without a horizontal scroll bar, controls wider than the panel's view would be cut off at its edge.
    for (QSize const size : {QSize(1920, 1080), QSize(1000, 800)})
    {
        window_.resize(size);
        // The layout follows the resize through events, so widths read before they settle could
        // still belong to the previous size.
        SettleEvents();
        auto const& panel = Widget<QScrollArea>("settingsScrollPanel");
        EXPECT_LE(panel.widget()->width(), panel.viewport()->width()) << size.width();
    }
}

TEST_F(MainWindowTest, QuadSpinnersApplyBothShownValues)
{
    // One step takes the leeway from 5 to 6. The same edit also hands over the capacity of 20
    // shown in the panel, replacing the universe's own 25, although that spinner was not touched.
    QTest::keyClick(&Widget<QSpinBox>("quadLeewaySpinner"), Qt::Key_Up);
    SettleEvents();
    EXPECT_EQ(World()->quadTree_.entityTargetPerQuad_, 20u);
    EXPECT_EQ(World()->quadTree_.entityLeeway_, 6u);

    Type(Widget<QSpinBox>("quadCapacitySpinner"), "35");
    EXPECT_EQ(World()->quadTree_.entityTargetPerQuad_, 35u);
    EXPECT_EQ(World()->quadTree_.entityLeeway_, 6u);
    EXPECT_TRUE(World()->quadTree_.Validate());

    // Beyond the range the spin box keeps its last valid value.
    Type(Widget<QSpinBox>("quadCapacitySpinner"), "999");
    // The first two keystrokes give 9 and then 99; the third would make 999 and is refused, so 99
    // stays in the box and in the tree.
    EXPECT_EQ(Widget<QSpinBox>("quadCapacitySpinner").value(), 99);
    EXPECT_EQ(World()->quadTree_.entityTargetPerQuad_, 99u);
}

TEST_F(MainWindowTest, MutationSpinBoxesSetTheirParameter)
{
    // Ties a spin box to the parameter it must write, through a pointer to member. The four
    // expected values differ, so a box wired to a neighbour's field shows up as a mismatch.
    struct Case
    {
        char const* spinBox;
        double UniverseParameters::*field;
        char const* typed;
        double expected;
    };
    for (Case const& c :
         {Case{"meanGeneMutationSpinBox", &UniverseParameters::meanGeneMutationCount, "3", 3.0},
          Case{"geneMutationStdDevSpinBox", &UniverseParameters::geneMutationStdDev, "12.5", 12.5},
          Case{"meanChromosomeMutationSpinBox", &UniverseParameters::meanChromosomeMutationCount, "0.25", 0.25},
          Case{"chromosomeMutationStdDevSpinBox", &UniverseParameters::chromosomeMutationStdDev, "1.5", 1.5}})
    {
        Type(Widget<QDoubleSpinBox>(c.spinBox), c.typed);
        EXPECT_DOUBLE_EQ(World()->parameters_.*c.field, c.expected) << c.spinBox;
    }
}

TEST_F(MainWindowTest, SpawnFoodToggleSwitchesTheSpawnRate)
{
    // The toggle starts switched on, so the first click stops the spawning and the second restores
    // the rate of 1.
    Click("spawnFoodToggle");
    EXPECT_EQ(World()->parameters_.foodSpawnRate, 0.0);
    Click("spawnFoodToggle");
    EXPECT_EQ(World()->parameters_.foodSpawnRate, 1.0);
}

TEST_F(MainWindowTest, ResetGivesAFreshUniverseAndKeepsThePanel)
{
    Type(Widget<QDoubleSpinBox>("meanGeneMutationSpinBox"), "3");
    // A weak pointer is needed here: a shared one would itself keep the old universe alive, and
    // the expiry check below could not succeed.
    std::weak_ptr<Universe> const old = World();

    Click("resetAllButton");
    ASSERT_NE(World(), nullptr);
    EXPECT_NE(World(), old.lock());
    // Nothing but the view and the inspector held the old world, and they have let it go.
    EXPECT_TRUE(old.expired());
    // The new universe starts from its own default of 1 while the panel still shows the typed 3.
    // The two agree again only after the next edit, which also proves that the box now writes to
    // the new universe.
    EXPECT_EQ(World()->parameters_.meanGeneMutationCount, 1.0);
    EXPECT_EQ(Widget<QDoubleSpinBox>("meanGeneMutationSpinBox").value(), 3.0);

    Type(Widget<QDoubleSpinBox>("meanGeneMutationSpinBox"), "4");
    EXPECT_EQ(World()->parameters_.meanGeneMutationCount, 4.0);
}

// Every inner quad of the tree holds at least the merge threshold: nothing is left to merge.
bool FullyMerged(QuadTree::Quad const& quad, uint64_t threshold)
{
    if (quad.IsLeaf())
    {
        return true;
    }
    if (quad.RecursiveEntityCount() < threshold)
    {
        return false;
    }
    return std::ranges::all_of(quad.children_,
                               [threshold](auto const& child) { return FullyMerged(*child, threshold); });
}

TEST_F(MainWindowTest, RemoveButtonsEmptyTheirKindsAndLeaveTheOthers)
{
    Pause();
    QuadTree const& tree = World()->quadTree_;
    size_t const food = CountOf<FoodPellet>(tree);
    size_t const spikes = CountOf<Spike>(tree);
    // Without a swimmer at the start, the check for zero after the removal would pass even if the
    // button did nothing.
    ASSERT_GT(CountOf<Swimmer>(tree), 0u);

    Press("removeAllSwimmersButton");
    EXPECT_EQ(CountOf<Swimmer>(tree), 0u);
    EXPECT_EQ(CountOf<Egg>(tree), 0u);
    EXPECT_EQ(CountOf<FoodPellet>(tree), food);
    EXPECT_EQ(CountOf<Spike>(tree), spikes);
    EXPECT_TRUE(tree.Validate());

    Press("removeAllFoodButton");
    EXPECT_EQ(CountOf<FoodPellet>(tree), 0u);
    EXPECT_EQ(CountOf<MeatChunk>(tree), 0u);
    EXPECT_EQ(CountOf<Spike>(tree), spikes);
    EXPECT_TRUE(tree.Validate());
    // Only the spikes are left, and the tree has merged the quads that the removal emptied.
    EXPECT_TRUE(FullyMerged(*tree.root_, tree.entityTargetPerQuad_ - tree.entityLeeway_));
}

TEST_F(MainWindowTest, AddSwimmerButtonsPlaceOneSwimmerOnMouseDownFromTheirDraws)
{
    Pause();
    for (auto [button, source] : {std::pair{"addDefaultSwimmerButton", &GeneFactory::GenerateDefaultGenome},
                                  std::pair{"addRandomSwimmerButton", &GeneFactory::GenerateRandomGenome}})
    {
        QuadTree const& tree = World()->quadTree_;
        std::set<Entity const*> const before = SwimmersOf(tree);
        // Seeding right before the press makes the handler's draws start at a known point, which
        // the second seeding below repeats.
        Reseed(11);
        QTest::mousePress(&Widget<QAbstractButton>(button), Qt::LeftButton);
        SettleEvents();
        // Taken while the button is still held down, so a swimmer that appeared only on release
        // would fail the count.
        std::set<Entity const*> after = SwimmersOf(tree);
        QTest::mouseRelease(&Widget<QAbstractButton>(button), Qt::LeftButton);
        SettleEvents();
        // Must stop the test on failure: with no new swimmer the set would be empty after the
        // erasing, and reading its first element would be undefined.
        ASSERT_EQ(after.size(), before.size() + 1) << button;
        for (Entity const* old : before)
        {
            after.erase(old);
        }
        Transform const placed = (*after.begin())->transform_;

        // Distance, angle, genome, bearing: the same draws again give the same place and heading.
        Reseed(11);
        // Each draw has its own statement because their order decides the values. The genome is
        // generated only to use up the same draws as the handler did; without it the bearing would
        // come from the wrong place in the sequence.
        double const distance = Random::Number<double>(0.0, 1000.0);
        double const angle = Random::Number<double>(0.0, 2.0 * std::numbers::pi);
        (GeneFactory::Get().*source)(7);
        double const bearing = Random::Number<double>(0.0, 2.0 * std::numbers::pi);
        // Sine goes with x and cosine with y, so angle 0 lies along positive y: a distance of 500
        // at a quarter turn lands at about (500, 0).
        EXPECT_DOUBLE_EQ(placed.x, std::sin(angle) * distance) << button;
        EXPECT_DOUBLE_EQ(placed.y, std::cos(angle) * distance) << button;
        EXPECT_DOUBLE_EQ(placed.rotation, bearing) << button;
        EXPECT_LE(std::hypot(placed.x, placed.y), 1000.0);
        EXPECT_TRUE(tree.Validate());
    }
}

TEST_F(MainWindowTest, DebugCheckBoxesShowTheirOverlaysOnTheView)
{
    Pause();
    // The overlays are boxes of the view's water colour in its top-left corner, where the world shows a dispenser.
    QColor const water(200, 255, 255);
    QRect const rates(0, 0, 80, 30);
    QRect const times(0, 35, 110, 30);
    // Grabs the view afresh on each call, so every count reflects the check boxes as they are at
    // that moment.
    auto const waterIn = [this, &water](QRect const& area) { return CountPixels(Grab(View()), area, water); };
    // The limits are fractions of the area, which leaves room for the text drawn over a box. For
    // the rates, 80 by 30 is 2400 pixels: under 600 means hidden, over 1200 means shown.
    ASSERT_LT(waterIn(rates), rates.width() * rates.height() / 4);
    ASSERT_LT(waterIn(times), times.width() * times.height() / 4);

    Click("showPaintAndTickFrequencyCheckbox");
    EXPECT_GT(waterIn(rates), rates.width() * rates.height() / 2);
    EXPECT_LT(waterIn(times), times.width() * times.height() / 4);
    Click("showPaintAndTickDurationsCheckbox");
    EXPECT_GT(waterIn(times), times.width() * times.height() / 2);
    Click("showPaintAndTickFrequencyCheckbox");
    Click("showPaintAndTickDurationsCheckbox");
    EXPECT_LT(waterIn(rates), rates.width() * rates.height() / 4);
}

TEST_F(MainWindowTest, SelectFittestAndFollowReachTheViewAndTheInspector)
{
    Pause();
    auto const swimmer =
        std::make_shared<Swimmer>(0.3, Transform{30.0, 40.0, 0.0}, GeneFactory::Get().GenerateDefaultGenome(7));
    // Gives the hand-made swimmer living descendants, on which the test relies for it to be picked
    // as the fittest.
    swimmer->livingDescendants_[2] = 3;
    World()->quadTree_.root_->RehomeRecursive(swimmer, false);

    Press("selectFittestButton");
    EXPECT_EQ(View().GetSelectedEntity(), swimmer);
    // The inspector shows the Brain tab for a swimmer only.
    EXPECT_TRUE(Inspector().isTabVisible(1));

    Click("followSelectedToggle");
    // repaint() paints at once, so the pan can be read on the next line. Following sets it to the
    // negated position: a swimmer at (30, 40) gives (-30, -40).
    View().repaint();
    EXPECT_EQ(View().GetPan().x, -30.0);
    EXPECT_EQ(View().GetPan().y, -40.0);
    Click("followSelectedToggle");
    swimmer->transform_.x = 100.0;
    View().repaint();
    // Had the view still been following, the move to x = 100 would have made this -100.
    EXPECT_EQ(View().GetPan().x, -30.0);
}
} // namespace
