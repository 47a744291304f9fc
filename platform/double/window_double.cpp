// The recording double: the window API of raylib.h answered from the test's settings and
// script, with every call written down in order.
#include "window_double.hpp"
#include "event_waiting.hpp"
#include "window_error.hpp"
#include "window_layer.hpp"
#include "window_logic.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace window_double {

namespace {

// Told apart by both fields: a copy still prints as "default", and neither value matches the {0,
// 0} that GetFontDefault gives while no window is open.
constexpr Font DEFAULT_FONT{10, 1};

// The initialisers are the settings' defaults, and reset() works by assigning a fresh State. A
// setting kept outside this struct would carry over from one test to the next.
struct State {
    std::vector<Call> calls;
    bool open = false;
    int window_width = 0;
    int window_height = 0;
    // Once true, the size from set_screen_size wins over the window's own, whatever InitWindow or
    // prepare_full_screen stores later, until reset().
    bool screen_set = false;
    int screen_width = 0;
    int screen_height = 0;
    std::vector<MonitorSize> monitors{{1920, 1080}};
    int current_monitor = 0;
    bool fullscreen_works = true;
    bool fullscreen = false;
    bool window_opens = true;
    bool layer_covers_monitor = false;
    bool minimized = false;
    bool focused = true;
    bool exposed = false;
    double time = 0.0;
    bool minimize_offered = false;
    event_waiting::Waiting waiting; // applied as the backends apply it, from window_opened on
    int events_fd = -1;
    int events_held = 0;
    std::function<void(int)> on_poll;
    int polls = 0;
    std::function<int(std::string_view, int)> measure = default_measure_text;
    std::map<int, Vector2> mouse;          // frame -> pointer from then on
    std::set<std::pair<int, int>> presses; // (frame, button)
    // -1 while no close is scripted, otherwise the earliest frame asked for.
    int close_frame = -1;
    bool close_forgotten = false; // raylib's way: seen from one poll to the next only
    bool close_delivered = false; // that poll has been
    bool close_seen = false;      // and it was the last one
    int script_end = 0;           // one past the last scripted frame
    int frames_after_script = 1;
    // Moved on by EndDrawing alone. It both stamps the recorded calls and picks the script's
    // entries, so a PollInputEvents stays within its frame.
    int frame = 0;
    bool hit_frame_limit = false;
};

State state;

// The maximum lets a test script its frames in any order: 5 and then 2 leaves script_end at 6.
void note_scripted(int frame) { state.script_end = std::max(state.script_end, frame + 1); }

// Stamps the call with the frame current at this moment, so a caller that changes the frame must
// record first, and one that returns a value must work it out before recording.
void record(const char* name, std::string args = {}, std::string result = {}) {
    state.calls.push_back({name, state.frame, std::move(args), std::move(result)});
}

std::string format(int value) { return std::to_string(value); }
// A raw pointer would convert to bool and print as "true", so texts go through quote instead.
std::string format(bool value) { return value ? "true" : "false"; }
std::string format(Vector2 v) { return format_float(v.x) + " " + format_float(v.y); }

std::string format(Rectangle r) {
    return format_float(r.x) + " " + format_float(r.y) + " " + format_float(r.width) + " " +
           format_float(r.height);
}

std::string format(Color c) {
    return format(int{c.r}) + " " + format(int{c.g}) + " " + format(int{c.b}) + " " +
           format(int{c.a});
}

std::string format(Font font) {
    if (font.baseSize == DEFAULT_FONT.baseSize && font.handle == DEFAULT_FONT.handle) {
        return "default";
    }
    if (font.baseSize == 0 && font.handle == 0) {
        return "empty";
    }
    return "font " + format(font.baseSize) + " " + format(font.handle);
}

std::string quote(const char* text) {
    // Without quotes, so a null pointer cannot be mistaken for the text "null".
    if (text == nullptr) {
        return "null";
    }
    std::string quoted = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        // Escaped so that a quote inside the text does not read as its end: a"b is written "a\"b".
        // Other bytes pass unchanged.
        if (*c == '"' || *c == '\\') {
            quoted += '\\';
        }
        quoted += *c;
    }
    return quoted + "\"";
}

