// Pings an X window the way an EWMH window manager does, to tell whether its program is still
// handling its events: a _NET_WM_PING client message, which the client must send back to the
// root window. Usage: ping_probe WINDOW_ID TIMEOUT_MS (the id decimal or 0x hex), on $DISPLAY.
// Exit 0 and the round trip in milliseconds on standard output when the answer comes within
// TIMEOUT_MS; 1 when it does not; 2 when the window cannot be pinged (no such window, or
// _NET_WM_PING missing from its WM_PROTOCOLS) or on a usage error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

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
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "ping_probe: cannot open the display\n");
        return 2;
    }
    pinged = window_id;
    XSetErrorHandler(on_error);
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    if (!lists_ping(display, pinged, ping)) {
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

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = pinged;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = static_cast<long>(stamp);
    event.xclient.data.l[2] = static_cast<long>(pinged);
    XSendEvent(display, pinged, False, NoEventMask, &event);
    XFlush(display);
    const auto sent = std::chrono::steady_clock::now();
    const auto deadline = sent + std::chrono::milliseconds(timeout_ms);

    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            const XClientMessageEvent& answer = event.xclient;
            if (event.type == ClientMessage && answer.window == root &&
                answer.message_type == protocols && answer.format == 32 &&
                static_cast<Atom>(answer.data.l[0]) == ping &&
                static_cast<Time>(answer.data.l[1]) == stamp &&
                static_cast<Window>(answer.data.l[2]) == pinged) {
                const std::chrono::duration<double, std::milli> trip =
                    std::chrono::steady_clock::now() - sent;
                std::printf("%.1f\n", trip.count());
                XCloseDisplay(display);
                return 0;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
    std::fprintf(stderr, "ping_probe: window 0x%lx did not answer _NET_WM_PING within %lu ms\n",
                 pinged, timeout_ms);
    XCloseDisplay(display);
    return 1;
}
