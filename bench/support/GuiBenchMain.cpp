#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

// Genome expression paints on pixmaps, which needs a GUI application; the offscreen platform lets the benchmarks
// run without a display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
