// The SDL2 layer's use of Xlib: the window manager check, making way for the terminal, the
// connection's descriptor and the lost-connection handler.
#include "sdl2_x11.hpp"
#include "desktop_x11.hpp"
#include "window_error.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using IoErrorHandler = int (*)(Display*);
IoErrorHandler previous_handler = nullptr;
char lost_line[256]; // composed beforehand: the handler must not allocate

// Xlib calls this once the connection is gone, from inside whatever call found out, and exits
// if it returns. Exiting here directly skips the atexit handlers and destructors, any of which
// could talk to the dead server again.
int display_lost(Display* /*display*/) {
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, lost_line, std::strlen(lost_line));
    _exit(1);
}

// SDL's connection to the X display that shows window and its X window; a null display off X11.
struct X11Window {
    Display* display = nullptr;
    Window window = None;
};

X11Window x11_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

Display* x11_display(SDL_Window* window) { return x11_window(window).display; }

} // namespace

namespace sdl2_x11 {

void watch_display_connection() {
    const std::string line = window_error::lost_display_line(std::getenv("DISPLAY"));
    std::snprintf(lost_line, sizeof lost_line, "%.*s\n", static_cast<int>(sizeof lost_line) - 2,
                  line.c_str());
    previous_handler = XSetIOErrorHandler(display_lost);
}

void stop_watching_display_connection() { XSetIOErrorHandler(previous_handler); }

// Without a window manager, SDL's full-screen request is a message nobody reads, after which SDL
// waits 100 ms for a change that never comes.
bool window_manager_running(SDL_Window* window) {
    Display* display = x11_display(window);
    // Other systems always have a compositor that manages windows.
    return display == nullptr || desktop_x11::window_manager_running(display);
}

bool full_screen_by_window_manager(SDL_Window* window) {
    Display* display = x11_display(window);
    return display == nullptr || desktop_x11::full_screen_supported(display);
}

// Through Xlib: SDL would take the frame's size it reads from _NET_FRAME_EXTENTS off the
// position once more.
void move_window_itself(SDL_Window* window, int x, int y) {
    const X11Window x11 = x11_window(window);
    if (x11.display != nullptr) {
        desktop_x11::set_gravity(x11.display, x11.window, StaticGravity);
        XMoveWindow(x11.display, x11.window, x, y);
        XSync(x11.display, False);
    }
}

void frame_gravity(SDL_Window* window) {
    const X11Window x11 = x11_window(window);
    if (x11.display != nullptr) {
        desktop_x11::set_gravity(x11.display, x11.window, NorthWestGravity);
    }
}

bool minimize_offered(SDL_Window* window) {
    const X11Window x11 = x11_window(window);
    return x11.display != nullptr && desktop_x11::minimize_offered(x11.display, x11.window);
}

void make_way(SDL_Window* window) {
    const X11Window x11 = x11_window(window);
    if (x11.display != nullptr) {
        desktop_x11::make_way(x11.display, x11.window);
    }
}

int connection_fd(SDL_Window* window) {
    Display* display = x11_display(window);
    return display != nullptr ? ConnectionNumber(display) : -1;
}

} // namespace sdl2_x11
