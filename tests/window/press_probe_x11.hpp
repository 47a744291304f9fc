// The X side of press_probe: a connection of the probe's own that moves the pointer and presses
// its left button through XTest, or resizes raylib's window, and a hook in raylib's connection
// that has it do so while a poll of raylib's ends. Apart from press_probe.cpp, since Xlib's headers
// and raylib.h both declare a type Font.
#ifndef ARENA_PRESS_PROBE_X11_HPP
#define ARENA_PRESS_PROBE_X11_HPP

namespace press_x11 {

// After InitWindow, on the thread that opened the window: opens the probe's own connection to
// $DISPLAY and hooks raylib's (the current GLX display). False, after a line on standard error,
// when either cannot be had.
bool start();

// On the probe's connection, each processed by the server and its events written to raylib's
// connection before the call returns: the pointer moved to X, Y of the screen; the left button
// pressed or released where the pointer is.
void move(int x, int y);
void press();
void release();
// raylib's window given that size (with no window manager, at once).
void resize(int width, int height);

// At the next read of raylib's connection at the end of one of its polls (XFlush's, after GLFW
// took Xlib's queue), the pointer is moved to X, Y and pressed there, and released too with
// RELEASE, before the read goes on.
void at_next_poll_end(int x, int y, bool release);
// The same for a resize of raylib's window to WIDTH by HEIGHT.
void resize_at_next_poll_end(int width, int height);

// Whether that happened since the last call, with Xlib's queue empty as it should be then.
bool sent_at_poll_end();

void stop();

} // namespace press_x11

#endif
