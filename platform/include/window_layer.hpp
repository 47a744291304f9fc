// What the window layer asks of the game beside raylib's API: its own start-up around InitWindow
// and before ToggleFullscreen, and during the fight a watch on the window's picture. Each
// backend does there what its own window needs to open well (real raylib most: raylib/ and
// x11/). Free of raylib.h's types, so that code built against either raylib.h includes it.
#ifndef ARENA_WINDOW_LAYER_HPP
#define ARENA_WINDOW_LAYER_HPP

// Before InitWindow. Returns when a window can be opened; otherwise prints one line on standard
// error naming the cause and exits with status 1. From then on the log of the window library
// stays off standard output (the fight's): its warnings and errors go to standard error as one
// line each, and a lost connection to the display ends the program with the game's
// lost-display line and status 1.
void prepare_window();

// After InitWindow. Returns when the window is open; otherwise prints one line on standard
// error and exits with status 1. From then on EndDrawing never waits for a minimised window to
// come back, and waits for the window's next event as the menu's waiting rule says
// (event_waiting.hpp).
void window_opened();

// Before ToggleFullscreen: readies the window so that full screen keeps the monitor's video
// mode. Returns whether ToggleFullscreen is to follow. Real raylib's full screen switches the
// monitor to the mode nearest to the window's size, so the window is sized to its monitor
// first; and since its GLFW then still takes the fastest mode of that size, where the monitor
// runs a slower one a borderless window covers it instead, IsWindowFullscreen staying false,
// and the answer is false.
bool prepare_full_screen();

// Around the fight: window_in_fight(true) turns the menu's waiting off until
// window_in_fight(false), as event_waiting.hpp says.
void window_in_fight(bool on);

// While the fight waits for the player: whether the window lost its picture (uncovered, mapped
// again) since the last call. Real raylib draws nothing again by itself then, so the game draws
// the picture again; the SDL2 layer presents its last frame again by itself and answers false,
// as the double does unless a test says otherwise.
bool window_exposed();

// While the fight waits for the player: a descriptor that turns readable when the window has
// events to handle (the window library's connection to the display), or -1 where the layer has
// none to give.
int window_events_fd();

// Whether the window manager offers to minimise the window (EWMH's allowed actions: stacking
// window managers do, tiling ones not); false where it says nothing of it (Wayland).
bool window_minimize_offered();

// While the fight waits for the player, where the window manager did not minimise the window
// when the fight asked it to and left it with the keyboard (tiling window managers never
// minimise): the window makes way for the terminal the fight is played in. It leaves full
// screen, the window manager is asked to tile it beside the terminal, and the terminal (the
// window of the nearest of the game's ancestors that has one) to take the keyboard. Nothing
// without a window manager.
void window_make_way();
// Around each sleep of the fight's wait on window_events_fd: before it, whether the wait may
// sleep on the descriptor now (false: the window library holds events already, and the window
// is tended at once); after it, whether the descriptor turned readable. On SDL's Wayland driver
// these are libwayland's rules for reading a display: prepared for reading and flushed before,
// then read, or the read given up, after. Elsewhere the window library reads its connection in
// its own poll: true, and nothing after.
bool window_events_before_sleep();
void window_events_after_sleep(bool readable);

#endif
