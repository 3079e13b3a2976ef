#pragma once

#include "ui/GraphBounds.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

// The bounds of the finite points among those held of a series that keeps its newest `window` points, as a
// CircularBuffer of the same capacity does, at amortised constant cost per point. Each extreme has a monotonic
// queue of candidates; among equal extremes the oldest is reported, so Current() is bit for bit what widening
// GraphBounds by every held point, oldest first, gives (signed zeros included).
class SlidingWindowBounds
{
public:
    // No points held, keeping at most window of them.
    explicit SlidingWindowBounds(std::uint64_t window) : window_(window) {}

    // Takes in the newest point, dropping the oldest once window points are held; a window of 0 holds nothing.
    // A point with a non-finite coordinate takes its place in the window but is never an extreme.
    void Push(double x, double y)
    {
        if (window_ == 0)
        {
            return;
        }
        if (next_ - oldest_ == window_)
        {
            DropBefore(++oldest_);
        }
        const std::uint64_t sequence = next_++;
        if (std::isfinite(x) && std::isfinite(y))
        {
            xMin_.Push(x, sequence);
            xMax_.Push(x, sequence);
            yMin_.Push(y, sequence);
            yMax_.Push(y, sequence);
        }
    }

    // Changes the window, keeping the newest points that fit, as CircularBuffer::Resize does.
    void Resize(std::uint64_t window);
    // Forgets every point; the window stays.
    void Clear();

    // The bounds of the finite points held; empty when there is none.
    GraphBounds Current() const
    {
        if (xMin_.IsEmpty())
        {
            return GraphBounds{};
        }
        return GraphBounds{xMin_.Front(), xMax_.Front(), yMin_.Front(), yMax_.Front()};
    }

    // The number of points held, finite or not.
    std::uint64_t Size() const { return next_ - oldest_; }

    // True when no more than window points are held and every queue holds finite candidates of held points,
    // oldest first, each strictly better than the next or equal to it with a different bit pattern.
    bool IsValid() const;

private:
    // Candidates for one extreme in a ring that grows by doubling and never shrinks, so a warm queue allocates
    // nothing. Better(a, b) is true when a is the further extreme.
    template <typename Better> class MonotonicQueue
    {
    public:
        // Appends value after dropping every candidate it supersedes: those it betters, and an identical one,
        // which the newer copy replaces without changing what Front reports.
        void Push(double value, std::uint64_t sequence)
        {
            while (size_ != 0 && Supersedes(value, Back().value))
            {
                --size_;
            }
            if (size_ == entries_.size())
            {
                Grow();
            }
            entries_[(head_ + size_) & (entries_.size() - 1)] = Entry{value, sequence};
            ++size_;
        }

        // Drops the candidates older than sequence.
        void DropBefore(std::uint64_t sequence)
        {
            while (size_ != 0 && entries_[head_].sequence < sequence)
            {
                head_ = (head_ + 1) & (entries_.size() - 1);
                --size_;
            }
        }

        void Clear()
        {
            head_ = 0;
            size_ = 0;
        }

        bool IsEmpty() const { return size_ == 0; }
        double Front() const { return entries_[head_].value; }

        bool IsValid(std::uint64_t oldest, std::uint64_t next) const;

    private:
        struct Entry
        {
            double value;
            std::uint64_t sequence;
        };

        static bool Supersedes(double value, double candidate)
        {
            return Better{}(value, candidate) ||
                   std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(candidate);
        }

        const Entry& At(std::size_t index) const { return entries_[(head_ + index) & (entries_.size() - 1)]; }
        const Entry& Back() const { return At(size_ - 1); }
        void Grow();

        // The size is zero or a power of two, so positions wrap by masking.
        std::vector<Entry> entries_;
        std::size_t head_ = 0;
        std::size_t size_ = 0;
    };

    void DropBefore(std::uint64_t sequence)
    {
        xMin_.DropBefore(sequence);
        xMax_.DropBefore(sequence);
        yMin_.DropBefore(sequence);
        yMax_.DropBefore(sequence);
    }

    std::uint64_t window_;
    // Points get consecutive sequence numbers; those from oldest_ up to next_ are held.
    std::uint64_t oldest_ = 0;
    std::uint64_t next_ = 0;
    MonotonicQueue<std::less<double>> xMin_;
    MonotonicQueue<std::greater<double>> xMax_;
    MonotonicQueue<std::less<double>> yMin_;
    MonotonicQueue<std::greater<double>> yMax_;
};
