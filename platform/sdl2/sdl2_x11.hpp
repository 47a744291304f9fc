// What the SDL2 layer asks of the X display behind SDL's x11 driver, where SDL offers nothing.
// Apart from the layer because Xlib's headers and raylib.h both name a type Font.
#ifndef ARENA_SDL2_X11_HPP
#define ARENA_SDL2_X11_HPP

#include <SDL.h>

namespace sdl2_x11 {

// From SDL_Init to SDL_Quit on SDL's x11 driver: once the connection to the X server is lost,
// print window_error::lost_display_line on standard error and exit at once with status 1.
void watch_display_connection();
void stop_watching_display_connection();

// False when the window is on an X display that no window manager manages, where asking for
// full screen through the window manager would only wait for nothing.
bool window_manager_running(SDL_Window* window);

// desktop_x11::minimize_offered; false off X11.
bool minimize_offered(SDL_Window* window);

// On SDL's x11 driver, the window out of full screen: desktop_x11::make_way.
void make_way(SDL_Window* window);

// The descriptor of SDL's connection to the X display, or -1 off X11.
int connection_fd(SDL_Window* window);

} // namespace sdl2_x11

#endif
