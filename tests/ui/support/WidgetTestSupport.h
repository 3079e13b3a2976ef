#pragma once

#include "foundation/Geometry.h"
#include "world/Universe.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <memory>
#include <string>

// Runs every queued call and posted event (repaints included), so that the handlers of queued connections have
// run before a test looks at their effects.
inline void SettleEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The square the main window builds every world over.
inline constexpr Rect WORLD_RECT{-500.0, -500.0, 500.0, 500.0};

// A freshly populated world over the window's square.
inline std::shared_ptr<Universe> MakeUniverse()
{
    return std::make_shared<Universe>(WORLD_RECT);
}

// The first live entity of type T in the world's tree walk, or empty when it holds none.
template <typename T> std::shared_ptr<T> FirstEntityOf(Universe const& universe)
{
    std::shared_ptr<T> found;
    universe.quadTree_.ForEach(
        [&found](std::shared_ptr<Entity> const& entity)
        {
            if (!found)
            {
                found = std::dynamic_pointer_cast<T>(entity);
            }
        });
    return found;
}

// Shows widget as its own window of the given size and waits until it can be painted and grabbed.
inline void ShowAt(QWidget& widget, QSize size)
{
    widget.resize(size);
    widget.show();
    static_cast<void>(QTest::qWaitForWindowExposed(&widget));
    SettleEvents();
}

// What widget paints now, one image pixel per widget pixel.
inline QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The number of pixels of image within area whose colour is exactly colour.
inline int CountPixels(const QImage& image, QRect area, QColor colour)
{
    const QRgb wanted = colour.rgb();
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    {
        for (int x = clipped.left(); x <= clipped.right(); ++x)
        {
            count += image.pixel(x, y) == wanted ? 1 : 0;
        }
    }
    return count;
}

// The process's resident memory in KiB, from /proc/self/status; 0 when it cannot be read.
inline long ResidentMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmRSS:")
        {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}
