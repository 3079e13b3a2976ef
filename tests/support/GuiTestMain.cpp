#ifdef ZOANTIC_WIDGET_APPLICATION
#include <QApplication>
using Application = QApplication;
#else
#include <QGuiApplication>
using Application = QGuiApplication;
#endif
#include <gtest/gtest.h>

#include <cstdlib>

// Genome expression paints on pixmaps, which needs a GUI application (a widget application for the widget tests);
// the offscreen platform lets the suite run without a display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#ifdef ZOANTIC_WIDGET_APPLICATION
    // The widgets' icons are compiled into the static widget library, which cannot register them by itself.
    Q_INIT_RESOURCE(resources);
#endif
    Application application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
