// The SDL2 layer's window: opening and full screen, frame pacing, input and rectangles. Drawing
// goes through SDL's software renderer straight to the window's framebuffer (sdl2_draw.cpp).
#include "raylib.h"
#include "sdl2_layer.hpp"
#include "window_check.hpp"
#include "window_error.hpp"
#include "window_logic.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <time.h>

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int screen_width = 0; // as given to InitWindow; full screen does not change it
    int screen_height = 0;
    bool fullscreen = false;
    bool wm_fullscreen = false; // full screen was also asked of a window manager
    bool close_requested = false;
    Vector2 mouse{0.0f, 0.0f};
    window_logic::MouseButtons buttons;
    std::int64_t period_ns = 0;
    std::int64_t deadline_ns = 0;
};

Window state;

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

void tear_down() {
    sdl2_layer::drop_frames();
    sdl2_layer::close_font();
    if (state.renderer != nullptr) {
        SDL_DestroyRenderer(state.renderer);
    }
    if (state.window != nullptr) {
        SDL_DestroyWindow(state.window);
    }
    SDL_Quit();
    sdl2_layer::stop_watching_display_connection();
    const std::int64_t period = state.period_ns;
    state = Window{};
    state.period_ns = period;
}

[[noreturn]] void fail(const std::string& cause) {
    tear_down();
    window_error::fail(cause);
}

void poll_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            state.close_requested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                state.close_requested = true;
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                sdl2_layer::forget_framebuffer(); // SDL gives the renderer a new one
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                state.close_requested = true;
            }
            break;
        case SDL_MOUSEMOTION:
            state.mouse = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
            state.mouse = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            window_logic::mouse_down(state.buttons, event.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            state.mouse = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            window_logic::mouse_up(state.buttons, event.button.button);
            break;
        default:
            break;
        }
    }
    window_logic::mouse_end_poll(state.buttons);
}

// The video drivers to try: those of the displays the environment names, unless the user chose
// with SDL_VIDEODRIVER. Left to itself SDL would fall back to drivers that open no window on
// screen (offscreen), or that print their own complaints first (Wayland without a compositor).
std::string video_drivers() {
    const char* chosen = getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    std::string drivers;
    const char* x_display = getenv("DISPLAY");
    if (x_display != nullptr && *x_display != '\0') {
        drivers = "x11";
    }
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0') {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    return drivers;
}

int window_display() {
    if (state.window == nullptr) {
        return 0;
    }
    const int display = SDL_GetWindowDisplayIndex(state.window);
    return display < 0 ? 0 : display;
}

} // namespace

namespace sdl2_layer {

SDL_Renderer* current_renderer() { return state.renderer; }

} // namespace sdl2_layer

// InitWindow reports its own failures, so there is nothing to check beforehand.
void require_window_possible() {}

void InitWindow(int width, int height, const char* title) {
    if (state.window != nullptr) {
        return;
    }
    // Without this SDL presents the software frame through OpenGL, at many times the cost.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Behave like raylib where SDL differs: Ctrl+C must still stop the program while it reads
    // the console (SDL would turn it into a quit event nobody polls), the screensaver may run,
    // and a desktop keeps compositing while the window is open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const std::string drivers = video_drivers();
    if (drivers.empty()) {
        fail("no display (" + window_error::display_cause(nullptr) + ")");
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string error = SDL_GetError();
        fail("SDL_Init failed: " + error + " (" + window_error::display_cause(getenv("DISPLAY")) +
             ")");
    }
    sdl2_layer::watch_display_connection();
    const std::string font_problem = sdl2_layer::open_font();
    if (!font_problem.empty()) {
        fail(font_problem);
    }
    SDL_Rect bounds{0, 0, 0, 0};
    if (width <= 0 || height <= 0) {
        SDL_GetDisplayBounds(0, &bounds); // like raylib: a zero size means the monitor's
    }
    const int w = width > 0 ? width : bounds.w;
    const int h = height > 0 ? height : bounds.h;
    state.window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
    if (state.window == nullptr) {
        fail(std::string("window creation failed: ") + SDL_GetError());
    }
    state.renderer = SDL_CreateRenderer(state.window, -1, SDL_RENDERER_SOFTWARE);
    if (state.renderer == nullptr) {
        fail(std::string("renderer creation failed: ") + SDL_GetError());
    }
    SDL_StopTextInput();
    state.screen_width = w;
    state.screen_height = h;
}

