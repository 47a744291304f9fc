// The window API of raylib.h on SDL2, for players without raylib. One section per group of
// calls, as raylib lays out a platform: text, window, frames, input, then the API. Drawing
// goes through SDL's software renderer straight into the window's framebuffer, which keeps its
// pixels between frames: a frame that repeats the last one is neither drawn nor presented.
#include "event_waiting.hpp"
#include "handover.hpp"
#include "raylib.h"
#include "sdl2_wayland.hpp"
#include "sdl2_x11.hpp"
#include "window_error.hpp"
#include "window_layer.hpp"
#include "window_logic.hpp"
#include "x_errors.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// fontconfig falls back to another scalable sans where DejaVu Sans is missing.
constexpr const char* FONT_PATTERN = "DejaVu Sans:scalable=true";
// raylib's sizes are line heights in pixels, SDL_ttf's are points: the font is opened at this
// size to learn how many points make a pixel of line.
constexpr int REFERENCE_POINTS = 1000;
constexpr float MAX_PIXEL_SIZE = 2048.0f;

// One drawing call of a frame, kept until EndDrawing plays the frame. Frames are compared byte
// for byte, so the record has no padding.
struct Command {
    SDL_Rect rect;        // a fill's or a glyph's pixels
    SDL_Texture* texture; // the glyph, or null for a fill
    Color colour;
    std::uint32_t clear; // 1: fill the whole window
};
static_assert(std::has_unique_object_representations_v<Command>);

struct Glyph {
    SDL_Texture* texture; // null for a glyph with nothing to draw
    SDL_Rect rect;        // x: where the bitmap starts relative to the pen; y unused
    float advance;        // pixels
};

struct Platform {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool x11 = false;     // SDL's x11 driver is in use
    int screen_width = 0; // InitWindow's, then prepare_full_screen's; covering does not change it
    int screen_height = 0;
    bool fullscreen = false;    // the window covers its display
    bool wm_fullscreen = false; // full screen was also asked of a window manager
    bool close_requested = false;

    std::int64_t opened_ns = 0; // when InitWindow opened the window
    std::int64_t period_ns = 0;
    std::int64_t deadline_ns = 0;
    event_waiting::Waiting waiting; // whether EndDrawing waits for the window's next event
    std::vector<Command> recording; // the frame being drawn
    std::vector<Command> shown;     // the frame the framebuffer holds; none when it lost it
    // Off X11, the frames that present even an unchanged picture: the first frame presented after
    // SDL resized the window was seen to reach sway black (a start in four, with several
    // starting at once), and the same frame presented once more shows.
    int present_again = 0;
    bool expose = false; // the server lost the window's picture: present even an unchanged frame

    window_logic::MouseButtons buttons;

    TTF_Font* font = nullptr;
    int font_size = 0; // the pixel size the font is set to; 0 while at REFERENCE_POINTS
    double points_per_pixel = 0.0;
    std::unordered_map<std::uint64_t, Glyph> glyphs; // by pixel size and code point
    std::vector<window_logic::PlacedGlyph> layout;
};

Platform platform;

bool variable_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

//------------------------------------------------------------------------------------------------
// Text: the system font through fontconfig and SDL_ttf
//------------------------------------------------------------------------------------------------

// A configuration of its own, destroyed after: fontconfig's default one would stay to the end.
std::string find_font_file() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(FONT_PATTERN));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = config != nullptr ? FcFontMatch(config, pattern, &result) : nullptr;
    FcChar8* file = nullptr;
    std::string path;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(pattern);
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    if (config != nullptr) {
        FcConfigDestroy(config);
    }
    return path;
}

// Returns why no font could be opened, or "".
std::string open_font() {
    if (TTF_Init() != 0) {
        return std::string("no font: TTF_Init failed: ") + TTF_GetError();
    }
    const std::string path = find_font_file();
    if (path.empty()) {
        return std::string("no font found through fontconfig (asked for ") + FONT_PATTERN + ")";
    }
    platform.font = TTF_OpenFont(path.c_str(), REFERENCE_POINTS);
    const int height = platform.font != nullptr ? TTF_FontHeight(platform.font) : 0;
    if (height <= 0) {
        return "font " + path + " failed to load: " + TTF_GetError();
    }
    platform.points_per_pixel = REFERENCE_POINTS / static_cast<double>(height);
    return {};
}

