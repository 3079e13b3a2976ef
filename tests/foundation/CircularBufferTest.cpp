/*
 * Checks which values a fixed-capacity buffer holds, and in what order, after pushes, resizes and
 * clears. Filled pushes a list of values and checks validity after each push, and Held reads the
 * contents back from oldest to newest for comparison.
 */
#include "foundation/CircularBuffer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Zoan::CircularBuffer;

// Goes through ForEach, so a comparison checks its visiting order as well as the values.
template <typename T> std::vector<T> Held(const CircularBuffer<T>& buffer)
{
    std::vector<T> values;
    buffer.ForEach([&values](const T& value) { values.push_back(value); });
    return values;
}

CircularBuffer<double> Filled(std::uint64_t capacity, std::initializer_list<double> values)
{
    CircularBuffer<double> buffer(capacity);
    for (double value : values)
    {
        buffer.PushBack(value);
        // Checked on every push, so a fault that a later push would hide still shows.
        EXPECT_TRUE(buffer.IsValid());
    }
    return buffer;
}

TEST(CircularBuffer, KeepsTheNewestValuesOldestFirst)
{
    CircularBuffer<double> buffer = Filled(3, {1, 2});
    EXPECT_EQ(Held(buffer), (std::vector<double>{1, 2}));
    EXPECT_EQ(buffer.Size(), 2u);

    // Five pushes into three slots overwrite 1 and 2. Index 0 is then the oldest value, 3, and
    // index 2 the newest, 5.
    buffer = Filled(3, {1, 2, 3, 4, 5});
    EXPECT_EQ(Held(buffer), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(buffer.Size(), buffer.Capacity());
    EXPECT_EQ(buffer.At(0), 3);
    EXPECT_EQ(buffer.At(2), 5);
    EXPECT_THROW(static_cast<void>(buffer.At(3)), std::out_of_range);
}

TEST(CircularBuffer, ResizeKeepsTheNewestValuesThatFit)
{
    CircularBuffer<double> buffer = Filled(3, {1, 2, 3, 4, 5});
    // The buffer has wrapped and holds 3, 4, 5; shrinking to two drops the oldest.
    buffer.Resize(2);
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(Held(buffer), (std::vector<double>{4, 5}));

    buffer.Resize(5);
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(Held(buffer), (std::vector<double>{4, 5}));
    EXPECT_EQ(buffer.Size(), 2u);
    // Three pushes fill the grown buffer exactly, 2 + 3 = 5, so nothing is lost until the next one
    // pushes out 4.
    for (double value : {6.0, 7.0, 8.0})
    {
        buffer.PushBack(value);
    }
    EXPECT_EQ(Held(buffer), (std::vector<double>{4, 5, 6, 7, 8}));
    buffer.PushBack(9);
    EXPECT_EQ(Held(buffer), (std::vector<double>{5, 6, 7, 8, 9}));

    // A resize to zero drops everything, and a later push is ignored.
    buffer.Resize(0);
    buffer.PushBack(10);
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_TRUE(Held(buffer).empty());
}

TEST(CircularBuffer, CapacityZeroIgnoresPushes)
{
    const CircularBuffer<double> buffer = Filled(0, {1, 2, 3});
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(buffer.Capacity(), 0u);
    EXPECT_TRUE(Held(buffer).empty());
    EXPECT_THROW(static_cast<void>(buffer.At(0)), std::out_of_range);
}

TEST(CircularBuffer, ClearEmptiesEverySlotAndStartsAgainAtTheFront)
{
    CircularBuffer<std::pair<double, double>> buffer(3);
    // The fourth push wraps, so Clear starts from a buffer whose oldest value is not in the first
    // slot.
    for (double x : {1.0, 2.0, 3.0, 4.0})
    {
        buffer.PushBack({x, -x});
    }
    buffer.Clear();
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(buffer.Capacity(), 3u);

    buffer.PushBack({7, 8});
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(Held(buffer), (std::vector<std::pair<double, double>>{{7, 8}}));
}
} // namespace
