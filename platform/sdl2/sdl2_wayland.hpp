// What the SDL2 layer asks of the Wayland display behind SDL's wayland driver, where SDL offers
// nothing: its connection's descriptor, read as libwayland wants it read. Built on
// libwayland-client where it was found (ARENA_SDL2_WAYLAND); without it, no descriptor.
#ifndef ARENA_SDL2_WAYLAND_HPP
#define ARENA_SDL2_WAYLAND_HPP

#include <SDL.h>

namespace sdl2_wayland {

// The descriptor of SDL's connection to the Wayland display that shows window, or -1 off
// Wayland.
int connection_fd(SDL_Window* window);

// Before sleeping on that descriptor: false when events are queued already (nothing may be
// read before they are handled); otherwise the display is prepared for reading, what SDL asked
// of the compositor is flushed, and true. end_read must then follow, once.
bool prepare_read(SDL_Window* window);

// After that sleep: reads the events into their queues (SDL's next poll handles them) when the
// descriptor turned readable, or gives the read up.
void end_read(bool readable);

} // namespace sdl2_wayland

#endif
