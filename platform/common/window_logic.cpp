// Pure rules of the window API, kept apart from SDL so that they are tested without a display.
#include "window_logic.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace window_logic {

namespace {

constexpr int MIN_MEASURE_SIZE = 10; // the size of raylib's default font
constexpr int MAX_QUEUED_PRESSES = 8;
constexpr std::size_t MAX_TRACKED_BOXES = 1024; // a menu draws a few dozen a frame

// Coverage bound for one axis, clamped so that absurd coordinates stay in int range.
int first_covered(double edge) {
    const double pixel = std::ceil(edge - 0.5);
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
    const double x = rec.x;
    const double y = rec.y;
    return {first_covered(x), first_covered(y), first_covered(x + rec.width),
            first_covered(y + rec.height)};
}

char32_t next_code_point(std::string_view text, std::size_t& at) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        at += 1;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        at += 1;
        return REPLACEMENT;
    }
    if (at + length > text.size()) {
        at += 1;
        return REPLACEMENT;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            at += 1;
            return REPLACEMENT;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        at += 1;
        return REPLACEMENT;
    }
    at += length;
    return value;
}

int measure_text_width(std::string_view text, int font_size, float base_size,
                       const AdvanceAtBase& advance) {
    if (text.empty() || !(base_size > 0.0f)) {
        return 0;
    }
    const int size = std::max(font_size, MIN_MEASURE_SIZE);
    const int spacing = size / MIN_MEASURE_SIZE;
    float advances = 0.0f;
    int count = 0;
    for (std::size_t at = 0; at < text.size();) {
        advances += advance(next_code_point(text, at));
        ++count;
    }
    const float scale = static_cast<float>(size) / base_size;
    return static_cast<int>(advances * scale + static_cast<float>((count - 1) * spacing));
}

void layout_text(std::string_view text, float x, float font_size, float spacing, float base_size,
                 const AdvanceAtBase& advance, std::vector<PlacedGlyph>& out) {
    out.clear();
    if (!(base_size > 0.0f)) {
        return;
    }
    const float scale = font_size / base_size;
    float pen = x;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code_point = next_code_point(text, at);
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
    return (SECOND + fps / 2) / fps;
}

std::int64_t next_frame_deadline(std::int64_t previous, std::int64_t now, std::int64_t period) {
    if (period <= 0) {
        return now;
    }
    const std::int64_t next = previous + period;
    if (next <= now) {
        return now;
    }
    return std::min(next, now + period);
}

void clear_forget(ClearTracker& tracker) {
    tracker.known = false;
    tracker.drawn.clear();
}

void clear_note_drawn(ClearTracker& tracker, PixelBox box) {
    if (!tracker.known || tracker.overflow || box.x1 <= box.x0 || box.y1 <= box.y0) {
        return;
    }
    if (tracker.drawn.size() >= MAX_TRACKED_BOXES) {
        tracker.overflow = true;
        tracker.drawn.clear();
        return;
    }
    tracker.drawn.push_back(box);
}

bool clear_boxes(ClearTracker& tracker, Color colour, int width, int height,
                 std::vector<PixelBox>& boxes) {
    boxes.clear();
    const bool same_colour = colour.r == tracker.colour.r && colour.g == tracker.colour.g &&
                             colour.b == tracker.colour.b && colour.a == tracker.colour.a;
    const bool partial = tracker.known && !tracker.overflow && same_colour &&
                         width == tracker.width && height == tracker.height;
    std::int64_t area = 0;
    if (partial) {
        for (const PixelBox& box : tracker.drawn) {
            const PixelBox inside{std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width),
                                  std::min(box.y1, height)};
            if (inside.x1 > inside.x0 && inside.y1 > inside.y0) {
                boxes.push_back(inside);
                area += static_cast<std::int64_t>(inside.x1 - inside.x0) * (inside.y1 - inside.y0);
            }
        }
    }
    tracker.known = true;
    tracker.overflow = false;
    tracker.colour = colour;
    tracker.width = width;
    tracker.height = height;
    tracker.drawn.clear();
    // Overlapping boxes that add up to the whole framebuffer cost more than one fill of it.
    if (!partial || area >= static_cast<std::int64_t>(width) * height) {
        boxes.clear();
        return false;
    }
    return true;
}

void latch_down(ButtonLatch& button) {
    button.queued = std::min(button.queued + 1, MAX_QUEUED_PRESSES);
    button.down = true;
}

void latch_up(ButtonLatch& button) { button.down = false; }

void latch_end_poll(ButtonLatch& button) {
    button.pressed = button.queued > 0;
    if (button.pressed) {
        --button.queued;
    }
}

int raylib_button_from_sdl(int sdl_button) {
    switch (sdl_button) {
    case 1:
        return MOUSE_BUTTON_LEFT;
    case 2:
        return MOUSE_BUTTON_MIDDLE;
    case 3:
        return MOUSE_BUTTON_RIGHT;
    default:
        return -1;
    }
}

void mouse_down(MouseButtons& mouse, int sdl_button) {
    const int button = raylib_button_from_sdl(sdl_button);
    if (button >= 0) {
        latch_down(mouse.buttons[button]);
    }
}

void mouse_up(MouseButtons& mouse, int sdl_button) {
    const int button = raylib_button_from_sdl(sdl_button);
    if (button >= 0) {
        latch_up(mouse.buttons[button]);
    }
}

void mouse_end_poll(MouseButtons& mouse) {
    for (ButtonLatch& button : mouse.buttons) {
        latch_end_poll(button);
    }
}

bool mouse_pressed(const MouseButtons& mouse, int raylib_button) {
    if (raylib_button < 0 || raylib_button > 2) {
        return false;
    }
    return mouse.buttons[raylib_button].pressed;
}

} // namespace window_logic
