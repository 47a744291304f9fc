// arena's start-up, main menu and menu loop, on the recording double.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console.hpp"
#include "main_menu.hpp"
#include "menu_fixture.hpp"
#include "scripted_random.hpp"
#include "window_double.hpp"

namespace {

class main_menu_test : public menu_fixture {
protected:
    // Drops the arguments, so that a test can compare the order of calls alone.
    static std::vector<std::string> names(const std::vector<window_double::Call>& calls) {
        std::vector<std::string> result;
        for (const window_double::Call& call : calls) {
            result.push_back(call.name);
        }
        return result;
    }
};

} // namespace

TEST_F(main_menu_test, start_up_opens_the_window_full_screen_and_lays_out_on_the_monitor) {
    window_double::set_monitors({{2560, 1440}});
    // A close request at 1 lets exactly one frame be drawn, frame 0, which is the one inspected
    // below.
    window_double::script_close(1);
    EXPECT_EQ(0, run_arena());
    const std::vector<std::string> start = names(window_double::calls());
    const std::vector<std::string> expected_start = {
        "InitWindow",      "ToggleFullscreen", "IsWindowFullscreen", "GetCurrentMonitor",
        "GetMonitorWidth", "GetMonitorHeight", "SetTargetFPS"};
    // Guards the begin() + 7 on the next line, which would run past the end of a shorter call
    // list.
    ASSERT_GE(start.size(), expected_start.size());
    EXPECT_EQ(expected_start, std::vector<std::string>(start.begin(), start.begin() + 7));
    EXPECT_EQ("300 233 \"Combat Vorrhal\"", window_double::calls_named("InitWindow")[0].args);
    EXPECT_EQ("60", window_double::calls_named("SetTargetFPS")[0].args);
    // Play takes an eighth of the monitor each way and is centred: 2560 / 8 = 320 and (2560 - 320)
    // / 2 = 1120; 1440 / 8 = 180 and (1440 - 180) / 2 = 630.
    EXPECT_EQ("DrawRectangleRec(1120 630 320 180 | 0 121 241 255)",
              window_double::drawn_in_frame(0)[1]);
    EXPECT_EQ("CloseWindow", window_double::calls().back().name);
}

TEST_F(main_menu_test, without_full_screen_the_layout_follows_the_window) {
    // The layout must then use the 300 by 233 window. An eighth of it, cut to whole pixels, is 37
    // by 29, and centring gives (300 - 37) / 2 = 131.5 and (233 - 29) / 2 = 102.
    window_double::set_fullscreen_works(false);
    window_double::script_close(1);
    EXPECT_EQ(0, run_arena());
    EXPECT_TRUE(window_double::calls_named("GetMonitorWidth").empty());
    EXPECT_EQ("DrawRectangleRec(131.5 102 37 29 | 0 121 241 255)",
              window_double::drawn_in_frame(0)[1]);
}

TEST_F(main_menu_test, each_frame_redraws_the_menu_on_black_until_a_close_request) {
    window_double::script_close(3);
    EXPECT_EQ(0, run_arena());
    EXPECT_EQ(3, window_double::frames_ended());
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(menu_frame, window_double::drawn_in_frame(frame)) << "frame " << frame;
    }
    // The loop must have ended through the close request, not because the double ran out of
    // frames.
    EXPECT_FALSE(window_double::hit_frame_limit());
}

