// The display check for the real-raylib backend: raylib's GLFW needs an X display, and without
// one raylib 5.5 crashes inside InitWindow instead of saying so. Once the display is there, a
// lost connection to it ends the program with the game's own line, as on the SDL2 layer, instead
// of Xlib's default message.
#include "window_check.hpp"
#include "window_error.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char lost_line[256]; // composed beforehand: the handler must not allocate

// Xlib calls this once the connection is gone, from inside whatever call found out (raylib's
// GLFW shares the process's libX11), and exits if it returns. Exiting here directly skips the
// atexit handlers, any of which could talk to the dead server again.
int display_lost(Display* /*display*/) {
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, lost_line, std::strlen(lost_line));
    _exit(1);
}

} // namespace

void require_window_possible() {
    const char* name = std::getenv("DISPLAY");
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        window_error::fail(window_error::no_display_cause(name));
    }
    XCloseDisplay(display);
    const std::string line = window_error::lost_display_line(name) + "\n";
    std::strncpy(lost_line, line.c_str(), sizeof lost_line - 2);
    lost_line[sizeof lost_line - 2] = '\n';
    lost_line[sizeof lost_line - 1] = '\0';
    XSetIOErrorHandler(display_lost);
}
