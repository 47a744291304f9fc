// What both backends ask of an X11 desktop around the game's window: whether a window manager
// runs, and making way for the terminal where the window manager kept the window in front at the
// fight. Apart from raylib's calls, since Xlib's headers and raylib.h both declare a type Font.
#ifndef ARENA_DESKTOP_X11_HPP
#define ARENA_DESKTOP_X11_HPP

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace desktop_x11 {

// Whether an EWMH window manager runs: it names its check window on the root.
bool window_manager_running(Display* display);

// The window manager's own window of the nearest of pids that has one (_NET_WM_PID), the
// topmost where a process has several; None when none of them has one.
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
