// Pings an X window the way an EWMH window manager does, to tell whether its program is still
// handling its events: a _NET_WM_PING client message, which the client must send back to the
// root window. Usage: ping_probe WINDOW_ID TIMEOUT_MS (the id decimal or 0x hex), on $DISPLAY.
// Exit 0 and the round trip in milliseconds on standard output when the answer comes within
// TIMEOUT_MS; 1 when it does not; 2 when the window cannot be pinged (no such window, or
// _NET_WM_PING missing from its WM_PROTOCOLS) or on a usage error.
#include "x11_probe.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ratio>

namespace {

Window pinged = None;

int on_error(Display* display, XErrorEvent* error) {
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "ping_probe: cannot ping window 0x%lx: %s\n", pinged, text);
    std::exit(2);
}

bool parse(const char* text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 0);
    return end != text && *end == '\0';
}

bool lists_ping(Display* display, Window window, Atom ping) {
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(display, window, &protocols, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            found = found || protocols[i] == ping;
        }
        XFree(protocols);
    }
    return found;
}

// The server's time now, as a window manager takes it: from the PropertyNotify of an empty
// append to a window of its own.
Time server_time(Display* display, Window own) {
    XChangeProperty(display, own, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(display, own, PropertyChangeMask, &event);
    return event.xproperty.time;
}

} // namespace

int main(int argc, char** argv) {
    unsigned long window_id = 0;
    unsigned long timeout_ms = 0;
    if (argc != 3 || !parse(argv[1], window_id) || !parse(argv[2], timeout_ms)) {
        std::fprintf(stderr, "usage: ping_probe WINDOW_ID TIMEOUT_MS\n");
        return 2;
    }
    Display* display = x11_probe::open_display("ping_probe");
    if (display == nullptr) {
        return 2;
    }
    pinged = window_id;
    XSetErrorHandler(on_error);
    const Window root = DefaultRootWindow(display);
    if (!lists_ping(display, pinged, XInternAtom(display, "_NET_WM_PING", False))) {
        std::fprintf(stderr,
                     "ping_probe: window 0x%lx does not list _NET_WM_PING in WM_PROTOCOLS\n",
                     pinged);
        return 2;
    }

    // The answer is sent to the root with SubstructureNotify|SubstructureRedirect, so selecting
    // either on the root receives it; a window manager holds the redirect, anyone may notify.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window own = XCreateWindow(display, root, 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                     CopyFromParent, CWEventMask, &attributes);
    // The answer is known by its timestamp. Any earlier probe took its own before this one
    // started, that is at or before the first time read here: a second time later than the
    // first is unique, so a late answer to an earlier ping cannot pass for this one's.
    const Time started = server_time(display, own);
    Time stamp = server_time(display, own);
    while (stamp == started) {
        stamp = server_time(display, own);
    }

    x11_probe::send_ping(display, pinged, stamp);
    XFlush(display);
    const auto sent = std::chrono::steady_clock::now();
    const auto deadline = sent + std::chrono::milliseconds(timeout_ms);

    XEvent event{};
    while (x11_probe::next_event(display, deadline, event)) {
        if (x11_probe::is_ping_answer(display, event, pinged, stamp)) {
            const std::chrono::duration<double, std::milli> trip =
                std::chrono::steady_clock::now() - sent;
            std::printf("%.1f\n", trip.count());
            XCloseDisplay(display);
            return 0;
        }
    }
    std::fprintf(stderr, "ping_probe: window 0x%lx did not answer _NET_WM_PING within %lu ms\n",
                 pinged, timeout_ms);
    XCloseDisplay(display);
    return 1;
}