// Before the renderer that holds the glyphs' textures goes.
void close_font() {
    for (const auto& [key, glyph] : platform.glyphs) {
        if (glyph.texture != nullptr) {
            SDL_DestroyTexture(glyph.texture);
        }
    }
    if (platform.font != nullptr) {
        TTF_CloseFont(platform.font);
    }
    if (TTF_WasInit() > 0) {
        TTF_Quit();
    }
}

// SDL decodes; text that is not UTF-8 ends where it stops being so.
std::u32string code_points(const char* text) {
    const char* ucs4 = SDL_BYTEORDER == SDL_LIL_ENDIAN ? "UCS-4LE" : "UCS-4BE";
    char* decoded = SDL_iconv_string(ucs4, "UTF-8", text, SDL_strlen(text) + 1);
    std::u32string result;
    if (decoded != nullptr) {
        result = reinterpret_cast<const char32_t*>(decoded);
        SDL_free(decoded);
    }
    return result;
}

// The font is set to each pixel size as it is first needed; a glyph, once made, is kept.
Glyph glyph_for(int pixel_size, char32_t code_point) {
    const std::uint64_t key = (static_cast<std::uint64_t>(pixel_size) << 32) | code_point;
    const auto known = platform.glyphs.find(key);
    if (known != platform.glyphs.end()) {
        return known->second;
    }
    TTF_Font* font = platform.font;
    if (platform.font_size != pixel_size) {
        const long points = std::lround(pixel_size * platform.points_per_pixel);
        if (TTF_SetFontSize(font, std::max(1, static_cast<int>(points))) != 0) {
            return {nullptr, {0, 0, 0, 0}, 0.0f};
        }
        platform.font_size = pixel_size;
    }
    Glyph glyph{nullptr, {0, 0, 0, 0}, 0.0f};
    int minx = 0;
    int maxx = 0;
    int miny = 0;
    int maxy = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font, code_point, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        glyph.rect.x = std::min(0, minx); // SDL_ttf widens the bitmap left of the pen for it
        glyph.advance = static_cast<float>(advance);
    }
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, code_point, {255, 255, 255, 255});
    if (surface != nullptr) {
        glyph.texture = SDL_CreateTextureFromSurface(platform.renderer, surface);
        glyph.rect.w = surface->w;
        glyph.rect.h = surface->h;
        SDL_FreeSurface(surface);
    }
    if (glyph.texture != nullptr) {
        SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
    }
    return platform.glyphs.emplace(key, glyph).first->second;
}

// Advances in pixels at a size; text is measured and laid out with those of the size it is
// drawn at, so that MeasureText and DrawTextEx agree.
window_logic::AdvanceAtBase advances_at(int pixel_size) {
    return [pixel_size](char32_t code_point) { return glyph_for(pixel_size, code_point).advance; };
}

int pixel_size_of(float font_size) {
    return std::max(1, static_cast<int>(std::lround(std::min(font_size, MAX_PIXEL_SIZE))));
}

//------------------------------------------------------------------------------------------------
// Window: opening, closing, covering the display
//------------------------------------------------------------------------------------------------

void tear_down() {
    close_font();
    if (platform.renderer != nullptr) {
        SDL_DestroyRenderer(platform.renderer);
    }
    if (platform.window != nullptr) {
        SDL_DestroyWindow(platform.window);
    }
    SDL_Quit();
    if (platform.x11) {
        sdl2_x11::stop_watching_display_connection();
    }
    const std::int64_t period = platform.period_ns;
    platform = Platform{};
    platform.period_ns = period;
}

[[noreturn]] void fail(const std::string& cause) {
    tear_down();
    window_error::fail(cause);
}

// The video drivers to try: those of the displays the environment names, unless the user chose
// with SDL_VIDEODRIVER. Left to itself SDL would fall back to drivers that open no window on
// screen (offscreen), or that print their own complaints first (Wayland without a compositor).
std::string video_drivers() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    const bool x = variable_set("DISPLAY");
    const bool wayland = variable_set("WAYLAND_DISPLAY");
    return x && wayland ? "x11,wayland" : x ? "x11" : wayland ? "wayland" : "";
}

