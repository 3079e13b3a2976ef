#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace Zoan
{

// count values: first, then each the step of the one before. The step runs once after every stored value.
template <typename T>
std::vector<T> CreateSeries(
    T first, unsigned long long count, std::function<T(T const&)>&& step = [](T const& value) { return value + 1; })
{
    std::vector<T> series(count);
    T current = first;
    for (unsigned long long i = 0; i < count; ++i)
    {
        T next = step(current);
        series[i] = std::move(current);
        if (i + 1 == count)
        {
            break;
        }
        current = std::move(next);
    }
    return series;
}

// The elements of a followed by those of b; a's storage becomes the result.
template <typename T> std::vector<T> Combine(std::vector<T>&& a, std::vector<T>&& b)
{
    std::vector<T> result = std::move(a);
    result.reserve(result.size() + b.size());
    std::move(b.begin(), b.end(), std::back_inserter(result));
    return result;
}

// Calls action(a[i], b[i]) for every index below both sizes; elements are passed const only where their sequence is.
// A template rather than a type-erased function: organs pair their vectors with it on every tick.
template <typename A, typename B, typename Action> void IterateBoth(A&& a, B&& b, Action&& action)
{
    auto const count = std::min(std::size(a), std::size(b));
    for (std::size_t i = 0; i < count; ++i)
    {
        action(a[i], b[i]);
    }
}

// Splits count items into runs of 4, then one of 2 and one of 1 for what is left, calling run.template
// operator()<N>(first) for each. A run of a length known when compiling lets its body keep N values in registers:
// the networks and connectors sum their weights this way.
template <typename Run> void ForEachRunOfFour(std::size_t count, Run&& run)
{
    std::size_t first = 0;
    for (; first + 4 <= count; first += 4)
    {
        run.template operator()<4>(first);
    }
    if (first + 2 <= count)
    {
        run.template operator()<2>(first);
        first += 2;
    }
    if (first < count)
    {
        run.template operator()<1>(first);
    }
}

// Sets every value to 0.0 with stores of its own, never through a call: the organs clear a handful of values on
// every tick, and a library fill, which a plain loop also becomes when optimised, costs more than the clearing.
inline void SetToZero(std::span<double> values)
{
    double* const data = values.data();
    ForEachRunOfFour(values.size(),
                     [data]<std::size_t N>(std::size_t first)
                     {
                         for (std::size_t n = 0; n < N; ++n)
                         {
                             data[first + n] = 0.0;
                         }
                     });
}

namespace Detail
{

// Cuts the type out of the compiler's signature text, "... [with T = Name; ...]" (or "... [T = Name]").
template <typename T> consteval std::string_view CutTypeName()
{
    std::string_view const signature = __PRETTY_FUNCTION__;
    std::string_view const marker = "T = ";
    auto const start = signature.find(marker) + marker.size();
    auto end = signature.find("; ", start);
    if (end == std::string_view::npos)
    {
        end = signature.rfind(']');
    }
    return signature.substr(start, end - start);
}

// The cut name alone, so that the program keeps no signature texts.
template <typename T>
inline constexpr auto typeNameText = []
{
    constexpr std::string_view name = CutTypeName<T>();
    std::array<char, name.size()> text{};
    std::copy(name.begin(), name.end(), text.begin());
    return text;
}();

} // namespace Detail

// The name of T as the compiler writes it, e.g. "GeneBrain" or "Zoan::Range<double>".
template <typename T> constexpr std::string_view TypeName()
{
    return {Detail::typeNameText<T>.data(), Detail::typeNameText<T>.size()};
}

} // namespace Zoan
