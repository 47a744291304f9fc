// The window layer on real raylib 5.5: raylib's calls around InitWindow and before
// ToggleFullscreen, the window while the fight waits, and the three raylib calls the layer
// wraps. What needs Xlib is in x11/, since Xlib's headers and raylib.h both declare a type Font.
#include "event_waiting.hpp"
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

// The layer's state between raylib's polls: the menu's waiting rule and the left button's press,
// of which the layer is the one owner (see "Every press counts once" below).
struct Polls {
    event_waiting::Waiting waiting;
    bool watched = false;              // the watch on raylib's connection counts the presses
    unsigned long presses_handled = 0; // left presses GLFW had handled when the last poll ended
    bool left_pressed = false;         // IsMouseButtonPressed(LEFT) until the next poll
};

Polls polls;
bool asked_full_screen = false; // the window manager made the window full screen, not raylib

void apply_waiting() {
    if (polls.waiting.next_frame) {
        EnableEventWaiting();
    } else {
        DisableEventWaiting();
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
    polls.watched = raylib_x11::watch_connection();
    window_in_fight(false);
}

// raylib's full screen switches the monitor to the video mode nearest to the window's size, and
// a mode it switched stays so if the program is killed. At the monitor's own size it keeps the
// monitor's mode, unless a faster mode of that size tempts it. Then a window manager that lists
// full screen among its hints is asked for it directly, past raylib, as the SDL2 layer asks it:
// raylib's borderless window had mutter take a mapped window out of its frame, after which
// mutter's screen kept the framed window's old picture (in 3 starts of 28 under load, the first
// after mutter's own start) until the menu drew again, which it does only on an event. Elsewhere
// a borderless window covers the monitor: with no window manager, and under one that does not
// list full screen (twm), where raylib's full screen would fail too: GLFW then makes the window
// override-redirect, which a window already managed does not escape, and its moves go past the
// window manager to the window inside its frame, off the monitor. GLFW places its windows by
// their own corner (StaticGravity), so the borderless window covers the monitor whatever frame
// such a window manager keeps.
bool prepare_full_screen() {
    const int monitor = GetCurrentMonitor();
    const int width = GetMonitorWidth(monitor);
    const int height = GetMonitorHeight(monitor);
    if (width > 0 && height > 0) {
        SetWindowSize(width, height);
    }
    const bool window_manager = raylib_x11::full_screen_supported();
    if (fullscreen_keeps_video_mode() && (window_manager || !raylib_x11::window_managed())) {
        return true;
    }
    if (window_manager) {
        raylib_x11::ask_full_screen(true);
        asked_full_screen = true;
    } else {
        ToggleBorderlessWindowed();
    }
    return false;
}

void window_in_fight(bool on) {
    event_waiting::set_in_fight(polls.waiting, on);
    apply_waiting();
    if (on) {
        raylib_x11::take_exposure(); // what the menu's frames drew again already
    }
}

bool window_exposed() { return raylib_x11::take_exposure(); }

int window_events_fd() { return raylib_x11::connection_fd(); }

bool window_minimize_offered() { return raylib_x11::minimize_offered(); }

// Xlib reads the connection inside GLFW's poll.
bool window_events_before_sleep() { return true; }

void window_events_after_sleep(bool /*readable*/) {}

// Out of full screen as the layer covered the monitor, then the window manager's side.
void window_make_way() {
    if (!raylib_x11::window_manager_running()) {
        return;
    }
    if (IsWindowFullscreen()) {
        ToggleFullscreen();
    } else if (asked_full_screen) {
        raylib_x11::ask_full_screen(false);
        asked_full_screen = false;
    } else if (IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE)) {
        ToggleBorderlessWindowed();
    }
    raylib_x11::make_way();
}

//------------------------------------------------------------------------------------------------
// Every press counts once. raylib compares the button's state between two polls, so a press whose
// release GLFW handles in the same poll is lost: a click shorter than a frame, and the click that
// focuses the window, which a window manager replays with its release when it is slow to. The
// programs link with --wrap for the three calls below, and the left button's IsMouseButtonPressed
// is the layer's alone: true in the frame after a poll in which GLFW handled a left press
// (raylib_x11::left_presses_handled), whatever raylib's state says. A press that Xlib reads as a
// poll ends, after GLFW took its queue, is GLFW's in the next poll, and so is the layer's: it
// counts once, in the frame in which GetMousePosition has the pointer's motion up to it.
// Without the watch (raylib_x11::watch_connection failed) raylib's own state answers.
//------------------------------------------------------------------------------------------------

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's names
extern "C" {
bool __real_IsMouseButtonPressed(int button);
void __real_EndDrawing(void);
void __real_PollInputEvents(void);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

void poll_ended() {
    if (polls.watched) {
        const unsigned long handled = raylib_x11::left_presses_handled();
        polls.left_pressed = handled != polls.presses_handled;
        polls.presses_handled = handled;
    } else {
        polls.left_pressed = __real_IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
    }
    event_waiting::polled(polls.waiting, polls.left_pressed);
    apply_waiting();
}

} // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's names
extern "C" {
bool __wrap_IsMouseButtonPressed(int button) {
    return button == MOUSE_BUTTON_LEFT ? polls.left_pressed : __real_IsMouseButtonPressed(button);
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
