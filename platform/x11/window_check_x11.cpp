// The X11 side of the real-raylib backend: raylib's GLFW needs an X display with OpenGL (GLX),
// and raylib 5.5 crashes instead of saying so when it has none, or when GLX cannot make its
// window. Once the display is there, a lost connection to it ends the program with the game's
// own line, as on the SDL2 layer, instead of Xlib's default message. Also the XRandR look at
// the monitors' modes.
#include "window_check_x11.hpp"
#include "window_error.hpp"
#include "x_errors.hpp"

#include <X11/Xlib.h>
#ifdef ARENA_CHECK_XRANDR
#include <X11/extensions/Xrandr.h>
#endif
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char lost_line[256]; // composed beforehand: the handler must not allocate

// Xlib calls this once the connection is gone, from inside whatever call found out (raylib's
// GLFW shares the process's libX11), and exits if it returns. Exiting here directly skips the
// atexit handlers, any of which could talk to the dead server again.
int display_lost(Display* /*display*/) {
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, lost_line, std::strlen(lost_line));
    _exit(1);
}

char crash_line[512]; // composed beforehand: the handler must not allocate
std::size_t crash_line_length = 0;
struct sigaction previous_segv {};
bool guarding = false;

// A crash inside InitWindow: raylib 5.5 goes on with a window GLFW failed to create.
void opening_crashed(int) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, crash_line, crash_line_length);
    _exit(1);
}

std::string display_name(const char* name) {
    return std::string("DISPLAY=") + (name != nullptr ? name : "");
}

void stand_guard(const char* name) {
    const std::string line = window_error::error_line("no usable OpenGL on " + display_name(name) +
                                                      " (GLX could not make raylib's window)") +
                             "\n";
    crash_line_length = std::min(line.size(), sizeof crash_line);
    std::memcpy(crash_line, line.data(), crash_line_length);
    struct sigaction guard {};
    guard.sa_handler = opening_crashed;
    sigemptyset(&guard.sa_mask);
    guard.sa_flags = SA_RESETHAND;
    guarding = sigaction(SIGSEGV, &guard, &previous_segv) == 0;
}

#ifdef ARENA_CHECK_XRANDR
// A mode's refresh rate as GLFW counts it: in whole hertz, 0 when the timings are unknown.
int refresh_hz(const XRRModeInfo& mode) {
    if (mode.hTotal == 0 || mode.vTotal == 0) {
        return 0;
    }
    return static_cast<int>(std::lround(static_cast<double>(mode.dotClock) /
                                        (static_cast<double>(mode.hTotal) * mode.vTotal)));
}

const XRRModeInfo* mode_info(const XRRScreenResources& resources, RRMode id) {
    for (int i = 0; i < resources.nmode; ++i) {
        if (resources.modes[i].id == id) {
            return &resources.modes[i];
        }
    }
    return nullptr;
}

// Whether a monitor (a CRTC showing an output) has a mode GLFW prefers to its current one at
// the same size: interlaced modes aside, one with a higher refresh rate.
bool faster_mode_of_same_size(Display* display, XRRScreenResources& resources, RRCrtc crtc) {
    XRRCrtcInfo* shown = XRRGetCrtcInfo(display, &resources, crtc);
    if (shown == nullptr) {
        return false;
    }
    bool faster = false;
    const XRRModeInfo* current = mode_info(resources, shown->mode);
    XRROutputInfo* output = current != nullptr && shown->noutput > 0
                                ? XRRGetOutputInfo(display, &resources, shown->outputs[0])
                                : nullptr;
    for (int i = 0; output != nullptr && i < output->nmode && !faster; ++i) {
        const XRRModeInfo* other = mode_info(resources, output->modes[i]);
        faster = other != nullptr && (other->modeFlags & RR_Interlace) == 0 &&
                 other->width == current->width && other->height == current->height &&
                 refresh_hz(*other) > refresh_hz(*current);
    }
    if (output != nullptr) {
        XRRFreeOutputInfo(output);
    }
    XRRFreeCrtcInfo(shown);
    return faster;
}
#endif

} // namespace

void require_window_possible() {
    const char* name = std::getenv("DISPLAY");
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        window_error::fail(window_error::no_display_cause(name));
    }
    int opcode = 0;
    int event = 0;
    int error = 0;
    // Also missing where GLX serves no screen, as on a screen of depth 8.
    const bool glx = XQueryExtension(display, "GLX", &opcode, &event, &error) != False;
    XCloseDisplay(display);
    if (!glx) {
        window_error::fail("no OpenGL on " + display_name(name) +
                           " (the X server has no GLX extension)");
    }
    const std::string line = window_error::lost_display_line(name) + "\n";
    std::strncpy(lost_line, line.c_str(), sizeof lost_line - 2);
    lost_line[sizeof lost_line - 2] = '\n';
    lost_line[sizeof lost_line - 1] = '\0';
    XSetIOErrorHandler(display_lost);
    // GLFW leaves Xlib's own handler in place, which ends the program on any error.
    x_errors::pass_foreign_window_errors();
    stand_guard(name);
}

void require_window_open(bool ready) {
    if (guarding) {
        sigaction(SIGSEGV, &previous_segv, nullptr);
        guarding = false;
    }
    if (!ready) {
        window_error::fail("raylib could not start on " + display_name(std::getenv("DISPLAY")));
    }
}

// Every monitor of the screen is looked at, not only the window's: the one GLFW means by the
// window's is not worth working out for a rule this cautious.
bool fullscreen_keeps_video_mode() {
#ifdef ARENA_CHECK_XRANDR
    Display* display = XOpenDisplay(std::getenv("DISPLAY"));
    if (display == nullptr) {
        return true;
    }
    int event = 0;
    int error = 0;
    bool keeps = true;
    if (XRRQueryExtension(display, &event, &error) != False) {
        XRRScreenResources* resources =
            XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
        for (int i = 0; resources != nullptr && i < resources->ncrtc && keeps; ++i) {
            keeps = !faster_mode_of_same_size(display, *resources, resources->crtcs[i]);
        }
        if (resources != nullptr) {
            XRRFreeScreenResources(resources);
        }
    }
    XCloseDisplay(display);
    return keeps;
#else
    return true;
#endif
}