TEST_F(main_menu_test, clicks_that_start_nothing) {
    struct Case {
        std::string label;
        Vector2 where;
        int button;
    };
    // On a 1920 by 1080 screen Play spans x from 840 to 1080, so the point at 1080 checks that the
    // right edge itself lies outside the button.
    const Case cases[] = {
        {"left on Options", on_options, MOUSE_BUTTON_LEFT},
        {"left outside every button", {10, 10}, MOUSE_BUTTON_LEFT},
        {"left just right of Play", {1080, 540}, MOUSE_BUTTON_LEFT},
        {"right on Play", on_play, MOUSE_BUTTON_RIGHT},
        {"middle on Quit", on_quit, MOUSE_BUTTON_MIDDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case runs the whole program again, so the calls and the script of the previous one
        // must go first. The fixed text width is then set again, as the drawn labels are compared
        // with menu_frame.
        window_double::reset();
        window_double::set_measure_text([](std::string_view, int) { return 40; });
        window_double::script_mouse(1, c.where);
        window_double::script_press(1, c.button);
        // The press comes in frame 1; closing after four frames leaves two more in which a late
        // effect of the click would show.
        window_double::script_close(4);
        Console console;
        EXPECT_EQ(0, run_arena());
        EXPECT_EQ("", console.output());
        EXPECT_EQ(4, window_double::frames_ended());
        EXPECT_EQ(menu_frame, window_double::drawn_in_frame(3));
    }
}

TEST_F(main_menu_test, quit_ends_the_loop_after_that_frame_is_drawn) {
    // Frames count from 0, so a click in frame 2 makes three frames in all: the loop finishes the
    // frame in which Quit was pressed, then stops.
    window_double::script_click(2, on_quit);
    EXPECT_EQ(0, run_arena());
    EXPECT_EQ(3, window_double::frames_ended());
    EXPECT_EQ(menu_frame, window_double::drawn_in_frame(2));
    const std::vector<window_double::Call> asked = window_double::calls_named("WindowShouldClose");
    EXPECT_EQ(3u, asked.size()); // not asked again once running is false
    EXPECT_EQ("CloseWindow", window_double::calls().back().name);
}

TEST_F(main_menu_test, play_runs_one_fight_then_the_menu_stays_empty) {
    queue_short_fight();
    window_double::script_click(1, on_play);
    // These two clicks land where Play and Quit stood before the fight. If either still worked, a
    // second fight would ask for another random choice, or the loop would end before its sixth
    // frame.
    window_double::script_click(3, on_play);
    window_double::script_click(4, on_quit);
    window_double::script_close(6);
    Console console("0\n");
    EXPECT_EQ(0, run_arena());

    // The click's frame: the combat interface's own frame comes first, inside the input step.
    const std::vector<std::string> in_frame_1 = names(window_double::calls_in_frame(1));
    // Frame 1 is cut at its first mouse button query, so that what remains is only what the click
    // set off. That must be one complete frame, from BeginDrawing to the closing EndDrawing.
    const auto press = std::find(in_frame_1.begin(), in_frame_1.end(), "IsMouseButtonPressed");
    ASSERT_NE(in_frame_1.end(), press);
    const std::vector<std::string> after_click(press, in_frame_1.end());
    EXPECT_EQ(1, std::count(after_click.begin(), after_click.end(), "BeginDrawing"));
    EXPECT_EQ("EndDrawing", after_click.back());
    // Nothing touches the window while the fight runs: the next call is the loop's own frame.
    EXPECT_EQ("BeginDrawing", window_double::calls_in_frame(2).front().name);
    // The bar is centred on the 1920 by 1080 screen: 886 + 148 / 2 = 960 and 533.5 + 13 / 2 = 540.
    EXPECT_EQ("DrawRectangleRec(886 533.5 148 13 | 230 41 55 255)",
              window_double::drawn_in_frame(1)[3]);

    // The frame after the fight, and every one after it: black, no buttons, clicks ignored.
    for (int frame = 2; frame < 6; ++frame) {
        EXPECT_EQ(std::vector<std::string>{"ClearBackground(0 0 0 255)"},
                  window_double::drawn_in_frame(frame))
            << "frame " << frame;
    }
    EXPECT_EQ(6, window_double::frames_ended());
    // Position 0 means the output starts with this text: the hero's health at 50, then at 45 after
    // one enemy turn, then the turn menu, where the typed 0 leaves.
    EXPECT_EQ(0u, console.output().find("50/50\n45/50\n\nTovin le dieu\n"));
    EXPECT_EQ(1u, scripted_random::choice_requests().size());
}

TEST_F(main_menu_test, handle_menu_keeps_the_roster_and_changes_the_hero) {
    // handle_menu is called directly here, without run_arena, so the test opens the window and
    // builds the buttons and fighters itself.
    InitWindow(300, 233, "test");
    const std::vector<int> screen = {1920, 1080};
    std::vector<Button> buttons = create_menu(screen);
    Player hero;
    init_default_mage(hero);
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    bool running = true;

    window_double::script_click(0, on_play);
    // Tsunami at both enemies, then leave at the next turn menu: three enemy turns.
    queue_short_fight();
    queue_short_fight();
    scripted_random::queue_choice({0}); // Coindithai's Bubble, which never misses
    // The 2 picks "Cast spell", 0 2 1 are Tsunami's codes, and the last 0 leaves.
    Console console("2 0 2 1 0\n");
    handle_menu(buttons, hero, roster, running, screen);
    EXPECT_TRUE(buttons.empty());
    EXPECT_TRUE(running);
    EXPECT_EQ(45, hero.health);
    EXPECT_EQ(42, hero.mana);
    // The hero passed in keeps his losses, but all three enemies remain, and the two that were
    // fought still show their full figures: the fight must not work on the roster's own entries.
    ASSERT_EQ(3u, roster.size());
    EXPECT_EQ(60, roster[1].shield);
    EXPECT_EQ(15, roster[2].shield);
    EXPECT_EQ(30, roster[2].health);
}
