// The window layer's start-up on real raylib 5.5: raylib's calls around InitWindow and before
// ToggleFullscreen. What needs Xlib is in x11/window_check_x11.cpp, since Xlib's headers and
// raylib.h both declare a type Font.
#include "raylib.h"
#include "raylib_log.hpp"
#include "window_check_x11.hpp"
#include "window_layer.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>

// GLFW's own way to its X connection (its native API, which raylib.h does not declare), weak so
// that a raylib built without it still links: the fight's waits then look at the window at the
// menu's pace.
extern "C" __attribute__((weak)) void* glfwGetX11Display(void);

namespace {

static_assert(LOG_TRACE == raylib_log::trace && LOG_WARNING == raylib_log::warning &&
              LOG_FATAL == raylib_log::fatal);

// raylib would print its log on standard output, in the middle of the fight.
void log_to_stderr(int level, const char* text, va_list args) {
    if (level < LOG_WARNING) {
        return; // not worth formatting
    }
    char message[1024];
    std::vsnprintf(message, sizeof message, text, args);
    const std::string line = raylib_log::line(level, message);
    if (!line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

} // namespace

void prepare_window() {
    SetTraceLogCallback(log_to_stderr);
    require_window_possible(); // raylib would crash without a display or OpenGL
}

void window_opened() {
    require_window_open(IsWindowReady()); // raylib would crash in the next call
    // Minimised, raylib's loop would wait inside EndDrawing until the window is restored.
    SetWindowState(FLAG_WINDOW_ALWAYS_RUN);
}

// raylib's full screen switches the monitor to the video mode nearest to the window's size, and
// a mode it switched stays so if the program is killed. At the monitor's own size it keeps the
// monitor's mode, unless a faster mode of that size tempts it: then a borderless window covers
// the monitor instead.
bool prepare_full_screen() {
    const int monitor = GetCurrentMonitor();
    const int width = GetMonitorWidth(monitor);
    const int height = GetMonitorHeight(monitor);
    if (width > 0 && height > 0) {
        SetWindowSize(width, height);
    }
    if (fullscreen_keeps_video_mode()) {
        return true;
    }
    ToggleBorderlessWindowed();
    return false;
}

int window_events_fd() {
    return glfwGetX11Display != nullptr ? display_connection_fd(glfwGetX11Display()) : -1;
}
