#pragma once

#include "ui/InspectorPanel.h"
#include "ui/MainWindow.h"
#include "ui/UniverseWidget.h"
#include "ui/support/WidgetTestSupport.h"
#include "world/Universe.h"

#include <QAbstractButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// A main window shown at the program's size on the offscreen platform, with its first universe handed over;
// paused, it has run no tick.
class MainWindowFixture : public testing::Test
{
protected:
    explicit MainWindowFixture(bool paused = false)
    {
        window_.setGeometry(0, 0, 1920, 1080);
        window_.show();
        if (paused)
        {
            // The pause is queued behind the universe's hand-over, before any tick the timer may have asked for.
            QTest::mouseClick(&Widget<QAbstractButton>("playPauseButton"), Qt::LeftButton);
        }
        SettleEvents();
    }

    // The window's widget of that object name and class; fails the test when there is none.
    template <typename T> T& Widget(char const* name)
    {
        T* const widget = window_.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    UniverseWidget& View() { return Widget<UniverseWidget>("universe"); }
    InspectorPanel& Inspector() { return Widget<InspectorPanel>("inspectorPanel"); }
    QTabWidget& GraphTabs() { return Widget<QTabWidget>("graphs"); }
    // The universe the view shows: the window's current one once the events have settled.
    std::shared_ptr<Universe> const& World() { return View().GetUniverse(); }

    // A real click on the named button, its queued handlers run. It lands near the left edge, where a check box
    // has its box: the rest of a stretched check box does not take clicks.
    void Click(char const* name)
    {
        QAbstractButton& button = Widget<QAbstractButton>(name);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(std::min(8, button.width() / 2), button.height() / 2));
        SettleEvents();
    }

    // A mouse-down alone on the named button, its queued handlers run.
    void Press(char const* name)
    {
        QTest::mousePress(&Widget<QAbstractButton>(name), Qt::LeftButton);
        SettleEvents();
    }

    // Pauses the ticks with the play bar, so that the world changes only when a test says so.
    void Pause()
    {
        Click("playPauseButton");
        EXPECT_FALSE(View().GetTickTimer().isActive());
    }

    // The texts of the graph tabs, in order.
    std::vector<QString> TabTitles()
    {
        std::vector<QString> titles;
        for (int i = 0; i < GraphTabs().count(); ++i)
        {
            titles.push_back(GraphTabs().tabText(i));
        }
        return titles;
    }

    MainWindow window_;
};
