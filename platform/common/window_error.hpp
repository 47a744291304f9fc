// The lines a backend prints when no window can be opened or when the display goes away, shared
// by every backend so that the game fails the same way on each; and the raylib layer's line for
// a window it cannot watch.
#ifndef ARENA_WINDOW_ERROR_HPP
#define ARENA_WINDOW_ERROR_HPP

#include <string>
#include <string_view>

namespace window_error {

// "Combat Vorrhal: cannot open a window: <cause>"
std::string error_line(std::string_view cause);

// What the DISPLAY variable says about the X display: "DISPLAY is not set" (also when empty)
// or "cannot connect to DISPLAY=<value>".
std::string display_cause(const char* display);

// The cause every backend gives when there is no display to open a window on:
// "no display (<display_cause(display)>)".
std::string no_display_cause(const char* display);

// "Combat Vorrhal: lost the connection to the display" and, when DISPLAY names it,
// " (DISPLAY=<value>)": printed once the display goes away under a running program.
std::string lost_display_line(const char* display);

// "Combat Vorrhal: cannot watch the window's connection to the display (<cause>): ...", naming
// what the game then misses: printed once, where raylib's connection cannot be found.
std::string unwatched_line(std::string_view cause);

// Prints error_line(cause) on standard error and exits with status 1.
[[noreturn]] void fail(std::string_view cause);

} // namespace window_error

#endif
