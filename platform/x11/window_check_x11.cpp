// The display check for the real-raylib backend: raylib's GLFW needs an X display, and without
// one raylib 5.5 crashes inside InitWindow instead of saying so.
#include "window_check.hpp"
#include "window_error.hpp"

#include <X11/Xlib.h>

#include <cstdlib>

void require_window_possible() {
    const char* name = std::getenv("DISPLAY");
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        window_error::fail("no X display (" + window_error::display_cause(name) + ")");
    }
    XCloseDisplay(display);
}
