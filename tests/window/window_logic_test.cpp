// Tests of the window layer's pure rules: hit tests, pixel coverage, MeasureText, text layout,
// frame deadlines and click latching.
#include "window_logic.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace window_logic;

// Checks the window layer's arithmetic against results worked out by hand, without opening a
// window, loading a font or reading a clock. Times and glyph advances are passed in as arguments,
// so every run gives the same numbers. Text measuring and text layout share one made-up font,
// which lets their results be compared with each other. Mouse state is the one thing carried
// between calls: button events go in, the poll is ended, and only then is a press asked for.
TEST(window_logic_test, collision_point_rec_left_and_top_edges_inside_right_and_bottom_outside) {
    // The inside is 810 <= x < 1110 and 400 <= y < 500, so two buttons sharing an edge cannot both
    // take a click on it. By the same rule a rectangle of zero or negative size contains nothing,
    // not even its own corner.
    const Rectangle button{810.0f, 400.0f, 300.0f, 100.0f};
    struct Case {
        const char* what;
        Vector2 point;
        Rectangle rec;
        bool inside;
    };
    const Case cases[] = {
        {"middle", {960, 450}, button, true},
        {"top-left corner", {810, 400}, button, true},
        {"left edge", {810, 499.99f}, button, true},
        {"right edge", {1110, 450}, button, false},
        {"just left of the right edge", {1109.99f, 450}, button, true},
        {"bottom edge", {960, 500}, button, false},
        {"just above the bottom edge", {960, 499.99f}, button, true},
        {"bottom-right corner", {1110, 500}, button, false},
        {"left of it", {809.99f, 450}, button, false},
        {"above it", {960, 399.99f}, button, false},
        {"half-pixel edge, on it", {472.5f, 700.5f}, {472.5f, 700.5f, 135, 60}, true},
        {"half-pixel edge, right", {607.5f, 701}, {472.5f, 700.5f, 135, 60}, false},
        {"empty rectangle", {10, 10}, {10, 10, 0, 0}, false},
        {"negative size", {5, 5}, {10, 10, -10, -10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(point_in_rect(c.point, c.rec), c.inside);
    }
}

TEST(window_logic_test, rect_pixels_covers_the_pixels_whose_centre_is_inside) {
    struct Case {
        const char* what;
        Rectangle rec;
        PixelBox box;
    };
    // Pixel n has its centre at n + 0.5, and x1 and y1 are one past the last pixel. From 472.5 to
    // 607.5, pixel 472 is in because its centre lies on the left edge, and 607 is out because its
    // centre lies on the right one. From 10.6 to 11.4 no centre is covered, so x0 equals x1. At
    // -2.5 the first row is -3, which cutting towards zero would miss.
    const Case cases[] = {
        {"whole pixels: 300 wide at 810 fills 810..1109",
         {810, 400, 300, 100},
         {810, 400, 1110, 500}},
        {"half-pixel edges start on and end before",
         {472.5f, 700.5f, 135, 60},
         {472, 700, 607, 760}},
        {"quarter-pixel edges", {100.25f, 100.75f, 50.5f, 20.25f}, {100, 101, 151, 121}},
        {"thinner than a pixel, covering no centre", {10.6f, 10, 0.8f, 5}, {11, 10, 11, 15}},
        {"thinner than a pixel, over a centre", {10.2f, 10, 0.5f, 5}, {10, 10, 11, 15}},
        {"negative coordinates", {-5, -2.5f, 10, 5}, {-5, -3, 5, 2}},
        {"zero width", {10, 10, 0, 5}, {0, 0, 0, 0}},
        {"negative height", {10, 10, 5, -5}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelBox box = rect_pixels(c.rec);
        EXPECT_EQ(box.x0, c.box.x0);
        EXPECT_EQ(box.y0, c.box.y0);
        EXPECT_EQ(box.x1, c.box.x1);
        EXPECT_EQ(box.y1, c.box.y1);
    }
}

// A font whose base size is 10, with made-up advances.
float fake_advance(char32_t code_point) {
    // Built on the first call and kept; code points not listed here advance by 4.
    static const std::map<char32_t, float> advances{
        {U'A', 6.0f}, {U'B', 5.5f}, {U' ', 3.0f}, {U'\u00E9', 5.0f}, {U'W', 9.25f}};
    const auto found = advances.find(code_point);
    return found == advances.end() ? 4.0f : found->second;
}

TEST(window_logic_test, measure_text_scales_advances_and_adds_spacing_of_a_tenth) {
    struct Case {
        const char* what;
        const char32_t* text;
        int size;
        int width;
    };
    // The size is raised to at least 10, each advance is multiplied by size / base size, and a
    // whole-pixel gap goes between glyphs but not after the last. Only the sum is cut to an
    // integer: "AB" at 10 is 6 + 5.5 + 1 = 12.5, giving 12.
    const Case cases[] = {
        {"empty text", U"", 20, 0},
        {"one glyph has no spacing", U"A", 20, 12},
        {"size 20: advances doubled, spacing 2", U"AB", 20, 12 + 11 + 2},
        {"size 10: spacing 1", U"AB", 10, 12}, // 6 + 5.5 + 1
        {"sizes below 10 count as 10", U"AB", 4, 12},
        {"size 0 counts as 10", U"AB", 0, 12},
        {"spacing is size / 10 in whole pixels", U"AA", 25, 15 + 15 + 2},
        {"the total is truncated, not rounded", U"W", 13, 12},    // 12.025
        {"truncated after adding spacing", U"BB", 15, 8 + 8 + 1}, // 8.25 * 2 + 1 = 17.5
        {"a space counts like any glyph", U"A A", 10, 6 + 3 + 6 + 2},
        {"code points, each with its own advance", U"\u00E9\u00E9", 10, 5 + 5 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(measure_text_width(c.text, c.size, 10.0f, fake_advance), c.width);
    }
}

TEST(window_logic_test, measure_text_uses_the_fonts_base_size_for_scaling) {
    // The same font described at base size 20 with advances twice as large measures the same.
    const auto doubled = [](char32_t code_point) { return 2.0f * fake_advance(code_point); };
    // Both sides come to 61.5 for the glyphs plus 3 gaps of 3, 70.5, cut to 70. The gap follows
    // the text size, not the base size.
    EXPECT_EQ(measure_text_width(U"AB A", 30, 20.0f, doubled),
              measure_text_width(U"AB A", 30, 10.0f, fake_advance));
}

TEST(window_logic_test, layout_text_pen_moves_by_scaled_advance_plus_unscaled_spacing) {
    std::vector<PlacedGlyph> glyphs{{U'x', 1.0f}}; // replaced, not appended to
    layout_text(U"AB A\u00E9", 100.0f, 20.0f, 2.0f, 10.0f, fake_advance, glyphs);
    // The loop below indexes expected by this count, so a wrong count has to end the test here.
    ASSERT_EQ(glyphs.size(), 4u); // the space moves the pen but draws nothing
    const PlacedGlyph expected[] = {
        {U'A', 100.0f},                  // pen starts at x
        {U'B', 100.0f + 12 + 2},         // A is 6 at 10, 12 at 20, then spacing 2
        {U'A', 114.0f + 11 + 2 + 6 + 2}, // B, then the space (3 -> 6)
        {U'\u00E9', 135.0f + 12 + 2},
    };
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(glyphs[i].code_point, expected[i].code_point);
        EXPECT_FLOAT_EQ(glyphs[i].x, expected[i].x);
    }
}

TEST(window_logic_test, layout_text_last_pen_position_matches_measure_text_with_its_spacing) {
    // Drawing with spacing size / 10 puts the last glyph where MeasureText's width says.
    std::vector<PlacedGlyph> glyphs;
    layout_text(U"ABW", 0.0f, 30.0f, 3.0f, 10.0f, fake_advance, glyphs);
    ASSERT_EQ(glyphs.size(), 3u);
    // The factor 3 is size 30 over base size 10. W starts at 18 + 3 + 16.5 + 3 = 40.5 and ends at
    // 68.25, cut to 68.
    const float end = glyphs.back().x + fake_advance(U'W') * 3.0f;
    EXPECT_EQ(static_cast<int>(end), measure_text_width(U"ABW", 30, 10.0f, fake_advance));
}

// Times here are in nanoseconds; this is one millisecond.
constexpr std::int64_t MS = 1'000'000;

TEST(window_logic_test, frame_pacing_next_deadline) {
    const std::int64_t period = frame_period_ns(60);
    const std::int64_t start = 1000 * MS;
    struct Case {
        const char* what;
        std::int64_t previous;
        std::int64_t now;
        std::int64_t period;
        std::int64_t deadline;
    };
    // The next deadline is the previous one plus a period, but never earlier than now nor later
    // than now plus a period. The lower limit keeps a slow frame from being followed by a rush of
    // short ones; the upper one stops a deadline 500 ms ahead from freezing the loop.
    const Case cases[] = {
        {"a quick frame waits for the rest of its period", start, start + 3 * MS, period,
         start + period},
        {"waking late does not move the schedule", start, start + period - 1, period,
         start + period},
        {"a frame that overran starts again from now", start, start + period + 2 * MS, period,
         start + period + 2 * MS},
        {"exactly on the deadline: no wait", start, start + period, period, start + period},
        {"no target rate: no wait", start, start + 3 * MS, 0, start + 3 * MS},
        {"a deadline further off than a period is pulled in", start + 500 * MS, start, period,
         start + period},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(next_frame_deadline(c.previous, c.now, c.period), c.deadline);
    }
}

TEST(window_logic_test, frame_pacing_deadlines_do_not_drift_with_late_wake_ups) {
    // Each frame wakes up to 0.9 ms late and works 5 ms; after 600 frames the deadline is still
    // exactly 600 periods after the start.
    const std::int64_t period = frame_period_ns(60);
    std::int64_t deadline = 0;
    std::int64_t now = 0;
    for (int frame = 0; frame < 600; ++frame) {
        now += 5 * MS;
        // Work and latency take at most 5.9 ms of a period of about 16.7 ms, so no frame overruns
        // and the schedule is never restarted. Counting from the late wake-ups instead would add
        // up to about 0.27 s over the run.
        deadline = next_frame_deadline(deadline, now, period);
        now = deadline + (frame % 10) * (MS / 10); // the sleep's wake-up latency
    }
    EXPECT_EQ(deadline, 600 * period);
}

// SDL numbers the buttons 1 left, 2 middle, 3 right.
constexpr int SDL_LEFT = 1;
// raylib numbers right 1 and middle 2, the other way round. mouse_down takes SDL's number,
// mouse_pressed raylib's.
constexpr int SDL_MIDDLE = 2;
constexpr int SDL_RIGHT = 3;

// Runs polls of SDL button events ('d' down, 'u' up, for the given SDL button) and returns, for
// each frame after a poll, whether the left button counts as pressed. A release changes nothing.
std::string left_presses(const std::vector<std::vector<std::pair<char, int>>>& polls) {
    MouseButtons mouse;
    std::string frames;
    for (const auto& poll : polls) {
        for (const auto& [kind, button] : poll) {
            if (kind == 'd') {
                mouse_down(mouse, button);
            }
        }
        // Must run once after each poll's events, even when there were none: it makes the new
        // presses visible and drops those of the frame before. Without it on an empty poll, a held
        // button would count again.
        mouse_end_poll(mouse);
        frames += mouse_pressed(mouse, MOUSE_BUTTON_LEFT) ? 'P' : '.';
    }
    return frames;
}

TEST(window_logic_test, click_counting_each_button_down_counts_for_exactly_one_frame) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<char, int>>> polls;
        std::string frames;
    };
    const Case cases[] = {
        {"press and release in one poll still count",
         {{{'d', SDL_LEFT}, {'u', SDL_LEFT}}, {}},
         "P."},
        {"a held button counts once",
         {{{'d', SDL_LEFT}}, {}, {}, {}, {{'u', SDL_LEFT}}, {}},
         "P....."},
        {"two clicks in one poll are one press, as one latch a frame gives",
         {{{'d', SDL_LEFT}, {'u', SDL_LEFT}, {'d', SDL_LEFT}, {'u', SDL_LEFT}}, {}, {}},
         "P.."},
        {"a release alone is no press", {{{'u', SDL_LEFT}}, {}}, ".."},
        {"right button is not left", {{{'d', SDL_RIGHT}, {'u', SDL_RIGHT}}, {}}, ".."},
        {"middle button is not left", {{{'d', SDL_MIDDLE}}, {{'u', SDL_MIDDLE}}}, ".."},
        {"extra buttons are ignored", {{{'d', 4}, {'d', 5}}, {}}, ".."},
        {"press, release, press again",
         {{{'d', SDL_LEFT}}, {{'u', SDL_LEFT}}, {{'d', SDL_LEFT}}},
         "P.P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(left_presses(c.polls), c.frames);
    }
}

TEST(window_logic_test, click_counting_buttons_are_kept_apart) {
    MouseButtons mouse;
    // SDL's 3 must come out as raylib's right button alone, which checks the translation between
    // the two numberings.
    mouse_down(mouse, SDL_RIGHT);
    mouse_end_poll(mouse);
    EXPECT_TRUE(mouse_pressed(mouse, MOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(mouse_pressed(mouse, MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(mouse_pressed(mouse, MOUSE_BUTTON_MIDDLE));
    EXPECT_FALSE(mouse_pressed(mouse, 7)); // not a button: false, not a crash
    EXPECT_FALSE(mouse_pressed(mouse, -1));
}

} // namespace
