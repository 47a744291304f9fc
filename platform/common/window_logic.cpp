// Pure rules of the window API, kept apart from SDL so that they are tested without a display.
#include "window_logic.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace window_logic {

namespace {

constexpr int MIN_MEASURE_SIZE = 10; // the size of raylib's default font

// Coverage bound for one axis, clamped so that absurd coordinates stay in int range.
int first_covered(double edge) {
    // Pixel n has its centre at n + 0.5, so an edge at 10.6 gives ceil(10.1) = 11: the centre of
    // pixel 10 lies before it.
    const double pixel = std::ceil(edge - 0.5);
    // The clamp must precede the cast, since converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(pixel, -1.0e9, 1.0e9));
}

} // namespace

bool point_in_rect(Vector2 point, Rectangle rec) {
    return point.x >= rec.x && point.x < rec.x + rec.width && point.y >= rec.y &&
           point.y < rec.y + rec.height;
}

PixelBox rect_pixels(Rectangle rec) {
    // The negated tests also reject NaN sizes.
    if (!(rec.width > 0.0f) || !(rec.height > 0.0f)) {
        return {0, 0, 0, 0};
    }
    // Widened to double so that adding the size to a large coordinate does not lose pixels to
    // float rounding.
    const double x = rec.x;
    const double y = rec.y;
    return {first_covered(x), first_covered(y), first_covered(x + rec.width),
            first_covered(y + rec.height)};
}

int measure_text_width(std::u32string_view text, int font_size, float base_size,
                       const AdvanceAtBase& advance) {
    if (text.empty() || !(base_size > 0.0f)) {
        return 0;
    }
    const int size = std::max(font_size, MIN_MEASURE_SIZE);
    const int spacing = size / MIN_MEASURE_SIZE;
    float advances = 0.0f;
    for (const char32_t code_point : text) {
        advances += advance(code_point);
    }
    const float scale = static_cast<float>(size) / base_size;
    // The text is not empty here, so this is at least 0. Three advances of 5 at base size 10 and
    // size 20 give 15 * 2 + 2 * 2 = 34.
    const int gaps = static_cast<int>(text.size()) - 1;
    return static_cast<int>(advances * scale + static_cast<float>(gaps * spacing));
}

void layout_text(std::u32string_view text, float x, float font_size, float spacing, float base_size,
                 const AdvanceAtBase& advance, std::vector<PlacedGlyph>& out) {
    out.clear();
    if (!(base_size > 0.0f)) {
        return;
    }
    const float scale = font_size / base_size;
    float pen = x;
    for (const char32_t code_point : text) {
        if (code_point != U' ' && code_point != U'\t') {
            out.push_back({code_point, pen});
        }
        pen += advance(code_point) * scale + spacing;
    }
}

std::int64_t frame_period_ns(int fps) {
    constexpr std::int64_t SECOND = 1'000'000'000;
    if (fps <= 0) {
        return 0;
    }
    // Adding half the divisor rounds to the nearest nanosecond: 60 fps gives 16666667, not
    // 16666666.
    return (SECOND + fps / 2) / fps;
}

std::int64_t next_frame_deadline(std::int64_t previous, std::int64_t now, std::int64_t period) {
    if (period <= 0 || previous + period <= now) {
        return now;
    }
    // The second bound matters when previous lies ahead of now: with previous 130, now 100 and
    // period 10 the deadline is 110, not 140, so no wait exceeds one period.
    return std::min(previous + period, now + period);
}

void mouse_down(MouseButtons& mouse, int sdl_button) {
    // Indexed by SDL's number minus 1: SDL's 2 (middle) sets bit 2, its 3 (right) sets bit 1.
    constexpr int RAYLIB_BUTTON[] = {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_MIDDLE, MOUSE_BUTTON_RIGHT};
    if (sdl_button >= 1 && sdl_button <= 3) {
        mouse.went_down |= 1u << RAYLIB_BUTTON[sdl_button - 1];
    }
}

// Emptying went_down as it is handed over makes a press last until the next call only.
void mouse_end_poll(MouseButtons& mouse) { mouse.pressed = std::exchange(mouse.went_down, 0u); }

bool mouse_pressed(const MouseButtons& mouse, int raylib_button) {
    // The range test comes first because shifting by a negative count is undefined.
    return raylib_button >= 0 && raylib_button <= 2 && ((mouse.pressed >> raylib_button) & 1u) != 0;
}

} // namespace window_logic
