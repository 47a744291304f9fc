// Control of the recording double of the window API: a test sets the screen, the monitors and
// the input of each frame, runs the code under test, then reads back every call it made.
#ifndef ARENA_WINDOW_DOUBLE_HPP
#define ARENA_WINDOW_DOUBLE_HPP

#include "raylib.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace window_double {

// One call to the window API. Numbers are written in their shortest exact form ("472.5",
// "840"), groups are separated by " | ", texts are quoted, fonts are "default" (the one
// GetFontDefault returns after InitWindow), "empty" ({0, 0}) or "font <baseSize> <handle>".
struct Call {
    std::string name;         // "DrawRectangleRec"
    int frame;                // EndDrawing calls made before this call
    std::string args;         // "840 472.5 240 135 | 0 121 241 255"
    std::string result;       // what it returned ("true", "300", "10 20"); "" for a void call
    std::string text() const; // "DrawRectangleRec(840 472.5 240 135 | 0 121 241 255)"
};

struct MonitorSize {
    int width;
    int height;
};

// Forgets the calls, the script and every setting below, and closes the window.
void reset();

// Settings; the defaults are in brackets.
// GetScreenWidth/Height [the size given to InitWindow, then the monitor's when the layer covers it]
void set_screen_size(int width, int height);
// GetMonitorWidth/Height(i) once the window is open; 0 for a bad index or before InitWindow.
void set_monitors(std::vector<MonitorSize> monitors); // [one monitor of 1920 by 1080]
void set_current_monitor(int monitor);                // GetCurrentMonitor [0]
void set_fullscreen_works(bool works); // whether ToggleFullscreen flips IsWindowFullscreen [yes]
// Whether prepare_full_screen covers the monitor itself, as real raylib's layer does where full
// screen would switch the monitor's video mode: the window then takes its monitor's size,
// IsWindowFullscreen stays false, and the answer is false [no].
void set_layer_covers_monitor(bool covers);
// Whether InitWindow opens the window; when not, window_opened exits with status 1, as on
// raylib on a display without OpenGL [yes].
void set_window_opens(bool opens);
// MeasureText's answer once the window is open (0 before, as in raylib) [default_measure_text].
void set_measure_text(std::function<int(std::string_view text, int font_size)> measure);
// MeasureText's rules with every code point advancing half the size: sizes below 10 count as
// 10, plus size / 10 between code points. "Play" at 20 measures 4 * 10 + 3 * 2 = 46.
int default_measure_text(std::string_view text, int font_size);

// The input script. A frame is the number of EndDrawing calls made so far: what is scripted for
// frame N is what the code sees between the Nth and the next EndDrawing.
void script_mouse(int frame, Vector2 position); // the pointer from that frame on [0, 0]
void script_press(int frame, int button);       // IsMouseButtonPressed(button) in that frame
void script_click(int frame, Vector2 position); // script_mouse and a left press
void script_close(int frame); // Escape or the close button: WindowShouldClose from then on
// As real raylib does: a scripted close is seen by WindowShouldClose only until the next poll
// (EndDrawing or PollInputEvents) after the one that brought it [no: from then on].
void forget_close_at_next_poll(bool forget);
// IsWindowMinimized [no] and IsWindowFocused [yes], from now on.
void set_window_minimized(bool minimized);
void set_window_focused(bool focused);
// The next window_exposed says yes, once.
void expose_window();
// What GetTime says, in seconds, from now on [0]; window_make_way is only recorded.
void set_time(double seconds);
// window_minimize_offered, from now on [no: as where the window manager says nothing].
void set_minimize_offered(bool offered);
// window_events_fd's answer [-1: none, the fight's waits look at the double at the menu's
// pace], and how many of the next window_events_before_sleep calls answer that events are held
// already [0]. Both hooks are recorded ("window_events_after_sleep" with "true" when readable).
void set_window_events(int fd, int held_before_sleeps = 0);
// Called by each PollInputEvents, with its number counted from 1, before the code under test
// looks at what that poll brought: a test changes the window's state there [nothing].
void on_poll(std::function<void(int poll)> action);
// Safety for loops that never stop: WindowShouldClose also turns true this many frames after
// the last scripted frame [1].
void set_frames_after_script(int frames);

// What happened: the calls to the window API, and to the layer's start-up (prepare_window,
// window_opened, prepare_full_screen), in order. From window_opened on, an EndDrawing that the
// menu's waiting rule (event_waiting.hpp) makes wait for the window's next event, as the
// backends' would, is "EndDrawing(waits)", and so is a PollInputEvents, "PollInputEvents(waits)"
// (raylib's event waiting holds for both).
const std::vector<Call>& calls();
std::vector<Call> calls_named(std::string_view name);
std::vector<Call> calls_in_frame(int frame);
// text() of the drawing calls (ClearBackground, DrawRectangleRec, DrawTextEx) of one frame.
std::vector<std::string> drawn_in_frame(int frame);
int frames_ended();     // EndDrawing calls so far
bool hit_frame_limit(); // WindowShouldClose returned true only because of the safety

// Shortest text that reads back as the same float.
std::string format_float(float value);

} // namespace window_double

#endif
