// Pure rules of the window API that need no display: hit tests, pixel coverage, text measuring
// and layout, frame deadlines and mouse-button latching. Shared by the SDL2 layer and the double.
#ifndef ARENA_WINDOW_LOGIC_HPP
#define ARENA_WINDOW_LOGIC_HPP

#include "raylib.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace window_logic {

// Left and top edges inside, right and bottom edges outside.
bool point_in_rect(Vector2 point, Rectangle rec);

// Pixels a filled rectangle covers: x0 <= x < x1, y0 <= y < y1. A pixel is covered when its
// centre lies inside the rectangle, left and top edges included, so an edge at 472.5 starts at
// pixel 472 while a right edge at 607.5 ends at pixel 606 (what a GPU's fill rule gives).
struct PixelBox {
    int x0;
    int y0;
    int x1;
    int y1;
};
PixelBox rect_pixels(Rectangle rec);

// A font's horizontal advance of one code point, in pixels at the font's base size.
using AdvanceAtBase = std::function<float(char32_t)>;

// MeasureText: sizes below 10 count as 10, spacing is size / 10, the width is the advances scaled
// to the size plus spacing between code points, truncated.
int measure_text_width(std::u32string_view text, int font_size, float base_size,
                       const AdvanceAtBase& advance);

// Where DrawTextEx puts each glyph: the pen starts at x and moves by the scaled advance plus the
// unscaled spacing. Spaces move the pen but get no entry.
struct PlacedGlyph {
    char32_t code_point;
    float x;
};
void layout_text(std::u32string_view text, float x, float font_size, float spacing, float base_size,
                 const AdvanceAtBase& advance, std::vector<PlacedGlyph>& out);

// Frame pacing on a monotonic clock in nanoseconds. A period of 0 means no pacing.
std::int64_t frame_period_ns(int fps);

// The deadline the frame after `previous` must wait for. Deadlines follow each other by exactly
// one period so wake-up latency never accumulates; a frame that overran starts a new schedule
// from now rather than rushing short frames to catch up.
std::int64_t next_frame_deadline(std::int64_t previous, std::int64_t now, std::int64_t period);

// The three buttons raylib numbers 0 (left), 1 (right), 2 (middle), fed with SDL's button
// numbers (1 left, 2 middle, 3 right; others are ignored). A button that went down during a poll
// is pressed for the one frame after it, even when it came up again in the same poll; holding
// it does not repeat the press.
struct MouseButtons {
    unsigned went_down = 0; // one bit per raylib button, during a poll
    unsigned pressed = 0;   // the same, for the frame after the last poll
};
void mouse_down(MouseButtons& mouse, int sdl_button);
void mouse_end_poll(MouseButtons& mouse); // after the events of one poll
bool mouse_pressed(const MouseButtons& mouse, int raylib_button);

} // namespace window_logic

#endif
