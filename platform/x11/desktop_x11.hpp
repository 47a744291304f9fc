// What both backends ask of an X11 desktop around the game's window: whether a window manager
// runs and makes windows full screen, covering the monitor where none does, and making way for the
// terminal where the window manager kept the window in front at the fight. Apart from raylib's
// calls, since Xlib's headers and raylib.h both declare a type Font.
#ifndef ARENA_DESKTOP_X11_HPP
#define ARENA_DESKTOP_X11_HPP

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace desktop_x11 {

// Whether an EWMH window manager runs: it names its check window on the root.
bool window_manager_running(Display* display);

// Whether an EWMH window manager runs that makes windows full screen: it lists
// _NET_WM_STATE_FULLSCREEN among the hints it supports (_NET_SUPPORTED).
bool full_screen_supported(Display* display);

// Whether a window manager manages the window (it has put WM_STATE on it, as ICCCM says), EWMH
// or not: twm, for one, names no check window.
bool managed(Display* display, Window window);

// Asks the window manager to make the mapped window full screen (on) or no longer (EWMH's
// _NET_WM_STATE request, from an application). Not flushed.
void ask_full_screen(Display* display, Window window, bool on);

// The window's gravity in its size hints (WM_NORMAL_HINTS), the others kept. StaticGravity:
// the position asked for is the window's own, not that of a frame around it, so that a window
// manager that keeps a title bar over a window moved onto a monitor puts the bar above the
// monitor rather than the window below its top; NorthWestGravity (ICCCM's default) again after.
void set_gravity(Display* display, Window window, int gravity);

// The window manager's own window of the nearest of pids that has one (_NET_WM_PID), the
// topmost where a process has several; None when none of them has one. Where the window manager
// lists no clients (none runs, or one without EWMH), the mapped windows of the top level and
// those one level down (a reparenting window manager's frames hold them) are looked at.
Window process_window(Display* display, const std::vector<int>& pids);

// Whether the window manager lists minimising among the window's allowed actions.
bool minimize_offered(Display* display, Window window);

// i3's command socket, which it names on the root window; "" elsewhere.
std::string ipc_socket_property(Display* display);

// Once the game's window (already out of full screen) was left in front with the keyboard, where
// a window manager runs (the caller has looked): the window manager is asked to tile it
// ([id=...] floating disable, where it speaks i3's IPC) and to give the keyboard to the
// terminal, the window of the nearest of the game's ancestors that has one (through the IPC,
// else _NET_ACTIVE_WINDOW as a pager asks it, for the player asked for it).
void make_way(Display* display, Window game);

} // namespace desktop_x11

#endif
