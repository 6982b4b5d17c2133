#pragma once
// The C++20 coroutine library types, from <coroutine>, or from <experimental/coroutine> where the
// standard library has only that (a libc++ paired with clang 14, as in the WebAssembly build):
// clang looks the same types up there, and the routines only use what both headers provide.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
