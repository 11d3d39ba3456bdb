#pragma once

// Coroutine support under one name for every standard library the game is built with: the C++20
// header where the library has it, the older experimental one (the web toolchain's libc++) where
// it does not. Code uses engine::coro::handle and friends instead of naming either.
#if __has_include(<coroutine>) && (!defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 15000)
#include <coroutine>
namespace engine::coro {
template <class Promise = void>
using handle = std::coroutine_handle<Promise>;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
template <class Promise = void>
using handle = std::experimental::coroutine_handle<Promise>;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
