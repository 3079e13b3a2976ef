/*
 * Checks that a function reference calls the original callable, passes arguments by reference and
 * lets an empty function's error through. CallTwice makes the calls on behalf of the first and
 * last tests.
 */
#include "foundation/FunctionRef.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
int CallTwice(Zoan::FunctionRef<int(int)> const& function)
{
    return function(1) + function(2);
}
} // namespace

TEST(FunctionRefTest, CallsTheCallableItRefersToWithoutCopyingIt)
{
    int calls = 0;
    auto counter = [&calls, offset = 10](int value) mutable
    {
        ++calls;
        offset += value;
        return offset;
    };
    EXPECT_EQ(CallTwice(counter), 11 + 13);
    EXPECT_EQ(calls, 2);
    // Adding 0 reads the captured offset, 10 + 1 + 2 = 13; a copied lambda would have left it at
    // 10.
    EXPECT_EQ(counter(0), 13) << "the calls changed the very lambda passed";

    std::string text = "a";
    auto const addB = [](std::string& target) { target += "b"; };
    Zoan::FunctionRef<void(std::string&)> const append = addB;
    append(text);
    EXPECT_EQ(text, "ab") << "arguments are passed by reference where the signature says so";
}

TEST(FunctionRefTest, AnEmptyFunctionThrowsWhenCalled)
{
    std::function<int(int)> const empty;
    EXPECT_THROW(CallTwice(empty), std::bad_function_call);
}
