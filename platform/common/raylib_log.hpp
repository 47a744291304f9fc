// What the game makes of real raylib's log: standard output is the fight's, so raylib's
// messages never go there. A pure rule, without raylib.h, for the raylib backend and its tests.
#ifndef ARENA_RAYLIB_LOG_HPP
#define ARENA_RAYLIB_LOG_HPP

#include <string>
#include <string_view>

namespace raylib_log {

// raylib's log levels, numbered as raylib numbers them.
constexpr int trace = 1;
constexpr int debug = 2;
constexpr int info = 3;
constexpr int warning = 4;
constexpr int error = 5;
constexpr int fatal = 6;

// The line (without its end) standard error gets for one of raylib's messages:
// "raylib: WARNING: <message>", "raylib: ERROR: ..." or "raylib: FATAL: ...". "" for the
// levels below warnings, and for the one warning the game expects: with no window manager,
// raylib's full-screen window bypasses it, and GLFW answers the fight's MinimizeWindow with
// "... Iconification of full screen windows requires a WM ...": the window stays, which is
// all the game wants there.
std::string line(int level, std::string_view message);

} // namespace raylib_log

#endif
