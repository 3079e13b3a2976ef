#ifdef ZOANTIC_WIDGET_APPLICATION
#include <QApplication>
using Application = QApplication;
#else
#include <QGuiApplication>
using Application = QGuiApplication;
#endif
#include <benchmark/benchmark.h>

#include <cstdlib>

// Genome expression paints on pixmaps, which needs a GUI application (a widget application for the widget
// benchmarks); the offscreen platform lets the benchmarks run without a display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