// The screen number DISPLAY names, as Xlib reads it: "host:0.1" names screen 1; 0 when none.
int named_x_screen() {
    const char* name = std::getenv("DISPLAY");
    const char* colon = name != nullptr ? std::strrchr(name, ':') : nullptr;
    const char* dot = colon != nullptr ? std::strchr(colon, '.') : nullptr;
    return dot != nullptr ? std::atoi(dot + 1) : 0;
}

int window_display() {
    const int display = platform.window != nullptr ? SDL_GetWindowDisplayIndex(platform.window) : 0;
    return std::max(display, 0);
}

// SDL's desktop full-screen flag alone is only a request to the window manager; with none (as
// under Xvfb) the window would keep its size. Placing the window over the display's bounds
// covers it in both cases, and the flag then lets a window manager keep it on top. A window
// manager that lists full screen among its hints drops the borders of a full-screen window
// itself. Asked to drop them of a mapped window, it takes the window out of its frame, and mutter
// then watches the window's pixels anew: a frame presented meanwhile was seen to stay off the
// screen (until something else there changed) in one start out of five under load. Elsewhere
// the flag is left out: nobody would read it (no window manager), or one that does not know it
// would leave its frame and title bar (twm), and SDL would wait 100 ms. The window is made
// borderless instead, for the window managers that read Motif's hints, and moved with its own
// corner on the display's, for those that keep a frame all the same: the title bar goes above
// the display, not the window below its top.
void toggle_cover() {
    SDL_Window* window = platform.window;
    const int display = window_display();
    if (!platform.fullscreen) {
        SDL_Rect bounds{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) {
            return;
        }
        platform.wm_fullscreen = sdl2_x11::full_screen_by_window_manager(window);
        if (platform.wm_fullscreen) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            sdl2_x11::move_window_itself(window, bounds.x, bounds.y);
        }
    } else {
        if (platform.wm_fullscreen) {
            SDL_SetWindowFullscreen(window, 0);
            platform.wm_fullscreen = false;
        } else {
            sdl2_x11::frame_gravity(window);
        }
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, platform.screen_width, platform.screen_height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    platform.fullscreen = !platform.fullscreen;
    // The server's notice of the new size is queued by now. Handled later, after a frame, it
    // would make SDL drop the framebuffer that frame had just allocated (33 MB at 3840 by 2160)
    // and allocate it again.
    SDL_PumpEvents();
    platform.shown.clear();
}

//------------------------------------------------------------------------------------------------
// Frames: playing, presenting, pacing
//------------------------------------------------------------------------------------------------

