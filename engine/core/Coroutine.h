#pragma once
// One place that picks the coroutine header: g++ 12 has <coroutine>, the web tool chain's
// libc++ 13 only <experimental/coroutine>.

#if __has_include(<coroutine>) && !defined(__clang__)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#elif __has_include(<coroutine>) && defined(__clang__) && __clang_major__ >= 15
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
