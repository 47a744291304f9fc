// The window layer on real raylib 5.5: raylib's calls around InitWindow and before
// ToggleFullscreen, the window while the fight waits, and the three raylib calls the layer
// wraps. What needs Xlib is in x11/, since Xlib's headers and raylib.h both declare a type Font.
#include "raylib.h"
#include "raylib_connection_x11.hpp"
#include "raylib_log.hpp"
#include "window_check_x11.hpp"
#include "window_layer.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>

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
    raylib_x11::watch_connection();
    window_in_fight(false);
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

namespace {

// Whether EndDrawing may wait for the window's next event (raylib's event waiting): in the menu,
// not while the fight waits for the player, whose reads tend the window and must never block.
bool menu_waits = false;
bool pressed_this_frame = false; // see "Every press counts" below

// Whether the next EndDrawing waits for the window's next event. It does not in the frame after
// a press (poll_ended) nor in the first after a fight (window_in_fight): the game may end the
// loop in that frame ("Quit", the window closed during the fight), and its EndDrawing would then
// wait for an event that may never come.
void choose_waiting(bool waits) {
    if (waits) {
        EnableEventWaiting();
    } else {
        DisableEventWaiting();
    }
}

} // namespace

void window_in_fight(bool on) {
    menu_waits = !on;
    choose_waiting(false);
    if (on) {
        raylib_x11::take_exposure(); // what the menu's frames drew again already
    }
}

bool window_exposed() { return raylib_x11::take_exposure(); }

int window_events_fd() { return raylib_x11::connection_fd(); }

// Xlib reads the connection inside GLFW's poll.
bool window_events_before_sleep() { return true; }

void window_events_after_sleep(bool /*readable*/) {}

//------------------------------------------------------------------------------------------------
// Every press counts. raylib compares the button's state between two polls, so a press whose
// release GLFW handles in the same poll is lost: a click shorter than a frame, and the click that
// focuses the window, which a window manager replays with its release when it is slow to. The
// programs link with --wrap for the three calls below: the game's IsMouseButtonPressed also says
// true in the frame after the poll that handled a press the connection's watch counted. Xlib
// reads an event before GLFW handles it, in the same poll, so a press raylib sees itself is
// pressed in that same frame, and none counts twice.
//------------------------------------------------------------------------------------------------

namespace {

unsigned long presses_polled = 0; // the watch's count at the end of the last poll

void poll_ended() {
    const unsigned long presses = raylib_x11::left_presses();
    pressed_this_frame = presses != presses_polled;
    presses_polled = presses;
    choose_waiting(menu_waits && !pressed_this_frame);
}

} // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's names
extern "C" {
bool __real_IsMouseButtonPressed(int button);
void __real_EndDrawing(void);
void __real_PollInputEvents(void);

bool __wrap_IsMouseButtonPressed(int button) {
    return __real_IsMouseButtonPressed(button) ||
           (button == MOUSE_BUTTON_LEFT && pressed_this_frame);
}

void __wrap_EndDrawing(void) {
    __real_EndDrawing();
    poll_ended();
}

void __wrap_PollInputEvents(void) {
    __real_PollInputEvents();
    poll_ended();
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
