// raylib's own connection to the X display, its GLFW's, and what the window layer reads off it
// as Xlib reads it, before GLFW handles it: each press of the left button and each exposure of
// the window. Apart from raylib's calls, since Xlib's headers and raylib.h both declare a Font.
#ifndef ARENA_RAYLIB_CONNECTION_X11_HPP
#define ARENA_RAYLIB_CONNECTION_X11_HPP

namespace raylib_x11 {

// After InitWindow, on the thread that opened the window: finds the connection (GLFW makes its
// OpenGL context current there with GLX, static or shared raylib alike) and starts counting.
// False when no GLX context is current.
bool watch_connection();

// The connection's descriptor, or -1 before watch_connection found it.
int connection_fd();

// Presses of the left mouse button on the window, counted as Xlib reads them: a press and its
// release that GLFW then handles in one poll leave raylib's per-frame button state unchanged,
// but are counted here.
unsigned long left_presses();

// Whether an exposure of the window (uncovered, mapped again) was read since the last call.
// GLFW selects exposures on the game's window alone (its other window is never shown), so
// every one read on this connection is the game window's.
bool take_exposure();

// Whether a window manager manages the display (desktop_x11::window_manager_running); false
// before watch_connection found it.
bool window_manager_running();

// desktop_x11::minimize_offered for the game's window (the one its process owns).
bool minimize_offered();

// The window on raylib's connection: desktop_x11::make_way, the game's window found as the one
// its process owns (raylib gives no X window of its own).
void make_way();

} // namespace raylib_x11

#endif
