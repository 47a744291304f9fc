// Another X client that makes a window's owner name a window that does not exist, on the owner's
// own connection, the ways a desktop does it by chance. Usage: x_fault_client FAULT WINDOW
// (decimal or 0x hex), on $DISPLAY. FAULT:
//   frame_race   a window manager's frame gone before the owner reads its ConfigureNotify: under
//                a server grab, WINDOW goes into a new frame, moves in it, goes back to the root,
//                and the frame is destroyed (GLFW translates the position through the parent its
//                ReparentNotify named, under an error handler of its own)
//   drag_gone    a drag source that went away: an XdndEnter naming a window this client made and
//                destroyed, whose list of types the owner then reads from that window
//   drag_unmade  the same naming an id of the owner's own range that it never made
// Then a _NET_WM_PING, which the owner answers once it has handled what came before. Prints the
// id the owner is made to name ("named 0x..."), then "answered" (status 0), "window gone"
// (status 4: the owner ended) or "no answer" (status 1, after 10 s).
#include "x11_probe.hpp"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Window owned = None; // the window under test

// The owner may end before this client's last request names its window.
int on_error(Display* display, XErrorEvent* error) {
    if (error->resourceid == owned) {
        return 0;
    }
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "x_fault_client: X error: %s (request %d)\n", text, error->request_code);
    std::exit(1);
}

// Returns the frame.
Window frame_race(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const Window root = DefaultRootWindow(display);
    // Taking a mapped window out of the root unmaps it, which loses the focus it had.
    Window focus = None;
    int revert_to = RevertToNone;
    XGetInputFocus(display, &focus, &revert_to);
    XGrabServer(display);
    const Window frame = XCreateSimpleWindow(display, root, 0, 0, attributes.width + 2,
                                             attributes.height + 2, 0, 0, 0);
    XMapWindow(display, frame);
    XReparentWindow(display, window, frame, 0, 0);
    XMoveWindow(display, window, 1, 1); // a real ConfigureNotify, relative to the frame
    XReparentWindow(display, window, root, 0, 0);
    XDestroyWindow(display, frame);
    XSetInputFocus(display, focus, revert_to, CurrentTime);
    XUngrabServer(display);
    return frame;
}

void drag_enter(Display* display, Window window, Window source) {
    // Version 5, more types than fit: read the list.
    x11_probe::send_client_message(display, window, XInternAtom(display, "XdndEnter", False),
                                   static_cast<long>(source), (5L << 24) | 1);
}

// The highest id of the range WINDOW's connection makes its resources in: Xlib hands ids out
// from the bottom.
Window unmade_id(Display* display, Window window) {
    const auto mask =
        static_cast<Window>(xcb_get_setup(XGetXCBConnection(display))->resource_id_mask);
    return (window & ~mask) | mask;
}

// What the ping carries where a window manager puts the time, to know its answer.
constexpr Time ping_cookie = 0x5eed;

// Waits for the owner's answer to the ping, or for the end of its window.
int await_answer(Display* display, Window window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    XEvent event{};
    while (x11_probe::next_event(display, deadline, event)) {
        if (x11_probe::is_ping_answer(display, event, window, ping_cookie)) {
            std::puts("answered");
            return 0;
        }
        if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
            std::puts("window gone");
            return 4;
        }
    }
    std::puts("no answer");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x_fault_client frame_race|drag_gone|drag_unmade WINDOW\n");
        return 2;
    }
    Display* display = x11_probe::open_display("x_fault_client");
    if (display == nullptr) {
        return 1;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    owned = window;
    XSetErrorHandler(on_error);
    const Window root = DefaultRootWindow(display);
    // Where the owner's answer to the ping comes, and the end of its window.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSelectInput(display, window, StructureNotifyMask);
    const char* fault = argv[1];
    Window named = None;
    if (std::strcmp(fault, "frame_race") == 0) {
        named = frame_race(display, window);
    } else if (std::strcmp(fault, "drag_gone") == 0) {
        named = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(display, named);
        drag_enter(display, window, named);
    } else if (std::strcmp(fault, "drag_unmade") == 0) {
        named = unmade_id(display, window);
        drag_enter(display, window, named);
    } else {
        std::fprintf(stderr, "x_fault_client: unknown fault '%s'\n", fault);
        return 2;
    }
    std::printf("named 0x%lx\n", named);
    std::fflush(stdout);

    x11_probe::send_ping(display, window, ping_cookie);
    XSync(display, False);
    const int status = await_answer(display, window);
    XCloseDisplay(display);
    return status;
}