void play(const Command& command) {
    SDL_Renderer* renderer = platform.renderer;
    const Color c = command.colour;
    if (command.texture != nullptr) {
        SDL_SetTextureColorMod(command.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(command.texture, c.a);
        SDL_RenderCopy(renderer, command.texture, nullptr, &command.rect);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    if (command.clear != 0) {
        SDL_RenderClear(renderer); // replaces every pixel, whatever the blend mode
    } else {
        SDL_RenderFillRect(renderer, &command.rect);
    }
}

// Draws the recorded frame unless the framebuffer already holds it; true when it drew.
bool play_frame() {
    std::vector<Command>& frame = platform.recording;
    const bool repeat = frame.size() == platform.shown.size() &&
                        (frame.empty() || std::memcmp(frame.data(), platform.shown.data(),
                                                      frame.size() * sizeof(Command)) == 0);
    if (!repeat) {
        for (const Command& command : frame) {
            play(command);
        }
        platform.shown.swap(frame);
    }
    frame.clear();
    return !repeat;
}

std::int64_t now_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void sleep_until(std::int64_t deadline_ns) {
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(deadline_ns / 1'000'000'000);
    deadline.tv_nsec = static_cast<long>(deadline_ns % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

//------------------------------------------------------------------------------------------------
// Input: the events of one poll
//------------------------------------------------------------------------------------------------

// SDL keeps the pointer's position itself (GetMousePosition asks it); a window manager's close
// reaches SDL_QUIT, since the window is SDL's last.
void poll_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        const std::uint8_t window_event = event.type == SDL_WINDOWEVENT ? event.window.event : 0;
        if (event.type == SDL_QUIT ||
            (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
            platform.close_requested = true;
        } else if (window_event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            platform.shown.clear(); // SDL gives the renderer a new framebuffer
            platform.present_again = platform.x11 ? 0 : 2;
        } else if (window_event == SDL_WINDOWEVENT_EXPOSED) {
            platform.expose = true; // uncovered, restored or mapped again
        } else if (event.type == SDL_MOUSEBUTTONDOWN) {
            window_logic::mouse_down(platform.buttons, event.button.button);
        }
    }
    window_logic::mouse_end_poll(platform.buttons);
    event_waiting::polled(platform.waiting,
                          window_logic::mouse_pressed(platform.buttons, MOUSE_BUTTON_LEFT));
    // Nor while a frame is still to be presented again (off X11).
    platform.waiting.next_frame = platform.waiting.next_frame && platform.present_again == 0;
}

SDL_DisplayMode monitor_mode(int monitor) {
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(monitor, &mode) != 0) {
        return SDL_DisplayMode{};
    }
    return mode;
}

} // namespace

//------------------------------------------------------------------------------------------------
// Window and monitor
//------------------------------------------------------------------------------------------------

// InitWindow reports its own failures, so there is nothing to check beforehand; the layer
// writes no log of its own (its failures are the game's one-line errors).
void prepare_window() {}

// InitWindow reports its own failures; this catches only a caller that goes on regardless. The
// loop never waits for a minimised window here, and waits for events from now on.
void window_opened() {
    if (platform.window == nullptr) {
        fail("the window is not open");
    }
    window_in_fight(false);
}

// Full screen covers the display in its current mode. The window is sized to it first, as
// raylib's is: mutter otherwise leaves the window at its first size, cover or not.
bool prepare_full_screen() {
    const SDL_DisplayMode mode = monitor_mode(window_display());
    if (platform.window != nullptr && mode.w > 0 && mode.h > 0) {
        SDL_SetWindowSize(platform.window, mode.w, mode.h);
        platform.screen_width = mode.w;
        platform.screen_height = mode.h;
    }
    return true;
}

void window_in_fight(bool on) { event_waiting::set_in_fight(platform.waiting, on); }

// An exposed window gets its last frame again from PollInputEvents, unless SDL gave the renderer
// a new framebuffer since (the window's size changed): the game then draws the picture anew.
bool window_exposed() { return platform.expose && platform.shown.empty(); }

bool window_minimize_offered() {
    return platform.window != nullptr && sdl2_x11::minimize_offered(platform.window);
}

// Out of full screen by the layer's own cover, as the window's SDL state must say; the window
// manager's side follows.
void window_make_way() {
    if (platform.window == nullptr || !sdl2_x11::window_manager_running(platform.window)) {
        return; // no window manager: nothing would move the window, nor give the keyboard away
    }
    if (platform.fullscreen) {
        toggle_cover();
    }
    if (platform.x11) {
        sdl2_x11::make_way(platform.window);
        return;
    }
    // Wayland: the compositor speaks for the windows; sway's criteria name them by process.
    const std::string socket = handover::ipc_socket("");
    if (!socket.empty()) {
        handover::ipc_make_way(socket, "[pid=" + std::to_string(getpid()) + "]", "",
                               handover::ancestor_pids());
    }
}

int window_events_fd() {
    if (platform.window == nullptr) {
        return -1;
    }
    return platform.x11 ? sdl2_x11::connection_fd(platform.window)
                        : sdl2_wayland::connection_fd(platform.window);
}

// Xlib reads its connection inside SDL's poll; libwayland wants its reader to announce itself.
bool window_events_before_sleep() {
    return platform.x11 || sdl2_wayland::prepare_read(platform.window);
}

void window_events_after_sleep(bool readable) {
    if (!platform.x11) {
        sdl2_wayland::end_read(readable);
    }
}

void InitWindow(int width, int height, const char* title) {
    if (platform.window != nullptr) {
        return;
    }
    // Behave like raylib where SDL differs: Ctrl+C must still stop the program while it reads
    // the console (SDL would turn it into a quit event nobody polls), the screensaver may run,
    // and a desktop keeps compositing while the window is open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // GLFW passes on the click that gives the window the focus; SDL drops it unless told.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Through XRandR, SDL lists the monitors of every X screen, screen 0's first, and opens
    // windows on screen 0's. Without it, SDL has one display: the screen DISPLAY names.
    if (named_x_screen() != 0) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
    }
    // raylib's window takes its class from the title; the desktop entries' StartupWMClass
    // names it, so that task bars group the window with its menu entry. SDL 2 reads these from
    // the environment in SDL_Init; a value the user set stays.
    title = title != nullptr ? title : "";
    setenv("SDL_VIDEO_X11_WMCLASS", title, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", title, 0);
    const std::string drivers = video_drivers();
    if (drivers.empty()) {
        fail(window_error::no_display_cause(nullptr));
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // Before SDL's x11 driver starts: the handler SDL sets then passes errors on to this one.
    x_errors::pass_foreign_window_errors();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string error = SDL_GetError();
        if (drivers == "x11") { // the X display named by DISPLAY, and nothing else, was tried
            fail(window_error::no_display_cause(std::getenv("DISPLAY")));
        }
        fail("SDL_Init failed: " + error + " (" +
             window_error::display_cause(std::getenv("DISPLAY")) + ")");
    }
    platform.x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (platform.x11) {
        sdl2_x11::watch_display_connection();
        // Only X11 gives the software renderer a framebuffer of the window's own; elsewhere
        // (Wayland) SDL's default, a texture that OpenGL presents, is the one way to the screen.
        // Without this hint SDL presents through OpenGL on X11 too, at many times the cost.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const std::string font_problem = open_font();
    if (!font_problem.empty()) {
        fail(font_problem);
    }
    const SDL_DisplayMode monitor = monitor_mode(0); // like raylib: a zero size is the monitor's
    const int w = width > 0 ? width : monitor.w;
    const int h = height > 0 ? height : monitor.h;
    platform.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_SHOWN);
    if (platform.window == nullptr) {
        fail(std::string("window creation failed: ") + SDL_GetError());
    }
    platform.renderer = SDL_CreateRenderer(platform.window, -1, SDL_RENDERER_SOFTWARE);
    if (platform.renderer == nullptr) {
        fail(std::string("renderer creation failed: ") + SDL_GetError());
    }
    SDL_StopTextInput();
    platform.opened_ns = now_ns();
    platform.screen_width = w;
    platform.screen_height = h;
}

void CloseWindow(void) {
    if (platform.window != nullptr) {
        tear_down();
    }
}

bool WindowShouldClose(void) { return platform.window == nullptr || platform.close_requested; }

bool IsWindowFullscreen(void) { return platform.fullscreen; }

// Covers the display in its own video mode.
void ToggleFullscreen(void) {
    if (platform.window != nullptr) {
        toggle_cover();
    }
}

int GetScreenWidth(void) { return platform.screen_width; }

int GetScreenHeight(void) { return platform.screen_height; }

int GetCurrentMonitor(void) { return window_display(); }

int GetMonitorWidth(int monitor) { return monitor_mode(monitor).w; }

int GetMonitorHeight(int monitor) { return monitor_mode(monitor).h; }

double GetTime(void) {
    return platform.window != nullptr ? static_cast<double>(now_ns() - platform.opened_ns) / 1e9
                                      : 0.0;
}

void SetTargetFPS(int fps) {
    platform.period_ns = window_logic::frame_period_ns(fps);
    platform.deadline_ns = now_ns();
}

void SetWindowIcon(Image image) {
    if (platform.window == nullptr || image.data == nullptr || image.width <= 0 ||
        image.height <= 0 || image.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) {
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        image.data, image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(platform.window, icon); // copies the pixels
        SDL_FreeSurface(icon);
    }
}

// A request to the window manager, sent at once: the fight that follows polls the window only
// between reads. With no window manager nobody answers it and the window stays as it is, as
// with raylib.
void MinimizeWindow(void) {
    if (platform.window != nullptr) {
        SDL_MinimizeWindow(platform.window);
    }
}

bool IsWindowMinimized(void) {
    return platform.window != nullptr &&
           (SDL_GetWindowFlags(platform.window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool IsWindowFocused(void) {
    return platform.window != nullptr &&
           (SDL_GetWindowFlags(platform.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

//------------------------------------------------------------------------------------------------
// Frames
//------------------------------------------------------------------------------------------------

void BeginDrawing(void) {}

// A frame the window already shows is not sent to the X server again, unless the server lost
// the window's picture. The frame still takes its whole period; then, where the waiting rule
// says (event_waiting.hpp), EndDrawing sleeps until the window has an event (SDL waits on its
// connection to the display), and input is polled.
void EndDrawing(void) {
    if (platform.renderer == nullptr) {
        return;
    }
    if (play_frame() || platform.expose || platform.present_again > 0) {
        SDL_RenderPresent(platform.renderer);
        platform.expose = false;
    }
    platform.present_again -= platform.present_again > 0 ? 1 : 0;
    if (platform.period_ns > 0) {
        platform.deadline_ns =
            window_logic::next_frame_deadline(platform.deadline_ns, now_ns(), platform.period_ns);
        sleep_until(platform.deadline_ns);
    }
    if (platform.waiting.next_frame) {
        SDL_WaitEvent(nullptr); // leaves the event to poll_events
    }
    poll_events();
}

// Outside a frame (while the fight waits for the player): the window manager's pings are
// answered inside SDL's poll, and a window that lost its picture gets the one its framebuffer
// still holds, as EndDrawing would give it.
void PollInputEvents(void) {
    if (platform.renderer == nullptr) {
        return;
    }
    poll_events();
    if (platform.expose && !platform.shown.empty()) {
        SDL_RenderPresent(platform.renderer);
        platform.expose = false;
    }
}

//------------------------------------------------------------------------------------------------
// Input
//------------------------------------------------------------------------------------------------

bool IsMouseButtonPressed(int button) {
    return window_logic::mouse_pressed(platform.buttons, button);
}

Vector2 GetMousePosition(void) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool CheckCollisionPointRec(Vector2 point, Rectangle rec) {
    return window_logic::point_in_rect(point, rec);
}

//------------------------------------------------------------------------------------------------
// Drawing and text
//------------------------------------------------------------------------------------------------

void ClearBackground(Color color) {
    if (platform.renderer != nullptr) {
        platform.recording.push_back({{0, 0, 0, 0}, nullptr, color, 1});
    }
}

void DrawRectangleRec(Rectangle rec, Color color) {
    const window_logic::PixelBox box = window_logic::rect_pixels(rec);
    if (platform.renderer != nullptr && box.x1 > box.x0 && box.y1 > box.y0) {
        platform.recording.push_back(
            {{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}, nullptr, color, 0});
    }
}

// raylib's default font is 10 pixels high; the handle only tells a loaded font from none.
Font GetFontDefault(void) { return platform.font != nullptr ? Font{10, 1} : Font{0, 0}; }

int MeasureText(const char* text, int fontSize) {
    if (text == nullptr || platform.font == nullptr) {
        return 0;
    }
    const int size = pixel_size_of(static_cast<float>(std::max(fontSize, 10))); // as raylib counts
    return window_logic::measure_text_width(code_points(text), fontSize, static_cast<float>(size),
                                            advances_at(size));
}

// There is one font, so every Font value, even an empty one, draws with it (raylib too falls
// back to its default font for an empty Font).
void DrawTextEx(Font /*font*/, const char* text, Vector2 position, float fontSize, float spacing,
                Color tint) {
    if (text == nullptr || platform.renderer == nullptr || !(fontSize > 0.0f)) {
        return;
    }
    const int size = pixel_size_of(fontSize);
    window_logic::layout_text(code_points(text), position.x, fontSize, spacing,
                              static_cast<float>(size), advances_at(size), platform.layout);
    for (const window_logic::PlacedGlyph& placed : platform.layout) {
        Glyph glyph = glyph_for(size, placed.code_point);
        if (glyph.texture != nullptr) {
            glyph.rect.x += static_cast<int>(std::lround(placed.x));
            glyph.rect.y = static_cast<int>(std::lround(position.y));
            platform.recording.push_back({glyph.rect, glyph.texture, tint, 0});
        }
    }
}
