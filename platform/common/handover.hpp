// Handing the keyboard to the terminal where the window manager keeps the game's window in front
// at the fight (tiling window managers never minimise): the terminal found among the game's
// ancestors, and the command socket of window managers that speak i3's IPC (i3, sway). No
// display here: the X11 side is in x11/desktop_x11.
#ifndef ARENA_HANDOVER_HPP
#define ARENA_HANDOVER_HPP

#include <string>
#include <string_view>
#include <vector>

namespace handover {

// The processes that started the game, nearest first, up to and without the init process: the
// terminal the game was started from is one of them.
std::vector<int> ancestor_pids();

// The parent process that a /proc/PID/stat line names; 0 when the line names none. The
// command's name, in parentheses, may itself hold spaces and parentheses.
int parent_in_stat(std::string_view stat);

// The command socket of the session's window manager where it speaks i3's IPC: $SWAYSOCK, else
// $I3SOCK, else from_display (i3's property on the X root window), else "".
std::string ipc_socket(const std::string& from_display);

// Runs one command line of the window manager's ("[id=...] focus") over its socket; true when
// it answered that every command succeeded. Waits at most a second for the answer.
bool ipc_command(const std::string& socket, const std::string& command);

// Whether the answer to a command line (a JSON list of results) says that every command in it
// succeeded.
bool ipc_succeeded(std::string_view reply);

// Focuses the window of the first of pids that has one ([pid=N] criteria, sway's); true once
// one was focused.
bool ipc_focus_process(const std::string& socket, const std::vector<int>& pids);

// Makes way through the socket: the game's window, named by its criteria ("[id=N]", "[pid=N]";
// "" for none known), out of full screen and tiled; then the terminal's focused, named by its
// criteria, or where none is known the window of the nearest of ancestors that has one. True
// once the terminal was focused.
bool ipc_make_way(const std::string& socket, const std::string& game, const std::string& terminal,
                  const std::vector<int>& ancestors);

} // namespace handover

#endif
