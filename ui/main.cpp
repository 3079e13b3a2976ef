#include "foundation/Random.h"
#include "ui/MainWindow.h"
#include "ui/ProcessStartUp.h"

#include <fmt/format.h>

#include <QApplication>

#include <chrono>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv)
{
    ProcessStartUp::Prepare();

    auto const now = std::chrono::system_clock::now().time_since_epoch();
    auto const seed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    Random::entropy_.seed(seed);
    fmt::print("Seed: {}\n", seed);
    // Standard output may be a pipe that a signal ends the program on: the seed must be out before that.
    std::fflush(stdout);

    Q_INIT_RESOURCE(resources);
    QApplication application(argc, argv);
    MainWindow window;
    window.setGeometry(0, 0, 1920, 1080);
    window.show();
    return application.exec();
}
