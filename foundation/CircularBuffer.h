#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Zoan
{

// A ring of fixed capacity that keeps the newest values, dropping the oldest once full.
// Until full the values sit at 0 .. count - 1 in arrival order and next_ == count_; once full the oldest sits at
// next_. Slots holding no value hold value-initialised T.
template <typename T> class CircularBuffer
{
public:
    // An empty buffer of capacity value-initialised slots.
    explicit CircularBuffer(std::uint64_t capacity) : items_(capacity), next_(0), count_(0) {}

    // Stores value, replacing the oldest when full; a buffer of capacity 0 ignores it.
    void PushBack(const T& value)
    {
        if (items_.empty())
        {
            return;
        }
        items_[next_] = value;
        next_ = next_ + 1 == items_.size() ? 0 : next_ + 1;
        if (count_ < items_.size())
        {
            ++count_;
        }
    }

    // Calls action on every value held, oldest first.
    template <typename Action> void ForEach(Action&& action) const
    {
        std::uint64_t index = OldestIndex();
        for (std::uint64_t visited = 0; visited < count_; ++visited)
        {
            action(std::as_const(items_[index]));
            index = index + 1 == items_.size() ? 0 : index + 1;
        }
    }

    // The value held at position index counted from the oldest; raises std::out_of_range past the newest.
    const T& At(std::uint64_t index) const
    {
        if (index >= count_)
        {
            throw std::out_of_range("CircularBuffer::At: index beyond the values held");
        }
        return items_[(OldestIndex() + index) % items_.size()];
    }

    // Forgets every value; the capacity stays.
    void Clear()
    {
        for (T& item : items_)
        {
            item = T{};
        }
        next_ = 0;
        count_ = 0;
    }

    // Changes the capacity, keeping the newest values that fit, in their order.
    void Resize(std::uint64_t capacity)
    {
        CircularBuffer resized(capacity);
        ForEach([&resized](const T& value) { resized.PushBack(value); });
        *this = std::move(resized);
    }

    // The number of values held.
    std::uint64_t Size() const { return count_; }
    // The number of slots.
    std::uint64_t Capacity() const { return items_.size(); }

    // True when the invariants of the layout hold.
    bool IsValid() const
    {
        if (count_ > items_.size() || (count_ < items_.size() && next_ != count_) ||
            (!items_.empty() && next_ >= items_.size()) || (items_.empty() && next_ != 0))
        {
            return false;
        }
        for (std::uint64_t index = count_; index < items_.size(); ++index)
        {
            if (!(items_[index] == T{}))
            {
                return false;
            }
        }
        return true;
    }

private:
    std::uint64_t OldestIndex() const { return count_ == items_.size() ? next_ : 0; }

    std::vector<T> items_;
    std::uint64_t next_;
    std::uint64_t count_;
};

} // namespace Zoan
