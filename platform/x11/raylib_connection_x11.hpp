// raylib's own connection to the X display, its GLFW's, and what the window layer reads off it
// as Xlib reads it, before GLFW handles it: each press of the left button and each exposure of
// the window. Apart from raylib's calls, since Xlib's headers and raylib.h both declare a Font.
#ifndef ARENA_RAYLIB_CONNECTION_X11_HPP
#define ARENA_RAYLIB_CONNECTION_X11_HPP

namespace raylib_x11 {

// After InitWindow, on the thread that opened the window: finds the connection (GLFW makes its
// OpenGL context current there with GLX, static or shared raylib alike) and starts counting.
// False when no GLX context is current (a raylib whose GLFW makes its context with EGL), after
// one line on standard error (window_error::unwatched_line): the game plays on without the watch.
bool watch_connection();

// The connection's descriptor, or -1 before watch_connection found it.
int connection_fd();

// Presses of the left mouse button on the window that GLFW has taken from Xlib's queue to handle:
// those Xlib read (counted as it reads them, so that a press whose release GLFW handles in the
// same poll counts too), less those still in the queue. A poll ends by reading the connection
// once more (XFlush), after GLFW took the queue: a press read then waits there for the next poll.
unsigned long left_presses_handled();

// Whether GLFW has handled an exposure of the window (uncovered, mapped again, made larger) since
// the last call: one read, as presses are, less those still queued. A picture drawn for an
// exposure GLFW has not handled yet would be drawn at the window's old size, the resize before
// it still queued too, and the exposure then be spent. GLFW selects exposures on the game's
// window alone (its other window is never shown), so every one on this connection is the game
// window's.
bool take_exposure();

// Whether a window manager manages the display (desktop_x11::window_manager_running); false
// before watch_connection found it.
bool window_manager_running();

// Whether a window manager manages the game's window (desktop_x11::managed), EWMH or not;
// false before watch_connection found the connection.
bool window_managed();

// Whether a window manager that lists full screen among its hints manages the display
// (desktop_x11::full_screen_supported); false before watch_connection found the connection.
bool full_screen_supported();

// The game's window made full screen by the window manager (on) or no longer, asked directly
// (desktop_x11::ask_full_screen), past raylib and its GLFW.
void ask_full_screen(bool on);

// desktop_x11::minimize_offered for the game's window (the one its process owns).
bool minimize_offered();

// The window on raylib's connection: desktop_x11::make_way, the game's window found as the one
// its process owns (raylib gives no X window of its own).
void make_way();

} // namespace raylib_x11

#endif
