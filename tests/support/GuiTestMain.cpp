#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Genome expression paints on pixmaps, which needs a GUI application; the offscreen
// platform lets the suite run without a display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
