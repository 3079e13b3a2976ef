/*
 * Shrinks, clears and checks the window, and grows the rings behind its queues. Sequence numbers
 * tie the four queues to one window, so whenever oldest_ advances, each must drop its candidates
 * before it.
 */
#include "ui/SlidingWindowBounds.h"

void SlidingWindowBounds::Resize(std::uint64_t window)
{
    window_ = window;
    if (Size() > window_)
    {
        // With sequences 0 to 99 held and the window cut to 30, oldest_ becomes 70 and 70 to 99
        // stay.
        oldest_ = next_ - window_;
        DropBefore(oldest_);
    }
}

void SlidingWindowBounds::Clear()
{
    oldest_ = next_;
    xMin_.Clear();
    xMax_.Clear();
    yMin_.Clear();
    yMax_.Clear();
}

bool SlidingWindowBounds::IsValid() const
{
    return Size() <= window_ && xMin_.IsValid(oldest_, next_) && xMax_.IsValid(oldest_, next_) &&
           yMin_.IsValid(oldest_, next_) && yMax_.IsValid(oldest_, next_) && xMin_.IsEmpty() == yMin_.IsEmpty() &&
           xMin_.IsEmpty() == xMax_.IsEmpty() && yMin_.IsEmpty() == yMax_.IsEmpty();
}

template <typename Better>
bool SlidingWindowBounds::MonotonicQueue<Better>::IsValid(std::uint64_t oldest, std::uint64_t next) const
{
    if (size_ > entries_.size() || (!entries_.empty() && !std::has_single_bit(entries_.size())))
    {
        return false;
    }
    for (std::size_t index = 0; index < size_; ++index)
    {
        const Entry& entry = At(index);
        if (!std::isfinite(entry.value) || entry.sequence < oldest || entry.sequence >= next)
        {
            return false;
        }
        if (index > 0 && (At(index - 1).sequence >= entry.sequence || Supersedes(entry.value, At(index - 1).value)))
        {
            return false;
        }
    }
    return true;
}

template <typename Better> void SlidingWindowBounds::MonotonicQueue<Better>::Grow()
{
    std::vector<Entry> grown(entries_.empty() ? 16 : entries_.size() * 2);
    for (std::size_t index = 0; index < size_; ++index)
    {
        // Copying in logical order unwraps the ring, which is why head_ restarts at 0.
        grown[index] = At(index);
    }
    entries_ = std::move(grown);
    head_ = 0;
}

// The header's inline Push calls Grow, whose body is here, so both comparators must be
// instantiated for other files to link.
template class SlidingWindowBounds::MonotonicQueue<std::less<double>>;
template class SlidingWindowBounds::MonotonicQueue<std::greater<double>>;
