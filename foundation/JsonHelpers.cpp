#include "foundation/JsonHelpers.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

bool JsonHelpers::MatchType(Type found, Type wanted)
{
    if (found == wanted)
    {
        return true;
    }
    if (found == Type::number_float)
    {
        return wanted == Type::number_integer || wanted == Type::number_unsigned;
    }
    return found == Type::number_integer && wanted == Type::number_unsigned;
}

bool JsonHelpers::ValidateJsonObject(const nlohmann::json& value,
                                     std::initializer_list<std::pair<std::string, Type>>&& keyTypes)
{
    if (!value.is_object() || value.size() != keyTypes.size())
    {
        return false;
    }
    for (const auto& [key, type] : keyTypes)
    {
        const auto member = value.find(key);
        if (member == value.end() || !MatchType(member->type(), type))
        {
            return false;
        }
    }
    return true;
}

namespace
{
using Type = JsonHelpers::Type;

// The length of the first array at each depth below the top, following first elements; empty arrays end it.
std::vector<std::size_t> FirstLengths(const nlohmann::json& value, unsigned dimensions)
{
    std::vector<std::size_t> lengths;
    const nlohmann::json* first = &value;
    for (unsigned depth = 1; depth < dimensions && !first->empty() && first->front().is_array(); ++depth)
    {
        first = &first->front();
        lengths.push_back(first->size());
    }
    return lengths;
}

// Every array nested below value has the length its depth was given, and every innermost element matches type.
bool IsRegular(const nlohmann::json& value, Type type, unsigned dimensions, std::span<const std::size_t> lengths)
{
    if (dimensions == 1)
    {
        for (const nlohmann::json& element : value)
        {
            if (!JsonHelpers::MatchType(element.type(), type))
            {
                return false;
            }
        }
        return true;
    }
    for (const nlohmann::json& element : value)
    {
        if (!element.is_array() || lengths.empty() || element.size() != lengths.front() ||
            !IsRegular(element, type, dimensions - 1, lengths.subspan(1)))
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool JsonHelpers::ValidateJsonArray(const nlohmann::json& value, Type type, unsigned dimensions)
{
    if (!value.is_array() || dimensions == 0)
    {
        return false;
    }
    // Every array at one depth must be as long as the first one there: a network's layers are all width by width
    // and a connector's rows share one output count, and their readers take those sizes from the first element.
    const std::vector<std::size_t> lengths = FirstLengths(value, dimensions);
    return IsRegular(value, type, dimensions, lengths);
}
bool JsonHelpers::IsUnsignedNumber(const nlohmann::json& value)
{
    switch (value.type())
    {
    case Type::number_unsigned:
        return true;
    case Type::number_integer:
        return value.get<std::int64_t>() >= 0;
    case Type::number_float:
    {
        const double number = value.get<double>();
        // The upper bound keeps the conversion to a 64-bit unsigned defined.
        return number >= 0.0 && number < 0x1p64 && std::trunc(number) == number;
    }
    default:
        return false;
    }
}
