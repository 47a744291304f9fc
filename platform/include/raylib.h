// The window API the game uses, declared with raylib 5.5's names and signatures so that the
// same game code builds against the real raylib or against this project's own backends (the
// SDL2 layer for players, the recording double for tests). Only the calls the game makes are
// here.
#ifndef ARENA_RAYLIB_SUBSET_H
#define ARENA_RAYLIB_SUBSET_H

#ifndef __cplusplus
#include <stdbool.h>
#endif

// RGBA colour, one byte per channel.
typedef struct Color {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
} Color;

// A point or a size, in pixels.
typedef struct Vector2 {
    float x;
    float y;
} Vector2;

// Top-left corner and size, in pixels.
typedef struct Rectangle {
    float x;
    float y;
    float width;
    float height;
} Rectangle;

// A font descriptor. The game only copies it and hands it back to DrawTextEx, so the backends
// keep just a base size and a handle of their own here.
typedef struct Font {
    int baseSize;
    int handle;
} Font;

// Pixels in memory, laid out as raylib lays them out. The game only hands one to SetWindowIcon.
typedef struct Image {
    void* data;  // width * height pixels, row by row, in `format`
    int width;   // pixels
    int height;  // pixels
    int mipmaps; // 1: the picture itself only
    int format;  // a PixelFormat
} Image;

// The one pixel format the game uses, numbered as raylib numbers it: 8-bit red, green, blue,
// alpha.
typedef enum PixelFormat {
    PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 = 7,
} PixelFormat;

// Mouse buttons, numbered as raylib numbers them.
typedef enum MouseButton {
    MOUSE_BUTTON_LEFT = 0,
    MOUSE_BUTTON_RIGHT = 1,
    MOUSE_BUTTON_MIDDLE = 2,
} MouseButton;

// A colour value usable in expressions, in C++ and in C.
#ifdef __cplusplus
#define ARENA_COLOR(r, g, b, a) (Color{r, g, b, a})
#else
#define ARENA_COLOR(r, g, b, a) ((Color){r, g, b, a})
#endif

#define BLUE ARENA_COLOR(0, 121, 241, 255)
#define GRAY ARENA_COLOR(130, 130, 130, 255)
#define RED ARENA_COLOR(230, 41, 55, 255)
#define WHITE ARENA_COLOR(255, 255, 255, 255)
#define BLACK ARENA_COLOR(0, 0, 0, 255)
#define YELLOW ARENA_COLOR(253, 249, 0, 255)

#ifdef __cplusplus
extern "C" {
#endif

// Window and monitor.
void InitWindow(int width, int height, const char* title); // open the window, load the font
void CloseWindow(void);                                    // unload the font, close the window
bool WindowShouldClose(void);      // Escape pressed or close requested (or no window)
bool IsWindowFullscreen(void);     // whether ToggleFullscreen left the window full screen
void ToggleFullscreen(void);       // cover the monitor, or go back to the window
int GetScreenWidth(void);          // the window's width: InitWindow's, or its size since
int GetScreenHeight(void);         // the window's height; the layer sizes it before full screen
int GetCurrentMonitor(void);       // index of the window's monitor
int GetMonitorWidth(int monitor);  // current mode of that monitor; 0 for a bad index
int GetMonitorHeight(int monitor); // current mode of that monitor; 0 for a bad index
void SetTargetFPS(int fps);        // frames per second that EndDrawing paces to
double GetTime(void);              // seconds since InitWindow

// What the desktop shows of the window.
void SetWindowIcon(Image image); // the window's icon, 8-bit RGBA; the pixels are copied
void MinimizeWindow(void);       // ask the window manager to minimise the window
bool IsWindowMinimized(void);    // whether the window is minimised (iconified)
bool IsWindowFocused(void);      // whether the window has the keyboard focus

// Frames.
void BeginDrawing(void);           // start a frame
void EndDrawing(void);             // present the frame, wait out its time, poll input
void ClearBackground(Color color); // fill the whole frame
void PollInputEvents(void);        // handle the window's events now, outside a frame

// Mouse.
bool IsMouseButtonPressed(int button); // the button went down since the previous frame
Vector2 GetMousePosition(void);        // the pointer in window pixels
bool CheckCollisionPointRec(Vector2 point, Rectangle rec); // left and top edges inside

// Drawing and text.
void DrawRectangleRec(Rectangle rec, Color color);
Font GetFontDefault(void);                       // the default font; empty before InitWindow
int MeasureText(const char* text, int fontSize); // width in pixels, spacing fontSize / 10
void DrawTextEx(Font font, const char* text, Vector2 position, float fontSize, float spacing,
                Color tint);

#ifdef __cplusplus
}
#endif

#endif
