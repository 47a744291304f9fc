// The SDL2 layer's use of libwayland-client: the display's descriptor and the read around a
// sleep on it. A client that sleeps on the descriptor itself must announce its read first
// (wl_display_prepare_read), else another reader could take the events it wakes for; a client
// that announced must then read or cancel, or every other reader of the display waits forever.
#include "sdl2_wayland.hpp"

#ifdef ARENA_SDL2_WAYLAND
#include <SDL_syswm.h>
#include <wayland-client.h>
#endif

namespace {

#ifdef ARENA_SDL2_WAYLAND
wl_display* prepared = nullptr; // the display whose read was announced, until end_read

// SDL's connection to the Wayland display that shows window; null off Wayland.
wl_display* wayland_display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return nullptr;
    }
    return info.info.wl.display;
}
#endif

} // namespace

namespace sdl2_wayland {

#ifdef ARENA_SDL2_WAYLAND

int connection_fd(SDL_Window* window) {
    wl_display* display = wayland_display(window);
    return display != nullptr ? wl_display_get_fd(display) : -1;
}

// A failed flush (the socket's buffer full) leaves the rest for SDL's next poll.
bool prepare_read(SDL_Window* window) {
    wl_display* display = wayland_display(window);
    if (display == nullptr) {
        return true;
    }
    if (wl_display_prepare_read(display) != 0) {
        return false;
    }
    prepared = display;
    wl_display_flush(display);
    return true;
}

void end_read(bool readable) {
    if (prepared == nullptr) {
        return;
    }
    if (readable) {
        wl_display_read_events(prepared);
    } else {
        wl_display_cancel_read(prepared);
    }
    prepared = nullptr;
}

#else

int connection_fd(SDL_Window* /*window*/) { return -1; }

bool prepare_read(SDL_Window* /*window*/) { return true; }

void end_read(bool /*readable*/) {}

#endif

} // namespace sdl2_wayland
