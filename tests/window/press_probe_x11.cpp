// The probe's X side. The hook is an internal connection of raylib's Display, a pipe the probe
// writes to: Xlib looks at its internal connections before it reads the socket for events after
// a flush (QueuedAfterReading), but not in XPending (QueuedAfterFlush), so that in a poll of
// GLFW's (XPending, the queue handled, XFlush) the pipe's callback runs only in the XFlush that
// ends it, after the queue was taken, and what it sends is read right after it returns.
#include "press_probe_x11.hpp"
#include "desktop_x11.hpp"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

Display* raylib_display = nullptr;
Window raylib_window = None; // the probe's own (GLFW's GLX drawable is not its window)
Display* own = nullptr;
int pipe_ends[2] = {-1, -1};
bool resizing = false; // what the next poll's end brings: a resize, or a press
int target_x = 0;      // the press's place, or the window's new size
int target_y = 0;
bool with_release = false;
bool sent = false;

// The events written to raylib's connection: the server answers a sync once it has processed
// every request before it, and it writes out what those made for other clients no later than
// before it reads the next request, that of the second sync.
void processed() {
    XSync(own, False);
    XSync(own, False);
}

void button(bool down) {
    XTestFakeButtonEvent(own, 1, down ? True : False, CurrentTime);
    processed();
}

// Runs inside Xlib, with raylib's display unlocked but its read in progress.
void on_poll_end(Display* display, int fd, XPointer) {
    char byte = 0;
    if (read(fd, &byte, 1) != 1) {
        return;
    }
    const bool queue_empty = QLength(display) == 0;
    if (resizing) {
        XResizeWindow(own, raylib_window, static_cast<unsigned>(target_x),
                      static_cast<unsigned>(target_y));
    } else {
        XTestFakeMotionEvent(own, -1, target_x, target_y, CurrentTime);
        XTestFakeButtonEvent(own, 1, True, CurrentTime);
        if (with_release) {
            XTestFakeButtonEvent(own, 1, False, CurrentTime);
        }
    }
    processed();
    sent = queue_empty;
    if (!queue_empty) {
        std::fprintf(stderr, "press_probe: the poll's end came with %d events queued\n",
                     QLength(display));
    }
}

} // namespace

namespace press_x11 {

bool start() {
    raylib_display = glXGetCurrentDisplay();
    own = XOpenDisplay(nullptr);
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (raylib_display == nullptr || own == nullptr ||
        XTestQueryExtension(own, &event_base, &error_base, &major, &minor) == False ||
        (raylib_window = desktop_x11::process_window(own, {static_cast<int>(getpid())})) == None ||
        pipe(pipe_ends) != 0) {
        std::fprintf(stderr, "press_probe: no GLX display, no connection of its own, no XTest or "
                             "no window of its own\n");
        return false;
    }
    LockDisplay(raylib_display);
    const Status registered =
        _XRegisterInternalConnection(raylib_display, pipe_ends[0], on_poll_end, nullptr);
    UnlockDisplay(raylib_display);
    if (registered == 0) {
        std::fprintf(stderr, "press_probe: cannot hook raylib's connection\n");
        return false;
    }
    return true;
}

void move(int x, int y) {
    XTestFakeMotionEvent(own, -1, x, y, CurrentTime);
    processed();
}

void press() { button(true); }

void release() { button(false); }

void resize(int width, int height) {
    XResizeWindow(own, raylib_window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    processed();
}

namespace {

void at_next_poll_end() {
    const char byte = 1;
    if (write(pipe_ends[1], &byte, 1) != 1) {
        std::perror("press_probe: write");
    }
}

} // namespace

void at_next_poll_end(int x, int y, bool release) {
    resizing = false;
    target_x = x;
    target_y = y;
    with_release = release;
    at_next_poll_end();
}

void resize_at_next_poll_end(int width, int height) {
    resizing = true;
    target_x = width;
    target_y = height;
    at_next_poll_end();
}

bool sent_at_poll_end() {
    const bool was = sent;
    sent = false;
    return was;
}

void stop() {
    if (raylib_display != nullptr && pipe_ends[0] >= 0) {
        LockDisplay(raylib_display);
        _XUnregisterInternalConnection(raylib_display, pipe_ends[0]);
        UnlockDisplay(raylib_display);
    }
    if (own != nullptr) {
        XCloseDisplay(own);
        own = nullptr;
    }
}

} // namespace press_x11
