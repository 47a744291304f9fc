// The failure lines every backend prints: no window can be opened, or the display went away;
// and the one line of a window the raylib layer cannot watch.
#include "window_error.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace window_error {

std::string error_line(std::string_view cause) {
    return "Combat Vorrhal: cannot open a window: " + std::string(cause);
}

std::string display_cause(const char* display) {
    // Null is tested before the pointer is read. The + binds tighter than ?:, so the value is
    // appended only to the second text.
    return display == nullptr || *display == '\0'
               ? std::string("DISPLAY is not set")
               : std::string("cannot connect to DISPLAY=") + display;
}

std::string no_display_cause(const char* display) {
    return "no display (" + display_cause(display) + ")";
}

std::string lost_display_line(const char* display) {
    std::string line = "Combat Vorrhal: lost the connection to the display";
    if (display != nullptr && *display != '\0') {
        line += std::string(" (DISPLAY=") + display + ")";
    }
    return line;
}

std::string unwatched_line(std::string_view cause) {
    return "Combat Vorrhal: cannot watch the window's connection to the display (" +
           std::string(cause) +
           "): a click shorter than a frame may be lost, and the fight's window is not drawn "
           "again when uncovered";
}

void fail(std::string_view cause) {
    // The temporary string lives until the fprintf call ends, so its c_str() stays valid
    // throughout.
    std::fprintf(stderr, "%s\n", error_line(cause).c_str());
    std::fflush(stderr);
    // std::exit runs static destructors but does not unwind the stack: locals of the callers are
    // not destroyed.
    std::exit(1);
}

} // namespace window_error
