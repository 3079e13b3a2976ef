// Renders the main window of a seeded world after a given number of ticks on the offscreen platform and saves it
// as a picture. Usage: zoantic_screenshot SEED TICKS OUTPUT.png [TAB TITLE]
#include "foundation/Random.h"
#include "ui/MainWindow.h"
#include "ui/UniverseWidget.h"
#include "ui/support/WidgetTestSupport.h"

#include <QApplication>
#include <QTabWidget>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Reads a whole decimal argument, or fails.
template <typename T> bool ParseNumber(char const* text, T& value)
{
    char const* const end = text + std::strlen(text);
    auto const [last, error] = std::from_chars(text, end, value);
    return error == std::errc() && last == end && last != text;
}

// Makes the first tab titled title current; false when there is none.
bool SelectTab(QTabWidget& tabs, QString const& title)
{
    for (int i = 0; i < tabs.count(); ++i)
    {
        if (tabs.tabText(i) == title)
        {
            tabs.setCurrentIndex(i);
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    uint32_t seed = 0;
    unsigned ticks = 0;
    if ((argc != 4 && argc != 5) || !ParseNumber(argv[1], seed) || !ParseNumber(argv[2], ticks))
    {
        std::fprintf(stderr, "usage: %s SEED TICKS OUTPUT.png [TAB TITLE]\n", argv[0]);
        return 2;
    }
    QString const output = QString::fromLocal8Bit(argv[3]);
    QString const tab = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Random::entropy_.seed(seed);
    Q_INIT_RESOURCE(resources);
    int applicationArgc = 1;
    QApplication application(applicationArgc, argv);
    MainWindow window;
    window.setGeometry(0, 0, 1920, 1080);
    window.show();
    SettleEvents();

    window.findChild<UniverseWidget*>("universe")->StepForwards(ticks);
    SettleEvents();
    if (!tab.isEmpty() && !SelectTab(*window.findChild<QTabWidget*>("graphs"), tab))
    {
        std::fprintf(stderr, "no graph tab titled %s\n", argv[4]);
        return 1;
    }
    SettleEvents();
    if (!window.grab().save(output))
    {
        std::fprintf(stderr, "could not write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
