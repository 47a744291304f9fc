// The game's X error handler.
#include "x_errors.hpp"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace {

// Every resource a client makes has an id in the range the server gave that client's
// connection: its base, with only the mask's bits free.
bool made_here(Display* display, XID id) {
    const xcb_setup_t* setup = xcb_get_setup(XGetXCBConnection(display));
    return setup != nullptr && (id & ~static_cast<XID>(setup->resource_id_mask)) ==
                                   static_cast<XID>(setup->resource_id_base);
}

// Called from inside Xlib with the connection locked: no requests to the server, and the line is
// made on the stack (XGetErrorText copies a core error's text from Xlib's own table; an
// extension's error may make it look further).
int on_error(Display* display, XErrorEvent* error) {
    const bool names_window = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (names_window && !made_here(display, error->resourceid)) {
        return 0;
    }
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char line[320];
    const int length = std::snprintf(
        line, sizeof line, "Combat Vorrhal: X error: %s (request %u.%u, resource 0x%lx)\n", text,
        static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
        error->resourceid);
    if (length > 0) {
        const std::size_t size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);
    }
    // As after a lost connection: the libraries' exit handlers would talk to the server again.
    _exit(1);
}

} // namespace

namespace x_errors {

void pass_foreign_window_errors() { XSetErrorHandler(on_error); }

} // namespace x_errors
