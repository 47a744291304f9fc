// What the SDL2 layer asks of the X display behind SDL's x11 driver: whether a window manager
// runs, and ending the program with one line when the connection to the server is lost.
#include "sdl2_x11.hpp"
#include "window_error.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef ARENA_SDL2_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace {

using IoErrorHandler = int (*)(Display*);

IoErrorHandler previous_handler = nullptr;
bool watching = false;
char lost_line[256]; // composed beforehand: the handler must not allocate

// Xlib calls this once the connection is gone, from inside whatever call found out, and exits
// if it returns. Exiting here directly skips the atexit handlers and destructors, any of which
// could talk to the dead server again.
int display_lost(Display*) {
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, lost_line, std::strlen(lost_line));
    _exit(1);
}

bool on_x11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

} // namespace

namespace sdl2_x11 {

void watch_display_connection() {
    if (watching || !on_x11()) {
        return;
    }
    const std::string line = window_error::lost_display_line(std::getenv("DISPLAY")) + "\n";
    std::strncpy(lost_line, line.c_str(), sizeof lost_line - 2);
    lost_line[sizeof lost_line - 2] = '\n';
    lost_line[sizeof lost_line - 1] = '\0';
    previous_handler = XSetIOErrorHandler(display_lost);
    watching = true;
}

void stop_watching_display_connection() {
    if (watching) {
        XSetIOErrorHandler(previous_handler);
        watching = false;
    }
}

// An EWMH window manager names its check window on the root. Without one, SDL's full-screen
// request is a message nobody reads, after which SDL waits 100 ms for a change that never comes.
bool window_manager_running(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true; // other systems always have a compositor that manages windows
    }
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false; // no window manager has run on this server since it started
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &remaining, &data);
    if (data != nullptr) {
        XFree(data);
    }
    return status == Success && type == XA_WINDOW && count == 1;
}

} // namespace sdl2_x11

#else // built without libX11's headers: SDL's x11 driver is then left to its defaults

namespace sdl2_x11 {

void watch_display_connection() {}
void stop_watching_display_connection() {}
bool window_manager_running(SDL_Window*) { return true; }

} // namespace sdl2_x11

#endif
