#include "ui/support/MainWindowFixture.h"

#include "ui/LineGraph.h"
#include "world/FoodPellet.h"
#include "world/MeatChunk.h"
#include "world/Swimmer.h"

#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

#include <array>
#include <utility>

namespace
{
using Points = std::vector<std::pair<double, double>>;

std::vector<QString> const CATALOGUE = {"Lunar Cycle",     "Population",       "Total Energy",     "Average Age",
                                        "Max Age",         "Health (%)",       "Generation",       "Mutations",
                                        "Base Metabolism", "Swimmer Velocity", "Tick Performance", "Paint Performance"};

// The window paused before its first tick, so that the tick numbers of the samples are known.
class GraphCatalogueFixture : public MainWindowFixture
{
protected:
    GraphCatalogueFixture() : MainWindowFixture(true) {}

    // The index of the first tab titled title at or after from, or -1.
    int TabIndex(QString const& title, int from = 0)
    {
        for (int i = from; i < GraphTabs().count(); ++i)
        {
            if (GraphTabs().tabText(i) == title)
            {
                return i;
            }
        }
        return -1;
    }

    // The points of every plot of the graph on tab index, oldest first.
    std::vector<Points> PlotsOf(int index)
    {
        std::vector<Points> plots;
        LineGraph const* const graph = GraphTabs().widget(index)->findChild<LineGraph*>();
        EXPECT_NE(graph, nullptr) << index;
        graph->ForEachPlot(
            [&plots](LineGraph::Plot const& plot, size_t)
            {
                Points& points = plots.emplace_back();
                plot.points.ForEach([&points](std::pair<double, double> const& point) { points.push_back(point); });
            });
        return plots;
    }
    std::vector<Points> PlotsOf(QString const& title) { return PlotsOf(TabIndex(title)); }

    // The create buttons, in order.
    std::vector<QPushButton*> CreateButtons()
    {
        std::vector<QPushButton*> buttons;
        QLayout* const layout = Widget<QWidget>("newGraphButtonsContainer").layout();
        for (int i = 0; i < layout->count(); ++i)
        {
            buttons.push_back(qobject_cast<QPushButton*>(layout->itemAt(i)->widget()));
        }
        return buttons;
    }

    // Runs ticks with the step buttons, as a paused user does.
    void Step(int hundreds, int tens, int ones)
    {
        for (auto [button, count] :
             {std::pair{"stepHundredButton", hundreds}, {"stepTenButton", tens}, {"stepOneButton", ones}})
        {
            for (int i = 0; i < count; ++i)
            {
                Click(button);
            }
        }
    }

    // The tasks the current universe still runs: those whose tokens are held.
    size_t LiveTasks()
    {
        size_t live = 0;
        for (auto const& [token, task] : World()->tasks_)
        {
            live += !token.expired();
        }
        return live;
    }
};

TEST_F(GraphCatalogueFixture, OpensTheCatalogueBehindTheGraphsTab)
{
    std::vector<QString> expected{"Graphs"};
    expected.insert(expected.end(), CATALOGUE.begin(), CATALOGUE.end());
    EXPECT_EQ(TabTitles(), expected);
    EXPECT_EQ(GraphTabs().currentIndex(), 0);

    std::vector<QPushButton*> const buttons = CreateButtons();
    ASSERT_EQ(buttons.size(), CATALOGUE.size());
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        EXPECT_EQ(buttons[i]->text(), QString("Create \"%1\" graph").arg(CATALOGUE[i]));
    }
    EXPECT_EQ(LiveTasks(), CATALOGUE.size());
}