// Null while the window is closed or when the index is out of range, which callers turn into 0 or
// into no change. The pointer leads into state.monitors, so it must not be kept across
// set_monitors or reset().
const MonitorSize* monitor_at(int monitor) {
    if (!state.open || monitor < 0 || monitor >= static_cast<int>(state.monitors.size())) {
        return nullptr;
    }
    return &state.monitors[static_cast<std::size_t>(monitor)];
}

// Returns copies in call order, which stay valid after reset() or further calls, unlike the
// reference that calls() gives.
std::vector<Call> calls_where(const std::function<bool(const Call&)>& keep) {
    std::vector<Call> kept;
    std::copy_if(state.calls.begin(), state.calls.end(), std::back_inserter(kept), keep);
    return kept;
}

} // namespace

std::string Call::text() const { return name + "(" + args + ")"; }

void reset() { state = State{}; }

void set_screen_size(int width, int height) {
    state.screen_set = true;
    state.screen_width = width;
    state.screen_height = height;
}

void set_monitors(std::vector<MonitorSize> monitors) { state.monitors = std::move(monitors); }
void set_current_monitor(int monitor) { state.current_monitor = monitor; }
void set_fullscreen_works(bool works) { state.fullscreen_works = works; }
void set_window_opens(bool opens) { state.window_opens = opens; }
void set_layer_covers_monitor(bool covers) { state.layer_covers_monitor = covers; }

// The function must not be empty: MeasureText calls it without a check, unlike the on_poll action,
// which may be empty.
void set_measure_text(std::function<int(std::string_view, int)> measure) {
    state.measure = std::move(measure);
}

int default_measure_text(std::string_view text, int font_size) {
    // One code point for each byte that does not continue a UTF-8 sequence: every advance is
    // the same, so their values do not matter.
    std::u32string code_points;
    for (const char byte : text) {
        // The cast keeps the test independent of whether char is signed. A two-byte letter such as
        // C3 A9 counts once: C3 is kept and A9, whose top bits are 10, is skipped.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            code_points += U'?';
        }
    }
    // An advance of 5 at base size 10 is half the size at every size. Four letters at size 8 are
    // measured as at 10: 4 * 5 + 3 * 1 = 23.
    return window_logic::measure_text_width(code_points, font_size, 10.0f,
                                            [](char32_t) { return 5.0f; });
}

// A second position for the same frame replaces the first. It holds until the next scripted one.
void script_mouse(int frame, Vector2 position) {
    state.mouse[frame] = position;
    note_scripted(frame);
}

void script_press(int frame, int button) {
    state.presses.insert({frame, button});
    note_scripted(frame);
}

void script_click(int frame, Vector2 position) {
    script_mouse(frame, position);
    script_press(frame, MOUSE_BUTTON_LEFT);
}

void script_close(int frame) {
    // The sign is tested first because a plain minimum with -1 would never take a frame. Scripting
    // 2 and then 4 keeps the close at 2, though the script's end still moves to 5.
    state.close_frame = state.close_frame < 0 ? frame : std::min(state.close_frame, frame);
    note_scripted(frame);
}

void forget_close_at_next_poll(bool forget) { state.close_forgotten = forget; }

namespace {

// At the end of each poll (EndDrawing, PollInputEvents): the close the script brings in it, and
// the waiting rule told of the left press it brings, which only the poll that starts a frame
// (EndDrawing's) brings: a frame's press is scripted for the whole frame.
void end_poll(bool new_frame) {
    // EndDrawing has already advanced the frame here, so a close scripted for frame 3 comes with
    // the poll that ends the third frame. One for frame 0 comes with the first poll there is.
    const bool due = state.close_frame >= 0 && state.frame >= state.close_frame;
    // Must be worked out before close_delivered is updated. It is then true after exactly one
    // poll, since the next one finds the close delivered and clears it.
    state.close_seen = due && !state.close_delivered;
    state.close_delivered = state.close_delivered || due;
    // PollInputEvents passes false, so a press already reported when its frame began is not
    // reported again within that frame.
    event_waiting::polled(state.waiting,
                          new_frame && state.open &&
                              state.presses.count({state.frame, MOUSE_BUTTON_LEFT}) > 0);
}

} // namespace

