#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Zoan
{

template <typename Signature> class FunctionRef;

// A non-owning reference to something callable: a pointer to it and a plain function that calls it. It allocates
// nothing and is as cheap to pass as two pointers, so the world's queries take their callbacks this way. It refers
// to the callable it was made from, which must outlive it: pass a lambda straight to the call that uses it, and
// never keep a reference made from a temporary.
template <typename Result, typename... Arguments> class FunctionRef<Result(Arguments...)>
{
public:
    // Refers to callable, which is not copied.
    template <typename Callable>
    requires(!std::same_as<std::remove_cvref_t<Callable>, FunctionRef> &&
             std::is_invocable_r_v<Result, Callable&, Arguments...>) FunctionRef(Callable&& callable)
    noexcept
        : callable_(const_cast<void*>(static_cast<void const*>(std::addressof(callable)))),
          call_(
              [](void* target, Arguments... arguments) -> Result
              {
                  return std::invoke(*static_cast<std::remove_reference_t<Callable>*>(target),
                                     std::forward<Arguments>(arguments)...);
              })
    {
    }

    // Calls the callable referred to.
    Result operator()(Arguments... arguments) const { return call_(callable_, std::forward<Arguments>(arguments)...); }

private:
    void* callable_;
    Result (*call_)(void*, Arguments...);
};

} // namespace Zoan
