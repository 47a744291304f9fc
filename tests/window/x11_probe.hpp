// What the X test programs that talk to another client's window share: the display, the client
// messages a window manager sends (its WM_PROTOCOLS, a _NET_WM_PING and the answer to it), and
// waiting for the next event until a deadline.
#pragma once

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>

namespace x11_probe {

// The display $DISPLAY names, or null after saying so on standard error as PROGRAM.
inline Display* open_display(const char* program) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", program);
    }
    return display;
}

// A client message of format 32 to WINDOW, for its owner alone (no event mask), as a window
// manager sends one. Not flushed.
inline Status send_client_message(Display* display, Window window, Atom type, long first,
                                  long second, long third = 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    return XSendEvent(display, window, False, NoEventMask, &event);
}

// The WM_PROTOCOLS message naming PROTOCOL, with its time and what follows it.
inline Status send_protocol(Display* display, Window window, const char* protocol, Time time,
                            long after = 0) {
    return send_client_message(display, window, XInternAtom(display, "WM_PROTOCOLS", False),
                               static_cast<long>(XInternAtom(display, protocol, False)),
                               static_cast<long>(time), after);
}

// A _NET_WM_PING to WINDOW, STAMP where the time goes: its answer carries it back.
inline Status send_ping(Display* display, Window window, Time stamp) {
    return send_protocol(display, window, "_NET_WM_PING", stamp, static_cast<long>(window));
}

// Whether EVENT is the answer to that ping: the same message, sent back to the root. The atoms
// are interned already by then, and Xlib keeps them: no round trip.
inline bool is_ping_answer(Display* display, const XEvent& event, Window window, Time stamp) {
    const XClientMessageEvent& answer = event.xclient;
    return event.type == ClientMessage && answer.window == DefaultRootWindow(display) &&
           answer.message_type == XInternAtom(display, "WM_PROTOCOLS", False) &&
           answer.format == 32 &&
           static_cast<Atom>(answer.data.l[0]) == XInternAtom(display, "_NET_WM_PING", False) &&
           static_cast<Time>(answer.data.l[1]) == stamp &&
           static_cast<Window>(answer.data.l[2]) == window;
}

// The next event into EVENT, the queued ones first; false once DEADLINE passes without one.
inline bool next_event(Display* display, std::chrono::steady_clock::time_point deadline,
                       XEvent& event) {
    while (XPending(display) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        // One more millisecond than left, the count being rounded down.
        poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

} // namespace x11_probe
