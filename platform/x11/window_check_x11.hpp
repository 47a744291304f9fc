// The X11 side of the real-raylib backend's start-up (platform/raylib/ calls them): what raylib
// 5.5 cannot be trusted to find out or to say. Kept apart from raylib's calls, since Xlib's
// headers and raylib.h both declare a type Font.
#ifndef ARENA_WINDOW_CHECK_X11_HPP
#define ARENA_WINDOW_CHECK_X11_HPP

// Before InitWindow: returns when a window can be opened. Otherwise prints one line on standard
// error naming the cause (no X display, or one without GLX) and exits with status 1. From then
// on a lost connection to the X display ends the program with the game's lost-display line and
// status 1; and until require_window_open it stands guard: raylib 5.5 crashes inside InitWindow
// when OpenGL cannot make its window (too old a version, or indirect as over ssh -X), and that
// crash then ends the program with one such line instead.
void require_window_possible();

// After InitWindow, given IsWindowReady(): returns when the window is open. Otherwise (raylib
// tells why only in its log) prints one line on standard error and exits with status 1.
void require_window_open(bool ready);

// Whether ToggleFullscreen on a window of its monitor's size keeps the monitor's video mode:
// raylib's GLFW takes the fastest mode of that size, so it would switch a monitor that runs a
// slower one.
bool fullscreen_keeps_video_mode();

#endif