void CloseWindow(void) {
    if (state.window != nullptr) {
        tear_down();
    }
}

bool WindowShouldClose(void) { return state.window == nullptr || state.close_requested; }

bool IsWindowFullscreen(void) { return state.fullscreen; }

// SDL's desktop full-screen flag alone is only a request to the window manager; with none (as
// under Xvfb) the window would keep its size. Placing a borderless window over the display's
// bounds covers it in both cases, and the flag then lets a window manager keep it on top. With
// no window manager the flag is left out: nobody would read it, and SDL would wait 100 ms.
void ToggleFullscreen(void) {
    if (state.window == nullptr) {
        return;
    }
    const int display = window_display();
    if (!state.fullscreen) {
        SDL_Rect bounds{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) {
            return;
        }
        SDL_SetWindowBordered(state.window, SDL_FALSE);
        SDL_SetWindowPosition(state.window, bounds.x, bounds.y);
        SDL_SetWindowSize(state.window, bounds.w, bounds.h);
        state.wm_fullscreen = sdl2_layer::window_manager_running(state.window);
        if (state.wm_fullscreen) {
            SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        state.fullscreen = true;
    } else {
        if (state.wm_fullscreen) {
            SDL_SetWindowFullscreen(state.window, 0);
            state.wm_fullscreen = false;
        }
        SDL_SetWindowBordered(state.window, SDL_TRUE);
        SDL_SetWindowSize(state.window, state.screen_width, state.screen_height);
        SDL_SetWindowPosition(state.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        state.fullscreen = false;
    }
    // The server's notice of the new size is queued by now. Handled later, after a frame, it
    // would make SDL drop the framebuffer that frame had just allocated (33 MB at 3840 by 2160)
    // and allocate it again.
    SDL_PumpEvents();
    sdl2_layer::forget_framebuffer();
}

int GetScreenWidth(void) { return state.screen_width; }

int GetScreenHeight(void) { return state.screen_height; }

int GetCurrentMonitor(void) { return window_display(); }

int GetMonitorWidth(int monitor) {
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(monitor, &mode) != 0) {
        return 0;
    }
    return mode.w;
}

int GetMonitorHeight(int monitor) {
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(monitor, &mode) != 0) {
        return 0;
    }
    return mode.h;
}

void SetTargetFPS(int fps) {
    state.period_ns = window_logic::frame_period_ns(fps);
    state.deadline_ns = now_ns();
}

void BeginDrawing(void) {}

void EndDrawing(void) {
    if (state.renderer == nullptr) {
        return;
    }
    sdl2_layer::play_frame(state.renderer);
    SDL_RenderPresent(state.renderer);
    if (sdl2_layer::trim_glyph_cache()) {
        sdl2_layer::forget_played_frame();
    }
    if (state.period_ns > 0) {
        state.deadline_ns =
            window_logic::next_frame_deadline(state.deadline_ns, now_ns(), state.period_ns);
        sleep_until(state.deadline_ns);
    }
    poll_events();
}

void ClearBackground(Color color) {
    if (state.renderer != nullptr) {
        sdl2_layer::record_clear(color);
    }
}

bool IsMouseButtonPressed(int button) { return window_logic::mouse_pressed(state.buttons, button); }

Vector2 GetMousePosition(void) { return state.mouse; }

bool CheckCollisionPointRec(Vector2 point, Rectangle rec) {
    return window_logic::point_in_rect(point, rec);
}

void DrawRectangleRec(Rectangle rec, Color color) {
    const window_logic::PixelBox box = window_logic::rect_pixels(rec);
    if (state.renderer == nullptr || box.x1 <= box.x0 || box.y1 <= box.y0) {
        return;
    }
    sdl2_layer::record_fill({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}, color);
}
