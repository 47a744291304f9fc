// The checks the game makes around InitWindow: raylib 5.5 crashes when no window can be opened,
// so on that backend these find out, before InitWindow and after it.
#ifndef ARENA_WINDOW_CHECK_HPP
#define ARENA_WINDOW_CHECK_HPP

// Before InitWindow: returns when a window can be opened. Otherwise prints one line on standard
// error naming the cause and exits with status 1. The SDL2 layer and the test double need no
// check and return. On real raylib, from then on a lost connection to the X display ends the
// program with the game's lost-display line and status 1; and until require_window_open it
// stands guard: raylib 5.5 crashes inside InitWindow when OpenGL cannot make its window (too
// old a version, or indirect as over ssh -X), and that crash then ends the program with one
// such line instead.
void require_window_possible();

// After InitWindow, given IsWindowReady(): returns when the window is open. Otherwise (raylib
// tells why only in its log) prints one line on standard error and exits with status 1.
void require_window_open(bool ready);

// While the fight waits for the player, from on to off: whether the window lost its picture
// (uncovered, mapped again) since the last call. Real raylib draws nothing again by itself
// then, so the game watches the window's exposures through a connection of its own and draws
// the picture again; the SDL2 layer presents its last frame again by itself and answers false,
// as the double does unless a test says otherwise.
void watch_window_exposure(bool on);
bool window_exposed();

// Whether ToggleFullscreen on a window of its monitor's size keeps the monitor's video mode.
// Real raylib's GLFW takes the fastest mode of that size, so it would switch a monitor that
// runs a slower one; the SDL2 layer never switches modes.
bool fullscreen_keeps_video_mode();

#endif
