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
// thread. Nothing here may call Xlib. Each counts the events Xlib has read, queued ones too.
unsigned long presses = 0; // of the left button
unsigned long exposures = 0;
unsigned long exposures_taken = 0; // handled exposures when take_exposure last looked

Bool on_press(Display* display, XEvent* event, xEvent* wire) {
    const Bool kept = convert_press(display, event, wire);
    if (kept != False && event->xbutton.button == Button1) {
        ++presses;
    }
    return kept;
}

Bool on_expose(Display* display, XEvent* event, xEvent* wire) {
    const Bool kept = convert_expose(display, event, wire);
    if (kept != False) {
        ++exposures;
    }
    return kept;
}

struct Queued {
    unsigned long presses = 0;
    unsigned long exposures = 0;
};

// The events still in Xlib's queue, walked as Xlib's own code walks it, with the display locked
// by the caller, and without a call that could read the connection (an event read meanwhile
// would be counted and queued alike).
Queued queued_events(const Display* display) {
    Queued queued;
    for (const _XQEvent* queued_event = display->head; queued_event != nullptr;
         queued_event = queued_event->next) {
        const XEvent& event = queued_event->event;
        if (event.type == ButtonPress && event.xbutton.button == Button1) {
            ++queued.presses;
        } else if (event.type == Expose) {
            ++queued.exposures;
        }
    }
    return queued;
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
    // What Xlib read before the hooks, and still holds for GLFW, counts as read.
    const Queued before = queued_events(display);
    presses = before.presses;
    exposures = before.exposures;
    XUnlockDisplay(display);
    connection = display;
    return true;
}

int connection_fd() { return connection != nullptr ? ConnectionNumber(connection) : -1; }

unsigned long left_presses_handled() {
    if (connection == nullptr) {
        return 0;
    }
    LockDisplay(connection);
    const unsigned long handled = presses - queued_events(connection).presses;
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

bool window_managed() {
    return connection != nullptr && desktop_x11::managed(connection, game_window());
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
    if (connection == nullptr) {
        return false;
    }
    LockDisplay(connection);
    const unsigned long handled = exposures - queued_events(connection).exposures;
    UnlockDisplay(connection);
    const bool exposed = handled != exposures_taken;
    exposures_taken = handled;
    return exposed;
}

} // namespace raylib_x11
