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

// Whether a window manager makes the window full screen when asked: desktop_x11's
// full_screen_supported on X11; true elsewhere (a Wayland compositor does).
bool full_screen_by_window_manager(SDL_Window* window);

// On X11, the window's own top-left corner moved to x, y of the screen, whatever frame a window
// manager keeps around it (desktop_x11::set_gravity), until frame_gravity puts back the gravity
// SDL places windows with. Nothing off X11.
void move_window_itself(SDL_Window* window, int x, int y);
void frame_gravity(SDL_Window* window);

// desktop_x11::minimize_offered; false off X11.
bool minimize_offered(SDL_Window* window);

// On SDL's x11 driver, the window out of full screen: desktop_x11::make_way.
void make_way(SDL_Window* window);

// The descriptor of SDL's connection to the X display, or -1 off X11.
int connection_fd(SDL_Window* window);

} // namespace sdl2_x11

#endif
