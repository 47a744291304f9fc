// The watch on raylib's connection: Xlib's wire-to-event hooks for ButtonPress and Expose on
// GLFW's Display, each calling on the converter it replaces.
#include "raylib_connection_x11.hpp"
#include "desktop_x11.hpp"
#include "window_error.hpp"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <unistd.h>

#include <vector>

#include <cstdio>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

Display* connection = nullptr;
WireToEvent convert_press = nullptr;
WireToEvent convert_expose = nullptr;
// Written inside Xlib, with the display locked, on the thread that reads it: the game's one
// thread. Nothing here may call Xlib.
unsigned long presses = 0;
bool exposed = false;

Bool on_press(Display* display, XEvent* event, xEvent* wire) {
    const Bool kept = convert_press(display, event, wire);
    if (kept != False && event->xbutton.button == Button1) {
        ++presses;
    }
    return kept;
}

Bool on_expose(Display* display, XEvent* event, xEvent* wire) {
    const Bool kept = convert_expose(display, event, wire);
    exposed = exposed || kept != False;
    return kept;
}

} // namespace

namespace raylib_x11 {

bool watch_connection() {
    if (connection != nullptr) {
        return true;
    }
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "%s\n",
                     window_error::unwatched_line("no GLX context is current").c_str());
        std::fflush(stderr);
        return false;
    }
    XLockDisplay(display);
    convert_press = XESetWireToEvent(display, ButtonPress, on_press);
    convert_expose = XESetWireToEvent(display, Expose, on_expose);
    XUnlockDisplay(display);
    connection = display;
    return true;
}

int connection_fd() { return connection != nullptr ? ConnectionNumber(connection) : -1; }

// The queue is walked as Xlib's own code walks it, with the display locked, and without a call
// that could read the connection (a press read meanwhile would be counted and queued alike).
unsigned long left_presses_handled() {
    if (connection == nullptr) {
        return 0;
    }
    LockDisplay(connection);
    unsigned long queued = 0;
    for (const _XQEvent* queued_event = connection->head; queued_event != nullptr;
         queued_event = queued_event->next) {
        const XEvent& event = queued_event->event;
        if (event.type == ButtonPress && event.xbutton.button == Button1) {
            ++queued;
        }
    }
    // Every press queued was counted: the first poll took what Xlib had read before the watch.
    const unsigned long handled = presses - queued;
    UnlockDisplay(connection);
    return handled;
}

bool window_manager_running() {
    return connection != nullptr && desktop_x11::window_manager_running(connection);
}

namespace {

// raylib gives no X window of its own: the game's is the one its process owns.
Window game_window() {
    return desktop_x11::process_window(connection, {static_cast<int>(getpid())});
}

} // namespace

bool managed_without_full_screen() {
    return connection != nullptr && !desktop_x11::full_screen_supported(connection) &&
           desktop_x11::managed(connection, game_window());
}

bool full_screen_supported() {
    return connection != nullptr && desktop_x11::full_screen_supported(connection);
}

void ask_full_screen(bool on) {
    const Window window = connection != nullptr ? game_window() : None;
    if (window != None) {
        desktop_x11::ask_full_screen(connection, window, on);
        XFlush(connection);
    }
}

bool minimize_offered() {
    return connection != nullptr && desktop_x11::minimize_offered(connection, game_window());
}

void make_way() {
    if (connection != nullptr) {
        desktop_x11::make_way(connection, game_window());
    }
}

bool take_exposure() {
    const bool was = exposed;
    exposed = false;
    return was;
}

} // namespace raylib_x11
