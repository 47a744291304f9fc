// A tiny program of the SDL2 layer for the X server tests: it goes full screen, draws the same
// known rectangles and text every frame and prints a line for every left press it sees.
// layer_probe [--windowed] [--frames N]: --frames stops after N frames and prints their pacing.
#include "raylib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr Color CLEAR{16, 32, 48, 255};
constexpr Color TEXT_COLOUR{255, 255, 255, 255};
constexpr const char* TEXT = "Combat Vorrhal";
constexpr Vector2 TEXT_AT{200.0f, 900.0f};
constexpr int TEXT_SIZE = 40;

struct Shape {
    Rectangle rec;
    Color color;
};

// sdl2_layer_test.sh checks these pixels; change both together.
constexpr Shape SHAPES[] = {
    {{810.0f, 400.0f, 300.0f, 100.0f}, {0, 121, 241, 255}},    // whole pixels
    {{472.5f, 700.5f, 135.0f, 60.0f}, {230, 41, 55, 255}},     // half-pixel edges
    {{100.25f, 100.75f, 50.5f, 20.25f}, {130, 130, 130, 255}}, // quarter-pixel edges
};

double now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Frame intervals after the first few frames, which include the window's start.
void print_pacing(const std::vector<double>& ends) {
    constexpr std::size_t SETTLE = 10;
    std::vector<double> intervals;
    for (std::size_t i = SETTLE + 1; i < ends.size(); ++i) {
        intervals.push_back(ends[i] - ends[i - 1]);
    }
    if (intervals.empty()) {
        return;
    }
    double sum = 0.0;
    for (const double interval : intervals) {
        sum += interval;
    }
    const auto [low, high] = std::minmax_element(intervals.begin(), intervals.end());
    std::printf("frames %zu interval ms: mean %.3f min %.3f max %.3f\n", intervals.size(),
                sum / static_cast<double>(intervals.size()), *low, *high);
}

} // namespace

int main(int argc, char** argv) {
    bool windowed = false;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0) {
            windowed = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        }
    }
    std::vector<double> ends;
    InitWindow(300, 233, "Layer probe");
    SetTargetFPS(60);
    if (!windowed) {
        ToggleFullscreen();
    }
    const int text_width = MeasureText(TEXT, TEXT_SIZE);
    bool reported = false;
    while (!WindowShouldClose() && frames != 0) {
        if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
            const Vector2 at = GetMousePosition();
            std::printf("click %d %d\n", static_cast<int>(at.x), static_cast<int>(at.y));
            std::fflush(stdout);
        }
        BeginDrawing();
        ClearBackground(CLEAR);
        for (const Shape& shape : SHAPES) {
            DrawRectangleRec(shape.rec, shape.color);
        }
        DrawTextEx(GetFontDefault(), TEXT, TEXT_AT, TEXT_SIZE, TEXT_SIZE / 10, TEXT_COLOUR);
        EndDrawing();
        if (frames > 0) {
            ends.push_back(now_ms());
            --frames;
        }
        if (!reported) {
            const int monitor = GetCurrentMonitor();
            std::printf("ready monitor %d %d %d screen %d %d fullscreen %d measure %d\n", monitor,
                        GetMonitorWidth(monitor), GetMonitorHeight(monitor), GetScreenWidth(),
                        GetScreenHeight(), IsWindowFullscreen() ? 1 : 0, text_width);
            std::fflush(stdout);
            reported = true;
        }
    }
    print_pacing(ends);
    CloseWindow();
    return 0;
}
