// Tests of the recording double where it has logic of its own: the input script, the safety
// stop, the settings and the way calls are written down.
#include "window_double.hpp"
#include "window_layer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace wd = window_double;

// Feeds scripted mouse input and close requests to raylib calls, then checks what the recording
// double answered and wrote down. A script is set up by frame number, a loop runs until
// WindowShouldClose returns true, and the log is read back by call name or by frame. Frames count
// from 0 and advance with EndDrawing. The script, settings and log live outside the fixture, so
// SetUp resets them before each test, and a test that needs a second setup resets them again
// itself.
class window_double_test : public ::testing::Test {
protected:
    void SetUp() override { wd::reset(); }
};

// A menu-like loop: one button, counts the left presses that land on it.
int run_button_loop(Rectangle button) {
    int hits = 0;
    InitWindow(300, 233, "Test");
    while (!WindowShouldClose()) {
        // The pointer is read only in frames with a left press, since && stops at a false left
        // side. The first test relies on this: three left presses give exactly three recorded
        // positions.
        if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT) &&
            CheckCollisionPointRec(GetMousePosition(), button)) {
            ++hits;
        }
        BeginDrawing();
        ClearBackground(BLACK);
        DrawRectangleRec(button, BLUE);
        EndDrawing();
    }
    CloseWindow();
    return hits;
}

TEST_F(window_double_test, scripted_presses_count_only_in_their_frame) {
    const Rectangle button{840, 472.5f, 240, 135};
    wd::script_mouse(1, {900, 500});
    wd::script_press(2, MOUSE_BUTTON_LEFT);  // the pointer is still where frame 1 put it
    wd::script_press(3, MOUSE_BUTTON_RIGHT); // not left
    wd::script_click(4, {10, 10});           // left, but off the button
    wd::script_click(5, {840, 472.5f});      // on its top-left corner
    // The loop sees the close at the start of frame 7, so frames 0 to 6 are drawn and seven have
    // ended.
    wd::script_close(7);
    EXPECT_EQ(run_button_loop(button), 2);
    EXPECT_EQ(wd::frames_ended(), 7);
    EXPECT_FALSE(wd::hit_frame_limit());

    std::vector<std::string> pressed_frames;
    for (const wd::Call& call : wd::calls_named("IsMouseButtonPressed")) {
        if (call.result == "true") {
            pressed_frames.push_back(std::to_string(call.frame));
        }
    }
    EXPECT_EQ(pressed_frames, (std::vector<std::string>{"2", "4", "5"}));
    const std::vector<wd::Call> positions = wd::calls_named("GetMousePosition");
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[0].result, "900 500");
    EXPECT_EQ(positions[1].result, "10 10");
    EXPECT_EQ(positions[2].result, "840 472.5");
}

TEST_F(window_double_test, records_what_each_frame_drew) {
    wd::script_close(2);
    run_button_loop({840, 472.5f, 240, 135});
    const std::vector<std::string> frame{"ClearBackground(0 0 0 255)",
                                         "DrawRectangleRec(840 472.5 240 135 | 0 121 241 255)"};
    EXPECT_EQ(wd::drawn_in_frame(0), frame);
    EXPECT_EQ(wd::drawn_in_frame(1), frame);
    // The close ends the loop in frame 2 before anything is drawn, though CloseWindow is still
    // logged under that frame.
    EXPECT_TRUE(wd::drawn_in_frame(2).empty());

    const std::vector<wd::Call> first = wd::calls_in_frame(0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().text(), "InitWindow(300 233 \"Test\")");
    EXPECT_EQ(wd::calls().back().text(), "CloseWindow()");
    EXPECT_EQ(wd::calls().back().frame, 2);
}

TEST_F(window_double_test, frame_limit_stops_a_loop_that_never_ends) {
    wd::script_press(3, MOUSE_BUTTON_LEFT);
    wd::set_frames_after_script(5);
    run_button_loop({0, 0, 1, 1}); // the press misses, nothing ever closes the window
    // Frames 0 to 3 cover the script and five more follow, so the stop comes after 9.
    EXPECT_EQ(wd::frames_ended(), 3 + 1 + 5);
    EXPECT_TRUE(wd::hit_frame_limit());
}

