// arena's widgets on the recording double: button and bar layout, colours and draw calls.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "constants.hpp"
#include "ui_elements.hpp"
#include "window_double.hpp"

namespace {

// Each test starts on a reset double with a 300 by 233 window open. The create calls take their
// screen size as an argument, so the expected geometry follows that argument and not this window.
class ui_elements_test : public testing::Test {
protected:
    void SetUp() override {
        window_double::reset();
        InitWindow(300, 233, "test");
    }
};

// Writes x, y, width and height through the double's own number format, so a case can state a
// whole rectangle as one string and a mismatch shows all four values.
std::string rect_text(Rectangle r) {
    using window_double::format_float;
    return format_float(r.x) + " " + format_float(r.y) + " " + format_float(r.width) + " " +
           format_float(r.height);
}

bool same_color(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

} // namespace

TEST_F(ui_elements_test, button_geometry_for_screen_sizes_and_size_classes) {
    window_double::set_measure_text([](std::string_view, int) { return 41; });
    struct Case {
        std::vector<int> screen;
        int size;
        std::vector<float> anchor;
        std::string rect;
        float font_size;
        float label_x, label_y;
    };
    // The anchor is the button's centre as a fraction of the screen. Big, medium and small sides
    // are an eighth, a sixteenth and a thirty-second of the screen, cut to whole pixels: 1080 / 16
    // = 67.5 becomes 67, and with anchor 0.6 the top is 648 - 33.5 = 614.5. Size 3 gives the same
    // layout as BUTTON_SMALL. At anchor 0, 0 the corner is negative: the button is not pushed back
    // onto the screen.
    const Case cases[] = {
        {{1920, 1080}, BUTTON_BIG, {0.5f, 0.5f}, "840 472.5 240 135", 25, 940, 527.5f},
        {{1920, 1080}, BUTTON_MEDIUM, {0.5f, 0.6f}, "900 614.5 120 67", 20, 940, 638},
        {{1920, 1080}, BUTTON_MEDIUM, {0.5f, 0.7f}, "900 722.5 120 67", 20, 940, 746},
        {{300, 233}, BUTTON_BIG, {0.5f, 0.5f}, "131.5 102 37 29", 25, 130, 104},
        {{300, 233}, BUTTON_MEDIUM, {0.5f, 0.5f}, "141 109.5 18 14", 20, 130, 106.5f},
        {{300, 233}, BUTTON_SMALL, {0.5f, 0.5f}, "145.5 113 9 7", 15, 130, 109},
        {{300, 233}, 3, {0.5f, 0.5f}, "145.5 113 9 7", 15, 130, 109},
        {{1920, 1080}, BUTTON_SMALL, {0.0f, 0.0f}, "-30 -16.5 60 33", 15, -20, -7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen[0] << "x" << c.screen[1] << " size " << c.size
                                        << " at " << c.anchor[1]);
        const Button button = create_button(BUTTON_BASIC, c.size, c.anchor, "label", c.screen);
        EXPECT_EQ(c.rect, rect_text(button.rect));
        EXPECT_EQ(c.font_size, button.label.font_size);
        EXPECT_EQ(c.font_size, text_size(c.size));
        EXPECT_EQ(2.0f, button.label.spacing);
        EXPECT_EQ(c.label_x, button.label.position.x); // 41 / 2 is 20: not 20.5
        // Vertically the half pixel is kept, unlike the halved width: half of font size 25 is
        // 12.5, so 540 - 12.5 = 527.5.
        EXPECT_EQ(c.label_y, button.label.position.y);
        EXPECT_EQ("label", button.label.content);
    }
    // Both sides lose their fraction: 300 / 8 = 37.5 gives 37 and 233 / 8 = 29.125 gives 29.
    EXPECT_EQ((std::vector<float>{37, 29}), button_size(BUTTON_BIG, {300, 233}));
}

TEST_F(ui_elements_test, label_is_measured_at_its_font_size_and_centred_by_width) {
    const Button play = create_button(BUTTON_BASIC, BUTTON_BIG, {0.5f, 0.5f}, "Play", {1920, 1080});
    // Read before the second button is created, so the list holds only what the first one
    // measured.
    const std::vector<window_double::Call> measured = window_double::calls_named("MeasureText");
    // Fatal on a mismatch, because the next check indexes the list.
    ASSERT_EQ(1u, measured.size());
    EXPECT_EQ("\"Play\" 25", measured[0].args);
    // No measuring function is set in this test, so the expected width is asked of the double's
    // default one, with the same text and font size.
    const int width = window_double::default_measure_text("Play", 25);
    EXPECT_EQ(960.0f - static_cast<float>(width / 2), play.label.position.x);

    const Button empty = create_button(BUTTON_BASIC, BUTTON_BIG, {0.5f, 0.5f}, "", {1920, 1080});
    // An empty label takes nothing off the anchor: 0.5 * 1920 = 960.
    EXPECT_EQ(960.0f, empty.label.position.x);
}

TEST_F(ui_elements_test, button_colours_by_type) {
    struct Case {
        int type;
        Color fill, label;
    };
    // The values 3 and -1 stand for types without a case of their own; they are expected to look
    // like BUTTON_DANGER.
    const Case cases[] = {{BUTTON_BASIC, BLUE, BLACK},
                          {BUTTON_INACTIVE, GRAY, BLACK},
                          {BUTTON_DANGER, RED, WHITE},
                          {3, RED, WHITE},
                          {-1, RED, WHITE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Button button = create_button(c.type, BUTTON_MEDIUM, {0.5f, 0.5f}, "x", {800, 600});
        EXPECT_TRUE(same_color(c.fill, button.color));
        EXPECT_TRUE(same_color(c.label, button.label.color));
    }
}

TEST_F(ui_elements_test, draw_buttons_fills_then_labels_each_in_order) {
    window_double::set_measure_text([](std::string_view, int) { return 40; });
    const std::vector<Button> buttons = {
        create_button(BUTTON_BASIC, BUTTON_BIG, {0.5f, 0.5f}, "Play", {1920, 1080}),
        create_button(BUTTON_DANGER, BUTTON_MEDIUM, {0.5f, 0.7f}, "Quit", {1920, 1080})};
    BeginDrawing();
    // An empty list must draw nothing: the frame checked below has room only for the two buttons'
    // four calls.
    draw_buttons({});
    draw_buttons(buttons);
    EndDrawing();
    // Comparing the whole frame fixes the order as well as the content. A label drawn before its
    // own rectangle would be painted over.
    EXPECT_EQ((std::vector<std::string>{
                  "DrawRectangleRec(840 472.5 240 135 | 0 121 241 255)",
                  "DrawTextEx(default | \"Play\" | 940 527.5 | 25 2 | 0 0 0 255)",
                  "DrawRectangleRec(900 722.5 120 67 | 230 41 55 255)",
                  "DrawTextEx(default | \"Quit\" | 940 746 | 20 2 | 255 255 255 255)",
              }),
              window_double::drawn_in_frame(0));
}

TEST_F(ui_elements_test, bar_geometry_and_label) {
    window_double::set_measure_text([](std::string_view, int) { return 25; });
    struct Case {
        int max, current;
        std::string fill;
        std::string label;
    };
    // The fill starts one pixel inside the 150 by 15 outline and is 148 * current / max wide: 25
    // of 50 gives 74. It is not clamped, so 75 of 50 gives 222, past the outline, and -3 of 50
    // gives -8.88. A max of zero or less gives width 0, while the label still shows both numbers
    // as they are.
    const Case cases[] = {
        {50, 50, "886 533.5 148 13", "50/50"},   {50, 25, "886 533.5 74 13", "25/50"},
        {50, 0, "886 533.5 0 13", "0/50"},       {50, 75, "886 533.5 222 13", "75/50"},
        {50, -3, "886 533.5 -8.88 13", "-3/50"}, {0, 10, "886 533.5 0 13", "10/0"},
        {-5, 10, "886 533.5 0 13", "10/-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int max = c.max;
        int current = c.current;
        const Bar bar = create_bar(HEALTH, max, current, {0.5f, 0.5f}, {1920, 1080});
        EXPECT_EQ("885 532.5 150 15", rect_text(bar.outer));
        EXPECT_EQ(c.fill, rect_text(bar.fill));
        EXPECT_EQ(c.label, bar.label.content);
        EXPECT_EQ(c.max, bar.max);
        EXPECT_EQ(c.current, bar.current);
        EXPECT_EQ(948.0f, bar.label.position.x); // 960 - 25 / 2
        // The label is centred by its font size: 540 - 10 / 2.
        EXPECT_EQ(535.0f, bar.label.position.y);
        EXPECT_EQ(10.0f, bar.label.font_size);
        EXPECT_EQ(2.0f, bar.label.spacing);
        EXPECT_TRUE(same_color(YELLOW, bar.label.color));
    }
}

TEST_F(ui_elements_test, stat_colours) {
    struct Case {
        int type;
        Color color;
    };
    // Only HEALTH, SHIELD and SPEED have a colour of their own here; the other types, and the
    // unknown -1, share yellow.
    const Case cases[] = {{HEALTH, RED},    {SHIELD, GRAY}, {SPEED, BLUE}, {MANA, YELLOW},
                          {ENERGY, YELLOW}, {TAME, YELLOW}, {XP, YELLOW},  {-1, YELLOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(same_color(c.color, type_color(c.type)));
        // The bar is created as well, to check that its fill colour agrees with type_color for the
        // same type.
        int max = 10;
        int current = 5;
        EXPECT_TRUE(
            same_color(c.color, create_bar(c.type, max, current, {0, 0}, {100, 100}).color));
    }
}

TEST_F(ui_elements_test, draw_bar_puts_the_corner_square_first_wherever_the_bar_is) {
    window_double::set_measure_text([](std::string_view, int) { return 30; });
    int max = 20;
    int current = 5;
    const Bar bar = create_bar(SHIELD, max, current, {0.1f, 0.9f}, {1000, 500});
    BeginDrawing();
    draw_bar(bar);
    EndDrawing();
    // The 50 by 50 square stays at 0, 0 whatever the anchor. The rest follows it: the outline
    // starts at 100 - 75 = 25, the fill is 148 * 5 / 20 = 37 wide and the label starts at 100 - 30
    // / 2 = 85. The order matters, since the fill must cover the outline's white and the label
    // must end up on top.
    EXPECT_EQ((std::vector<std::string>{
                  "DrawRectangleRec(0 0 50 50 | 253 249 0 255)",
                  "DrawRectangleRec(25 442.5 150 15 | 255 255 255 255)",
                  "DrawRectangleRec(26 443.5 37 13 | 130 130 130 255)",
                  "DrawTextEx(default | \"5/20\" | 85 445 | 10 2 | 253 249 0 255)",
              }),
              window_double::drawn_in_frame(0));
}
