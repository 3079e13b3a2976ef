#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Checks and the array reader shared by every JSON reader of the model.
class JsonHelpers
{
public:
    using Type = nlohmann::detail::value_t;

    // True when a value of type found may be read as wanted: equal types, a float read as either kind of integer,
    // or a signed integer read as an unsigned one.
    static bool MatchType(Type found, Type wanted);

    // True when value is an object holding exactly the listed keys, each of a type that matches its wanted type.
    static bool ValidateJsonObject(const nlohmann::json& value,
                                   std::initializer_list<std::pair<std::string, Type>>&& keyTypes);

    // True when value is an array nested dimensions deep, every sibling array as long as the first, and every
    // innermost element matching type. Dimensions 0 is never valid.
    static bool ValidateJsonArray(const nlohmann::json& value, Type type, unsigned dimensions);

    // True when value is a number that an unsigned field can take without loss: a non-negative whole number.
    // MatchType lets signed and floating-point numbers through for unsigned fields, so readers check this too.
    static bool IsUnsignedNumber(const nlohmann::json& value);

    // The numbers of a validated array, N levels of nested vectors of T. Raises the library's type error for an
    // element that is not a number.
    template <typename T, std::size_t N> static auto ParseJsonArray(const nlohmann::json& value)
    {
        if constexpr (N == 0)
        {
            return value.get<T>();
        }
        else
        {
            using Element = decltype(ParseJsonArray<T, N - 1>(value));
            std::vector<Element> result;
            result.reserve(value.size());
            for (const nlohmann::json& element : value)
            {
                result.push_back(ParseJsonArray<T, N - 1>(element));
            }
            return result;
        }
    }
};