void set_frames_after_script(int frames) { state.frames_after_script = frames; }

void set_window_minimized(bool minimized) { state.minimized = minimized; }

void set_window_focused(bool focused) { state.focused = focused; }

void expose_window() { state.exposed = true; }

void set_time(double seconds) { state.time = seconds; }

void set_minimize_offered(bool offered) { state.minimize_offered = offered; }
void set_window_events(int fd, int held_before_sleeps) {
    state.events_fd = fd;
    state.events_held = held_before_sleeps;
}

void on_poll(std::function<void(int poll)> action) { state.on_poll = std::move(action); }

// A reference to the live record: it grows with later calls and is emptied by reset().
const std::vector<Call>& calls() { return state.calls; }

std::vector<Call> calls_named(std::string_view name) {
    return calls_where([&](const Call& call) { return call.name == name; });
}

std::vector<Call> calls_in_frame(int frame) {
    return calls_where([&](const Call& call) { return call.frame == frame; });
}

std::vector<std::string> drawn_in_frame(int frame) {
    std::vector<std::string> drawn;
    for (const Call& call : state.calls) {
        if (call.frame == frame && (call.name == "ClearBackground" ||
                                    call.name == "DrawRectangleRec" || call.name == "DrawTextEx")) {
            drawn.push_back(call.text());
        }
    }
    return drawn;
}

int frames_ended() { return state.frame; }
bool hit_frame_limit() { return state.hit_frame_limit; }

