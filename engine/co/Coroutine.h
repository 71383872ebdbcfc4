#pragma once
// The standard coroutine types, from <coroutine> where the standard library has it. An older
// library (the one the browser build compiles against) ships them only as
// <experimental/coroutine>; its compiler accepts C++20 coroutines against those, so they are
// named in std here and the rest of the code is written against <coroutine> alone.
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