TEST_F(window_double_test, window_should_close_without_a_window) {
    EXPECT_TRUE(WindowShouldClose());
    InitWindow(10, 10, "t");
    EXPECT_FALSE(WindowShouldClose());
    CloseWindow();
    EXPECT_TRUE(WindowShouldClose());
    EXPECT_FALSE(wd::hit_frame_limit());
}

TEST_F(window_double_test, the_layer_may_cover_the_monitor_itself_and_a_window_may_not_open) {
    InitWindow(300, 233, "t");
    window_opened();
    EXPECT_TRUE(prepare_full_screen());
    EXPECT_EQ(GetScreenWidth(), 300);

    wd::reset();
    wd::set_monitors({{1280, 720}, {2560, 1440}});
    // Monitors are indexed from 0, so this picks the 2560 by 1440 one.
    wd::set_current_monitor(1);
    wd::set_layer_covers_monitor(true);
    InitWindow(300, 233, "t");
    EXPECT_FALSE(prepare_full_screen());
    EXPECT_EQ(GetScreenWidth(), 2560); // the window's monitor's size, as on raylib
    EXPECT_EQ(GetScreenHeight(), 1440);
    EXPECT_FALSE(IsWindowFullscreen());

    wd::reset();
    wd::set_window_opens(false);
    InitWindow(300, 233, "t");
    EXPECT_TRUE(WindowShouldClose());
    // window_opened ends the process with code 1, so the statement runs in a child process, whose
    // standard error must match the pattern.
    EXPECT_EXIT(window_opened(), testing::ExitedWithCode(1),
                "^Combat Vorrhal: cannot open a window: .*\n$");
}

TEST_F(window_double_test, measure_text_default_and_replacement) {
    EXPECT_EQ(MeasureText("Play", 20), 0); // no font before InitWindow
    InitWindow(300, 233, "t");
    // Each glyph is half the size wide and each gap a tenth of it: 4 * 10 + 3 * 2 = 46.
    EXPECT_EQ(MeasureText("Play", 20), 46);
    EXPECT_EQ(MeasureText("Play", 5), 4 * 5 + 3); // counted at size 10
    EXPECT_EQ(MeasureText("", 20), 0);
    // Five bytes but three code points; counting bytes would give 5 * 5 + 4 = 29.
    EXPECT_EQ(wd::default_measure_text("\xC3\xA9t\xC3\xA9", 10), 3 * 5 + 2);
    wd::set_measure_text(
        [](std::string_view text, int size) { return static_cast<int>(text.size()) * 100 + size; });
    // The replacement receives size 7 unchanged, without the minimum of 10: 2 * 100 + 7.
    EXPECT_EQ(MeasureText("ab", 7), 207);
    EXPECT_EQ(wd::calls_named("MeasureText").back().text(), "MeasureText(\"ab\" 7)");
}

TEST_F(window_double_test, formats_arguments_for_exact_comparison) {
    InitWindow(300, 233, "t");
    DrawTextEx(GetFontDefault(), "Say \"hi\"", {0.1f, -3}, 40, 2, YELLOW);
    DrawTextEx(Font{0, 0}, "x", {1e-7f, 1e7f}, 10.5f, 0, WHITE);
    DrawTextEx(Font{20, 3}, nullptr, {0, 0}, 10, 1, RED);
    const std::vector<wd::Call> texts = wd::calls_named("DrawTextEx");
    ASSERT_EQ(texts.size(), 3u);
    // Quotes inside a text are escaped and a null text is written without quotes, so it differs
    // from the text "null".
    EXPECT_EQ(texts[0].args, "default | \"Say \\\"hi\\\"\" | 0.1 -3 | 40 2 | 253 249 0 255");
    EXPECT_EQ(texts[1].args, "empty | \"x\" | 1e-07 1e+07 | 10.5 0 | 255 255 255 255");
    EXPECT_EQ(texts[2].args, "font 20 3 | null | 0 0 | 10 1 | 230 41 55 255");
}

} // namespace