TEST_F(GraphCatalogueFixture, SamplersPlotTheWorldEveryTickOrEveryHundredth)
{
    Step(2, 0, 1);
    ASSERT_EQ(World()->tickCount_, 201u);

    std::vector<Points> const lunar = PlotsOf("Lunar Cycle");
    ASSERT_EQ(lunar[0].size(), 201u);
    EXPECT_EQ(lunar[0].back().first, 200.0);
    EXPECT_DOUBLE_EQ(lunar[0].back().second, (1.0 + World()->parameters_.lunarCycle) * 50.0);

    // The last tick was number 200, and the samples come after the world's own tick: they show the world as it is.
    std::array<double, 3> counts{};
    World()->quadTree_.ForEach(
        [&counts](std::shared_ptr<Entity> const& entity)
        {
            counts[0] += dynamic_cast<FoodPellet const*>(entity.get()) != nullptr;
            counts[1] += dynamic_cast<MeatChunk const*>(entity.get()) != nullptr;
            counts[2] += dynamic_cast<Swimmer const*>(entity.get()) != nullptr;
        });
    std::vector<Points> const population = PlotsOf("Population");
    ASSERT_EQ(population.size(), 4u);
    for (Points const& plot : population)
    {
        ASSERT_EQ(plot.size(), 3u);
        EXPECT_EQ(plot[0].first, 0.0);
        EXPECT_EQ(plot[2].first, 200.0);
    }
    for (size_t kind = 0; kind < counts.size(); ++kind)
    {
        EXPECT_EQ(population[kind].back().second, counts[kind]) << kind;
    }
    EXPECT_GT(counts[0], 0.0);

    // The deviation band of a spread graph stays within the data's extremes.
    for (char const* title : {"Health (%)", "Generation", "Base Metabolism", "Swimmer Velocity"})
    {
        std::vector<Points> const spread = PlotsOf(title);
        ASSERT_EQ(spread.size(), 5u) << title;
        for (size_t sample = 0; sample < spread[0].size(); ++sample)
        {
            EXPECT_LE(spread[0][sample].second, spread[1][sample].second) << title;
            EXPECT_LE(spread[1][sample].second, spread[2][sample].second) << title;
            EXPECT_GE(spread[3][sample].second, spread[0][sample].second) << title;
            EXPECT_LE(spread[4][sample].second, spread[2][sample].second) << title;
        }
    }
    // Swimmers start with 100 health; their base metabolism is plotted in microjoules.
    EXPECT_EQ(PlotsOf("Health (%)")[2][0].second, 100.0);
    EXPECT_GT(PlotsOf("Base Metabolism")[1][0].second, 1.0);
    // The first tick ever has no duration yet to report; the later samples have.
    EXPECT_EQ(PlotsOf("Tick Performance")[0].size(), 2u);
    EXPECT_GT(PlotsOf("Tick Performance")[0].back().second, 0.0);
}

TEST_F(GraphCatalogueFixture, SwimmerGraphsGetNoPointsWithoutSwimmers)
{
    Press("removeAllSwimmersButton");
    Step(1, 0, 0);

    std::vector<Points> const population = PlotsOf("Population");
    ASSERT_EQ(population[2].size(), 1u);
    EXPECT_EQ(population[2][0].second, 0.0);
    EXPECT_EQ(PlotsOf("Total Energy")[2][0].second, 0.0);
    for (char const* title : {"Health (%)", "Generation", "Mutations", "Base Metabolism", "Swimmer Velocity"})
    {
        for (Points const& plot : PlotsOf(title))
        {
            EXPECT_TRUE(plot.empty()) << title;
        }
    }
    for (char const* title : {"Average Age", "Max Age"})
    {
        std::vector<Points> const ages = PlotsOf(title);
        EXPECT_EQ(ages[0].size(), 1u) << title;
        EXPECT_TRUE(ages[1].empty()) << title;
    }
}

TEST_F(GraphCatalogueFixture, CreateButtonOpensAnotherGraphThatSamplesFromThen)
{
    Step(1, 5, 0);
    GraphTabs().setCurrentIndex(3);

    QTest::mousePress(CreateButtons()[1], Qt::LeftButton);
    SettleEvents();
    ASSERT_EQ(GraphTabs().count(), 14);
    EXPECT_EQ(GraphTabs().tabText(13), "Population");
    EXPECT_EQ(GraphTabs().currentIndex(), 3);
    QTest::mouseRelease(CreateButtons()[1], Qt::LeftButton);

    Step(1, 0, 0);
    // Ticks 0 to 249 have run: the first graph sampled 0, 100 and 200, the new one only 200.
    EXPECT_EQ(PlotsOf(TabIndex("Population"))[0].size(), 3u);
    Points const fresh = PlotsOf(13)[0];
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].first, 200.0);
    EXPECT_EQ(LiveTasks(), CATALOGUE.size() + 1);
}