std::string format_float(float value) {
    char buffer[32];
    // With no precision given, to_chars writes the shortest text that reads back exactly, and 32
    // characters hold any float. It adds no terminator, so the string's length comes from the end
    // pointer.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace window_double

// The API itself, answered from the state above.
using window_double::format;
using window_double::format_float;
using window_double::quote;
using window_double::record;
using window_double::state;

// The layer's start-up: recorded, to pin where the game calls it.
void prepare_window() { record("prepare_window"); }

// InitWindow only notes whether the window opened; a failure shows here, where fail ends the
// process. It must therefore come after InitWindow.
void window_opened() {
    record("window_opened");
    if (!state.open) {
        window_error::fail("the double was told not to open it");
    }
    // The window starts outside the fight, so the menu's waiting rule holds until
    // window_in_fight(true).
    event_waiting::set_in_fight(state.waiting, false);
}

bool prepare_full_screen() {
    const bool toggle = !state.layer_covers_monitor;
    record("prepare_full_screen", {}, format(toggle));
    const window_double::MonitorSize* size = window_double::monitor_at(state.current_monitor);
    // Covering gives the window its monitor's size: opened at 800 by 600, it then reports 1920 by
    // 1080 with the default monitor. With a bad monitor index the size stays, and the answer is
    // still false.
    if (!toggle && size != nullptr) {
        state.window_width = size->width;
        state.window_height = size->height;
    }
    return toggle;
}

// Recorded, to pin where the game's fight turns the window's event waiting off and on.
void window_in_fight(bool on) {
    record("window_in_fight", format(on));
    event_waiting::set_in_fight(state.waiting, on);
}

int window_events_fd() { return state.events_fd; }

bool window_events_before_sleep() {
    const bool sleep = state.events_held == 0;
    // Counts the held events down by one for each refusal: with 2 held, the answers are false,
    // false, then true from there on.
    state.events_held -= sleep ? 0 : 1;
    record("window_events_before_sleep", {}, format(sleep));
    return sleep;
}

void window_events_after_sleep(bool readable) {
    record("window_events_after_sleep", format(readable));
}

bool window_minimize_offered() {
    record("window_minimize_offered", {}, format(state.minimize_offered));
    return state.minimize_offered;
}

// Recorded: the fight's decision that the window makes way.
void window_make_way() { record("window_make_way"); }

bool window_exposed() {
    const bool exposed = state.exposed;
    // Reading clears the flag, so several expose_window calls before one read give a single yes.
    state.exposed = false;
    return exposed;
}

void InitWindow(int width, int height, const char* title) {
    record("InitWindow", format(width) + " " + format(height) + " " + quote(title));
    // The size is stored even when the window does not open, but the size getters answer 0 until
    // it does. The frame count and the script are left alone, so a reopened window carries on from
    // the same frame.
    state.open = state.window_opens;
    state.fullscreen = false;
    state.window_width = width;
    state.window_height = height;
}

void CloseWindow(void) {
    record("CloseWindow");
    state.open = false;
    state.fullscreen = false;
}

bool WindowShouldClose(void) {
    const bool asked = state.close_forgotten
                           ? state.close_seen
                           : state.close_frame >= 0 && state.frame >= state.close_frame;
    // A window that never opened or was closed counts as a request to close, so a game loop ends
    // at once.
    bool close = !state.open || asked;
    // Tried only when nothing else closes the window, so hit_frame_limit marks runs that the
    // safety alone stopped. With a last scripted frame of 4 and the default of 1, it acts from
    // frame 6; with no script, from frame 1.
    if (!close && state.frame >= state.script_end + state.frames_after_script) {
        close = true;
        state.hit_frame_limit = true;
    }
    record("WindowShouldClose", {}, format(close));
    return close;
}

bool IsWindowFullscreen(void) {
    record("IsWindowFullscreen", {}, format(state.fullscreen));
    return state.fullscreen;
}

void ToggleFullscreen(void) {
    record("ToggleFullscreen");
    // Only the flag flips; the window's size does not change here. Where the toggle is set not to
    // work, the call is still recorded.
    if (state.open && state.fullscreen_works) {
        state.fullscreen = !state.fullscreen;
    }
}

int GetScreenWidth(void) {
    // A closed window answers 0 first, then a size set by the test wins, then the window's own.
    const int width = !state.open ? 0 : state.screen_set ? state.screen_width : state.window_width;
    record("GetScreenWidth", {}, format(width));
    return width;
}

int GetScreenHeight(void) {
    const int height = !state.open        ? 0
                       : state.screen_set ? state.screen_height
                                          : state.window_height;
    record("GetScreenHeight", {}, format(height));
    return height;
}

int GetCurrentMonitor(void) {
    // The index is not checked against the monitors, so a test can hand out a bad one; the
    // monitor's width and height are then 0.
    const int monitor = state.open ? state.current_monitor : 0;
    record("GetCurrentMonitor", {}, format(monitor));
    return monitor;
}

int GetMonitorWidth(int monitor) {
    const window_double::MonitorSize* size = window_double::monitor_at(monitor);
    const int width = size != nullptr ? size->width : 0;
    record("GetMonitorWidth", format(monitor), format(width));
    return width;
}

int GetMonitorHeight(int monitor) {
    const window_double::MonitorSize* size = window_double::monitor_at(monitor);
    const int height = size != nullptr ? size->height : 0;
    record("GetMonitorHeight", format(monitor), format(height));
    return height;
}

// Only recorded: EndDrawing never sleeps, so tests run at full speed whatever the rate.
void SetTargetFPS(int fps) { record("SetTargetFPS", format(fps)); }

// Not recorded: a clock read changes nothing, and would only crowd the record of calls.
double GetTime(void) { return state.time; }

// The picture's size and format, and whether it has pixels at all.
void SetWindowIcon(Image image) {
    record("SetWindowIcon", format(image.width) + " " + format(image.height) + " " +
                                format(image.mipmaps) + " " + format(image.format) +
                                (image.data != nullptr ? " | pixels" : " | no pixels"));
}

// Does not change what IsWindowMinimized says. A test that wants the request granted calls
// set_window_minimized, for instance from its on_poll action.
void MinimizeWindow(void) { record("MinimizeWindow"); }

bool IsWindowMinimized(void) {
    record("IsWindowMinimized", {}, format(state.minimized));
    return state.minimized;
}

bool IsWindowFocused(void) {
    record("IsWindowFocused", {}, format(state.focused));
    return state.focused;
}

void PollInputEvents(void) {
    // Written before the poll runs, because end_poll hands the waiting rule new input that may
    // change next_frame.
    record("PollInputEvents", state.waiting.next_frame ? "waits" : "");
    ++state.polls;
    if (state.on_poll) {
        // Runs before end_poll, so a close that the action scripts for the current frame is
        // brought by this same poll.
        state.on_poll(state.polls);
    }
    window_double::end_poll(false);
}

void BeginDrawing(void) { record("BeginDrawing"); }

void EndDrawing(void) {
    // The order matters: the call is recorded under the frame it ends, then the frame advances,
    // then end_poll looks up the new frame's input. Polling before the advance would bring
    // scripted input one frame late.
    record("EndDrawing", state.waiting.next_frame ? "waits" : "");
    ++state.frame;
    window_double::end_poll(true);
}

void ClearBackground(Color color) { record("ClearBackground", format(color)); }

bool IsMouseButtonPressed(int button) {
    // Asking does not use the press up: every query in its frame gets true, and the next frame
    // false.
    const bool pressed = state.open && state.presses.count({state.frame, button}) > 0;
    record("IsMouseButtonPressed", format(button), format(pressed));
    return pressed;
}

Vector2 GetMousePosition(void) {
    Vector2 position{0.0f, 0.0f};
    // upper_bound finds the first position scripted after this frame, so the one before it is in
    // force. With entries at 0 and 5, frame 3 uses the one at 0; with only the one at 5, there is
    // none before it and the pointer stays at 0 0.
    const auto latest = state.mouse.upper_bound(state.frame);
    if (latest != state.mouse.begin()) {
        position = std::prev(latest)->second;
    }
    record("GetMousePosition", {}, format(position));
    return position;
}

bool CheckCollisionPointRec(Vector2 point, Rectangle rec) {
    // Worked out by the rule shared with the SDL2 layer, not scripted. For a rectangle at x 840
    // and 240 wide, 840 is inside and 1080 is outside.
    const bool inside = window_logic::point_in_rect(point, rec);
    record("CheckCollisionPointRec", format(point) + " | " + format(rec), format(inside));
    return inside;
}

void DrawRectangleRec(Rectangle rec, Color color) {
    record("DrawRectangleRec", format(rec) + " | " + format(color));
}

Font GetFontDefault(void) {
    const Font font = state.open ? window_double::DEFAULT_FONT : Font{0, 0};
    record("GetFontDefault", {}, format(font));
    return font;
}

// Like raylib, which has no font to measure with before InitWindow.
int MeasureText(const char* text, int fontSize) {
    // Null is ruled out before the call because the measuring function takes a string_view, which
    // cannot be built from a null pointer.
    const int width = state.open && text != nullptr ? state.measure(text, fontSize) : 0;
    record("MeasureText", quote(text) + " " + format(fontSize), format(width));
    return width;
}

void DrawTextEx(Font font, const char* text, Vector2 position, float fontSize, float spacing,
                Color tint) {
    // Recorded whether or not a window is open, with the arguments as given. A typical entry is:
    // default | "Play" | 10 20 | 20 2 | 255 255 255 255.
    record("DrawTextEx", format(font) + " | " + quote(text) + " | " + format(position) + " | " +
                             format_float(fontSize) + " " + format_float(spacing) + " | " +
                             format(tint));
}
