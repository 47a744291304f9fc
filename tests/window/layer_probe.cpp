// A tiny program of the SDL2 layer for the X server tests: it goes full screen, draws the same
// known rectangles and text every frame and prints a line for every left press it sees.
// layer_probe [--windowed] [--changing]: with --changing, each left press moves on to the next
// scene (see draw_scene), to show that what a frame no longer draws is cleared.
#include "raylib.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr Color CLEAR{16, 32, 48, 255};
constexpr Color OTHER_CLEAR{48, 32, 16, 255};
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

// Scene 0 is the shapes and the text; scene 1 moves the blue rectangle down by 200 pixels and
// leaves the text out; scene 2 (and after) is scene 1 on another clear colour.
void draw_scene(int scene) {
    ClearBackground(scene >= 2 ? OTHER_CLEAR : CLEAR);
    for (const Shape& shape : SHAPES) {
        Rectangle rec = shape.rec;
        if (scene >= 1 && &shape == &SHAPES[0]) {
            rec.y += 200.0f;
        }
        DrawRectangleRec(rec, shape.color);
    }
    if (scene == 0) {
        DrawTextEx(GetFontDefault(), TEXT, TEXT_AT, TEXT_SIZE, TEXT_SIZE / 10.0f, TEXT_COLOUR);
    }
}

} // namespace

int main(int argc, char** argv) {
    bool windowed = false;
    bool changing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0) {
            windowed = true;
        } else if (std::strcmp(argv[i], "--changing") == 0) {
            changing = true;
        }
    }
    InitWindow(300, 233, "Layer probe");
    SetTargetFPS(60);
    if (!windowed) {
        ToggleFullscreen();
    }
    const int text_width = MeasureText(TEXT, TEXT_SIZE);
    bool reported = false;
    int scene = 0;
    while (!WindowShouldClose()) {
        if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
            const Vector2 at = GetMousePosition();
            if (changing) {
                ++scene;
            }
            std::printf("click %d %d\n", static_cast<int>(at.x), static_cast<int>(at.y));
            std::fflush(stdout);
        }
        BeginDrawing();
        draw_scene(scene);
        EndDrawing();
        if (!reported) {
            const int monitor = GetCurrentMonitor();
            std::printf("ready monitor %d %d %d screen %d %d fullscreen %d measure %d\n", monitor,
                        GetMonitorWidth(monitor), GetMonitorHeight(monitor), GetScreenWidth(),
                        GetScreenHeight(), IsWindowFullscreen() ? 1 : 0, text_width);
            std::fflush(stdout);
            reported = true;
        }
    }
    CloseWindow();
    return 0;
}