TEST_F(GraphCatalogueFixture, ClosingATabDeletesItsPageAndEndsItsTask)
{
    QTabBar* const bar = GraphTabs().tabBar();
    QPointer<QWidget> const population = GraphTabs().widget(2);
    QTest::mouseClick(bar->tabButton(2, QTabBar::RightSide), Qt::LeftButton);
    SettleEvents();
    EXPECT_TRUE(population.isNull());
    EXPECT_EQ(GraphTabs().count(), 12);
    EXPECT_EQ(TabIndex("Population"), -1);
    EXPECT_EQ(LiveTasks(), CATALOGUE.size() - 1);

    // The "Graphs" tab stays whatever its close button says.
    if (QWidget* const close = bar->tabButton(0, QTabBar::RightSide))
    {
        QTest::mouseClick(close, Qt::LeftButton);
        SettleEvents();
    }
    EXPECT_EQ(GraphTabs().count(), 12);
    EXPECT_EQ(GraphTabs().tabText(0), "Graphs");
}

TEST_F(GraphCatalogueFixture, ResetReopensTheCatalogueAndReselectsTheCurrentTabByTitle)
{
    // A graph opened by hand before the first reset: the reset reopens the catalogue alone.
    QTest::mousePress(CreateButtons()[4], Qt::LeftButton);
    QTest::mouseRelease(CreateButtons()[4], Qt::LeftButton);
    SettleEvents();

    struct Case
    {
        int current;
        int expected;
    };
    // Graphs, the catalogue's Max Age, and the Max Age opened later (which becomes the catalogue's).
    for (Case const c : {Case{0, 0}, Case{5, 5}, Case{13, 5}})
    {
        if (c.current >= GraphTabs().count())
        {
            QTest::mousePress(CreateButtons()[4], Qt::LeftButton);
            QTest::mouseRelease(CreateButtons()[4], Qt::LeftButton);
            SettleEvents();
        }
        GraphTabs().setCurrentIndex(c.current);
        QPointer<QWidget> const old = GraphTabs().widget(c.current);
        QString const title = GraphTabs().tabText(c.current);

        Click("resetAllButton");
        EXPECT_EQ(GraphTabs().count(), 13) << c.current;
        EXPECT_EQ(GraphTabs().currentIndex(), c.expected) << c.current;
        EXPECT_EQ(GraphTabs().tabText(GraphTabs().currentIndex()), title);
        EXPECT_EQ(old.isNull(), c.current != 0) << c.current;
        EXPECT_EQ(CreateButtons().size(), CATALOGUE.size());
        EXPECT_EQ(LiveTasks(), CATALOGUE.size());
    }
}

TEST_F(GraphCatalogueFixture, ResetsReleaseTheGraphsAndWorldsTheyReplace)
{
    Click("resetAllButton");
    long const afterOne = ResidentMemoryKiB();
    std::vector<std::weak_ptr<Universe>> replaced;
    for (int reset = 0; reset < 20; ++reset)
    {
        replaced.push_back(World());
        Click("resetAllButton");
    }

    for (std::weak_ptr<Universe> const& world : replaced)
    {
        EXPECT_TRUE(world.expired());
    }
    EXPECT_EQ(window_.findChildren<LineGraph*>().size(), CATALOGUE.size());
#if defined(__SANITIZE_ADDRESS__)
    // The sanitiser holds freed memory back for a while, so the process's size says nothing here.
    (void)afterOne;
#else
    // One set of graph buffers alone takes about 12.5 MiB.
    EXPECT_LT(ResidentMemoryKiB() - afterOne, 4 * 1024);
#endif
}
} // namespace
