// A click whose press and release reach the window under the pointer in one write of the X
// server, so that its program reads them together, in one poll, however soon after the press
// it polls: the quick click the tests mean, every time. (xdotool's click sends them as two
// requests, and the server may hand the press on before it reads the release.) The press is
// held in a passive grab of the tool's own on the top-level window under the pointer, the
// release queued behind it while the pointer is frozen, and one AllowEvents replays both, as a
// click-to-focus window manager replays a click it was slow to let through.
//   x11_click X Y [BUTTON]   on $DISPLAY: moves the pointer there and clicks BUTTON (1 left,
//                            2 middle, 3 right; 1 unless told)
// Exit 0 once the server has sent both events on; 1 when the grab cannot be had (another
// client holds one there) or the press is not seen; 2 on a usage error or without XTest.
#include "x11_probe.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

bool refused = false;

int on_error(Display*, XErrorEvent* error) {
    refused = refused || error->error_code == BadAccess;
    return 0;
}

bool parse(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

// The server has processed every request so far, and written out what they made for other
// clients: that it does before it reads the next request, the second sync's.
void processed(Display* display) {
    XSync(display, False);
    XSync(display, False);
}

} // namespace

int main(int argc, char** argv) {
    long x = 0;
    long y = 0;
    long button = 1;
    if ((argc != 3 && argc != 4) || !parse(argv[1], x) || !parse(argv[2], y) ||
        (argc == 4 && (!parse(argv[3], button) || button < 1 || button > 3))) {
        std::fprintf(stderr, "usage: x11_click X Y [BUTTON]\n");
        return 2;
    }
    Display* display = x11_probe::open_display("x11_click");
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr ||
        XTestQueryExtension(display, &event_base, &error_base, &major, &minor) == False) {
        std::fprintf(stderr, "x11_click: no display with XTest\n");
        return 2;
    }
    XSetErrorHandler(on_error);
    const Window root = DefaultRootWindow(display);
    XTestFakeMotionEvent(display, -1, static_cast<int>(x), static_cast<int>(y), CurrentTime);
    Window top = None;
    Window child = None;
    int root_x = 0;
    int root_y = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, root, &top, &child, &root_x, &root_y, &window_x, &window_y, &mask);
    const Window grabbed = child != None ? child : root;
    const auto number = static_cast<unsigned int>(button);
    XGrabButton(display, number, AnyModifier, grabbed, False, ButtonPressMask | ButtonReleaseMask,
                GrabModeSync, GrabModeAsync, None, None);
    processed(display);
    if (refused) {
        std::fprintf(stderr, "x11_click: another client holds a grab on window 0x%lx\n", grabbed);
        return 1;
    }
    XTestFakeButtonEvent(display, number, True, CurrentTime);
    XTestFakeButtonEvent(display, number, False, CurrentTime);
    // The press comes to the grab, and the pointer stays frozen until it is replayed.
    XEvent event{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool pressed = false;
    while (!pressed && x11_probe::next_event(display, deadline, event)) {
        pressed = event.type == ButtonPress;
    }
    XAllowEvents(display, ReplayPointer, CurrentTime);
    XUngrabButton(display, number, AnyModifier, grabbed);
    processed(display);
    XCloseDisplay(display);
    if (!pressed) {
        std::fprintf(stderr, "x11_click: the press never came to the grab\n");
        return 1;
    }
    return 0;
}
