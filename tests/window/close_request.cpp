// Asks an X window to close the way a window manager's close button does: a WM_DELETE_WINDOW
// client message. Usage: close_request WINDOW_ID (decimal or 0x hex), on $DISPLAY.
#include "x11_probe.hpp"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_request WINDOW_ID\n");
        return 2;
    }
    Display* display = x11_probe::open_display("close_request");
    if (display == nullptr) {
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const Status sent = x11_probe::send_protocol(display, window, "WM_DELETE_WINDOW", CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}
