// Pure rules of the window API that need no display: hit tests, pixel coverage, text measuring
// and layout, frame deadlines, what a clear must repaint, and mouse-button latching. Shared by
// the SDL2 layer and the double.
#ifndef ARENA_WINDOW_LOGIC_HPP
#define ARENA_WINDOW_LOGIC_HPP

#include "raylib.h"

#include <cstddef>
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

// Decodes the code point starting at text[at] and moves at past it. A malformed or truncated
// sequence yields U+FFFD and skips one byte.
char32_t next_code_point(std::string_view text, std::size_t& at);

// A font's horizontal advance of one code point, in pixels at the font's base size.
using AdvanceAtBase = std::function<float(char32_t)>;

// MeasureText: sizes below 10 count as 10, spacing is size / 10, the width is the advances scaled
// to the size plus spacing between code points, truncated.
int measure_text_width(std::string_view text, int font_size, float base_size,
                       const AdvanceAtBase& advance);

// Where DrawTextEx puts each glyph: the pen starts at x and moves by the scaled advance plus the
// unscaled spacing. Spaces move the pen but get no entry.
struct PlacedGlyph {
    char32_t code_point;
    float x;
};
void layout_text(std::string_view text, float x, float font_size, float spacing, float base_size,
                 const AdvanceAtBase& advance, std::vector<PlacedGlyph>& out);

// Frame pacing on a monotonic clock in nanoseconds. A period of 0 means no pacing.
std::int64_t frame_period_ns(int fps);

// The deadline the frame after `previous` must wait for. Deadlines follow each other by exactly
// one period so wake-up latency never accumulates; a frame that overran starts a new schedule
// from now rather than rushing short frames to catch up.
std::int64_t next_frame_deadline(std::int64_t previous, std::int64_t now, std::int64_t period);

// What a clear must repaint. A window's framebuffer keeps its pixels from one frame to the next,
// so after a clear in colour C only the pixels drawn since can differ from C, and clearing in C
// again needs to fill only those: the result is the same as filling everything, for a fraction
// of the memory traffic. Unknown content (a new or resized framebuffer), another colour or size,
// or more drawing than is worth remembering mean filling everything.
struct ClearTracker {
    bool known = false; // every pixel outside `drawn` has `colour`
    bool overflow = false;
    Color colour{0, 0, 0, 0};
    int width = 0;
    int height = 0;
    std::vector<PixelBox> drawn;
};
void clear_forget(ClearTracker& tracker); // the framebuffer's pixels are no longer known
void clear_note_drawn(ClearTracker& tracker, PixelBox box);
// A clear of a width by height framebuffer in colour: false when all of it must be filled, or
// true with the boxes to fill (within the framebuffer, possibly none) in `boxes`.
bool clear_boxes(ClearTracker& tracker, Color colour, int width, int height,
                 std::vector<PixelBox>& boxes);

// One mouse button between two frames. Every button-down event counts, even when its release
// arrived in the same poll; a press is shown for one frame, and presses beyond one per poll wait
// for the following frames.
struct ButtonLatch {
    int queued = 0;
    bool down = false;
    bool pressed = false;
};
void latch_down(ButtonLatch& button);
void latch_up(ButtonLatch& button);
void latch_end_poll(ButtonLatch& button); // after the events of one poll

// The three buttons raylib numbers 0 (left), 1 (right), 2 (middle), fed with SDL's button
// numbers (1 left, 2 middle, 3 right; others are ignored).
struct MouseButtons {
    ButtonLatch buttons[3];
};
int raylib_button_from_sdl(int sdl_button); // -1 for a button raylib's API here does not name
void mouse_down(MouseButtons& mouse, int sdl_button);
void mouse_up(MouseButtons& mouse, int sdl_button);
void mouse_end_poll(MouseButtons& mouse);
bool mouse_pressed(const MouseButtons& mouse, int raylib_button);

} // namespace window_logic

#endif
