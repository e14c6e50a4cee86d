#pragma once
// Whether this build can start threads: the browser build has none, and a
// thread started there never runs.
namespace engine::app {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace engine::app
