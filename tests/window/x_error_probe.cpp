// The game's X error handler on its own, for x_error_test.sh. Installs it, then provokes the
// error CASE names on this process's connection:
//   foreign         BadWindow and BadDrawable on a window another connection made and destroyed
//   own             BadWindow on a window this connection made and destroyed
//   own_drawable    BadDrawable on such a window
//   value           BadValue (a window of width 0)
//   foreign_access  BadAccess on the root window, which no client of ours made
// Prints the resource the error names ("resource 0x..."), then, if it lives on, how many errors
// reached the handler and were let pass.
#include "x_errors.hpp"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

XErrorHandler installed = nullptr;
int errors_seen = 0;

// Counts the errors that reach the game's handler, then hands each on to it.
int counting(Display* display, XErrorEvent* error) {
    ++errors_seen;
    return installed(display, error);
}

Window made_and_destroyed(Display* display) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, window);
    XSync(display, False);
    return window;
}

// Round trips: whether the server took the window.
bool translated(Display* display, Window window) {
    int x = 0;
    int y = 0;
    Window child = None;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                 &child) != False;
}

bool measured(Display* display, Window window) {
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    return XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) != 0;
}

void announce(XID resource) {
    std::printf("resource 0x%lx\n", resource);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const char* what = argc == 2 ? argv[1] : "";
    x_errors::pass_foreign_window_errors();
    installed = XSetErrorHandler(counting);
    Display* display = XOpenDisplay(nullptr);
    Display* other = XOpenDisplay(nullptr);
    if (display == nullptr || other == nullptr) {
        std::fprintf(stderr, "x_error_probe: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    int expected = 0;
    if (std::strcmp(what, "foreign") == 0) {
        const Window gone = made_and_destroyed(other);
        announce(gone);
        // One request whose error comes back on its own, two that wait for their reply.
        XMapWindow(display, gone);
        const bool translated_gone = translated(display, gone);
        const bool measured_gone = measured(display, gone);
        if (translated_gone || measured_gone) {
            std::fprintf(stderr, "x_error_probe: the server took a destroyed window\n");
            return 2;
        }
        expected = 3;
    } else if (std::strcmp(what, "own") == 0) {
        const Window gone = made_and_destroyed(display);
        announce(gone);
        XMapWindow(display, gone);
    } else if (std::strcmp(what, "own_drawable") == 0) {
        const Window gone = made_and_destroyed(display);
        announce(gone);
        measured(display, gone);
    } else if (std::strcmp(what, "value") == 0) {
        announce(0); // the width the server refuses, which its error names
        XCreateSimpleWindow(display, root, 0, 0, 0, 10, 0, 0, 0);
    } else if (std::strcmp(what, "foreign_access") == 0) {
        // What a second window manager meets: only one client may redirect the root's children.
        XSelectInput(other, DefaultRootWindow(other), SubstructureRedirectMask);
        XSync(other, False);
        announce(root);
        XSelectInput(display, root, SubstructureRedirectMask);
    } else {
        std::fprintf(stderr,
                     "usage: x_error_probe foreign|own|own_drawable|value|foreign_access\n");
        return 2;
    }
    XSync(display, False);
    std::printf("%d of %d errors passed\n", errors_seen, expected);
    XCloseDisplay(other);
    XCloseDisplay(display);
    return errors_seen == expected ? 0 : 3;
}
