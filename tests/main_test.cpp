// arena's start-up, main menu and menu loop, on the recording double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ios>
#include <iostream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "console.hpp"
#include "failing_sink.hpp"
#include "fighters.hpp"
#include "main.hpp"
#include "menu_fixture.hpp"
#include "piped_input.hpp"
#include "scripted_random.hpp"
#include "standard_streams.hpp"
#include "window_double.hpp"

namespace {

class main_test : public menu_fixture {
protected:
    static std::vector<std::string> names(const std::vector<window_double::Call>& calls) {
        std::vector<std::string> result;
        for (const window_double::Call& call : calls) {
            result.push_back(call.name);
        }
        return result;
    }
};

} // namespace

TEST_F(main_test, start_up_opens_the_window_full_screen_and_lays_out_on_the_monitor) {
    window_double::set_monitors({{2560, 1440}});
    window_double::script_close(1);
    EXPECT_EQ(0, run_arena());
    const std::vector<std::string> start = names(window_double::calls());
    // The layer's start-up around InitWindow (on raylib: its log kept off standard output, the
    // display checked, the loop kept running while minimised), and before full screen (on
    // raylib: the window sized to its monitor, so that the monitor keeps its video mode).
    const std::vector<std::string> expected_start = {
        "prepare_window",      "InitWindow",       "window_opened",      "SetWindowIcon",
        "prepare_full_screen", "ToggleFullscreen", "IsWindowFullscreen", "GetCurrentMonitor",
        "GetMonitorWidth",     "GetMonitorHeight", "SetTargetFPS"};
    ASSERT_GE(start.size(), expected_start.size());
    EXPECT_EQ(expected_start,
              std::vector<std::string>(start.begin(), start.begin() + expected_start.size()));
    EXPECT_EQ("300 233 \"Combat Vorrhal\"", window_double::calls_named("InitWindow")[0].args);
    // The game's icon, 64 by 64 in 8-bit RGBA.
    EXPECT_EQ("64 64 1 7 | pixels", window_double::calls_named("SetWindowIcon")[0].args);
    EXPECT_EQ("60", window_double::calls_named("SetTargetFPS")[0].args);
    EXPECT_EQ("DrawRectangleRec(1120 630 320 180 | 0 121 241 255)",
              window_double::drawn_in_frame(0)[1]);
    EXPECT_EQ("CloseWindow", window_double::calls().back().name);
}

// The screen the menu is laid out on, however the window came to cover the monitor, or not.
TEST_F(main_test, the_layout_follows_the_monitor_when_covered_else_the_window) {
    struct Case {
        std::string label;
        bool layer_covers; // a faster mode of the monitor's size: the layer's borderless cover
        bool fullscreen_works;
        std::string play_button;
    };
    const Case cases[] = {
        {"full screen", false, true, "DrawRectangleRec(840 472.5 240 135 | 0 121 241 255)"},
        {"the layer's cover", true, true, "DrawRectangleRec(840 472.5 240 135 | 0 121 241 255)"},
        {"no full screen", false, false, "DrawRectangleRec(131.5 102 37 29 | 0 121 241 255)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        window_double::reset();
        window_double::set_measure_text([](std::string_view, int) { return 40; });
        window_double::set_layer_covers_monitor(c.layer_covers);
        window_double::set_fullscreen_works(c.fullscreen_works);
        window_double::script_close(1);
        EXPECT_EQ(0, run_arena());
        // Once the layer covered the monitor, full screen would switch its video mode.
        EXPECT_EQ(c.layer_covers ? 0u : 1u, window_double::calls_named("ToggleFullscreen").size());
        EXPECT_EQ(c.play_button, window_double::drawn_in_frame(0)[1]);
    }
}

TEST_F(main_test, a_window_that_did_not_open_ends_the_program_with_one_line) {
    window_double::set_window_opens(false);
    EXPECT_EXIT(run_arena(), testing::ExitedWithCode(1),
                "^Combat Vorrhal: cannot open a window: .*\n$");
}

// The console is gone: the fight ends at its next read, and so does the program, at once.
TEST_F(main_test, a_failed_write_to_standard_output_ends_the_fight_and_the_program) {
    queue_short_fight();
    window_double::script_click(1, on_play);
    window_double::script_close(8);
    Console console("1\n1\n1\n1\n");
    Sink full(1, ENOSPC); // a full disk
    std::streambuf* console_out = std::cout.rdbuf(&full);
    std::ostringstream errors;
    watch_output(std::cout, std::cin, errors);
    const int status = run_arena();
    stop_watching_output();
    std::cout.rdbuf(console_out);
    EXPECT_EQ(1, status);
    EXPECT_EQ("Combat Vorrhal: cannot write to standard output: No space left on device\n",
              errors.str());
    EXPECT_EQ(3, window_double::frames_ended()); // menu, combat interface, one after the fight
    EXPECT_EQ("CloseWindow", window_double::calls().back().name);
    EXPECT_EQ("1\n1\n1\n1\n", console.unread()); // not one turn read
}

TEST_F(main_test, each_frame_redraws_the_menu_on_black_until_a_close_request) {
    window_double::script_close(3);
    EXPECT_EQ(0, run_arena());
    EXPECT_EQ(3, window_double::frames_ended());
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(menu_frame, window_double::drawn_in_frame(frame)) << "frame " << frame;
    }
    EXPECT_FALSE(window_double::hit_frame_limit());
}

TEST_F(main_test, clicks_that_start_nothing) {
    struct Case {
        std::string label;
        Vector2 where;
        int button;
    };
    const Case cases[] = {
        {"left on Options", on_options, MOUSE_BUTTON_LEFT},
        {"left outside every button", {10, 10}, MOUSE_BUTTON_LEFT},
        {"left just right of Play", {1080, 540}, MOUSE_BUTTON_LEFT},
        {"right on Play", on_play, MOUSE_BUTTON_RIGHT},
        {"middle on Quit", on_quit, MOUSE_BUTTON_MIDDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        window_double::reset();
        window_double::set_measure_text([](std::string_view, int) { return 40; });
        window_double::script_mouse(1, c.where);
        window_double::script_press(1, c.button);
        window_double::script_close(4);
        Console console;
        EXPECT_EQ(0, run_arena());
        EXPECT_EQ("", console.output());
        EXPECT_EQ(4, window_double::frames_ended());
        EXPECT_EQ(menu_frame, window_double::drawn_in_frame(3));
    }
}

TEST_F(main_test, quit_ends_the_loop_after_that_frame_is_drawn) {
    window_double::script_click(2, on_quit);
    EXPECT_EQ(0, run_arena());
    EXPECT_EQ(3, window_double::frames_ended());
    EXPECT_EQ(menu_frame, window_double::drawn_in_frame(2));
    const std::vector<window_double::Call> asked = window_double::calls_named("WindowShouldClose");
    EXPECT_EQ(3u, asked.size()); // not asked again once running is false
    EXPECT_EQ("CloseWindow", window_double::calls().back().name);
}

TEST_F(main_test, play_runs_one_fight_then_the_menu_stays_empty) {
    queue_short_fight();
    window_double::script_click(1, on_play);
    window_double::script_click(3, on_play);
    window_double::script_click(4, on_quit);
    window_double::script_close(6);
    Console console("0\n");
    EXPECT_EQ(0, run_arena());

    // The click's frame: the combat interface's own frame comes first, inside the input step.
    const std::vector<std::string> in_frame_1 = names(window_double::calls_in_frame(1));
    const auto press = std::find(in_frame_1.begin(), in_frame_1.end(), "IsMouseButtonPressed");
    ASSERT_NE(in_frame_1.end(), press);
    const std::vector<std::string> after_click(press, in_frame_1.end());
    EXPECT_EQ(1, std::count(after_click.begin(), after_click.end(), "BeginDrawing"));
    EXPECT_EQ("EndDrawing", after_click.back());
    // The window stops waiting for events before that frame: its EndDrawing must not block.
    const auto in_fight = std::find(after_click.begin(), after_click.end(), "window_in_fight");
    EXPECT_LT(in_fight, std::find(after_click.begin(), after_click.end(), "BeginDrawing"));
    EXPECT_EQ("window_in_fight(true)", window_double::calls_named("window_in_fight").at(0).text());
    // Once that frame is presented the window steps aside for the terminal, and nothing else
    // touches it while the fight runs: the next calls give the menu its waiting back and draw
    // the loop's own frame.
    const std::vector<std::string> in_frame_2 = names(window_double::calls_in_frame(2));
    ASSERT_LE(3u, in_frame_2.size());
    EXPECT_EQ("MinimizeWindow", in_frame_2[0]);
    EXPECT_EQ("window_in_fight", in_frame_2[1]);
    EXPECT_EQ("window_in_fight(false)", window_double::calls_named("window_in_fight").at(1).text());
    EXPECT_EQ("BeginDrawing", in_frame_2[2]);
    EXPECT_EQ(1u, window_double::calls_named("MinimizeWindow").size());
    EXPECT_EQ("DrawRectangleRec(886 533.5 148 13 | 230 41 55 255)",
              window_double::drawn_in_frame(1)[3]);

    // The frame after the fight, and every one after it: black, no buttons, clicks ignored.
    for (int frame = 2; frame < 6; ++frame) {
        EXPECT_EQ(std::vector<std::string>{"ClearBackground(0 0 0 255)"},
                  window_double::drawn_in_frame(frame))
            << "frame " << frame;
    }
    EXPECT_EQ(6, window_double::frames_ended());
    EXPECT_EQ(0u, console.output().find("50/50\n45/50\n\nTovin le dieu\n"));
    EXPECT_EQ(1u, scripted_random::choice_requests().size());
}

// The menu's waiting rule as the game meets it: every frame of the menu waits for the window's
// next event, but for the first, the one after a left press and the first after a fight, in any
// of which the loop may end: a wait there could be for an event that never comes.
TEST_F(main_test, the_menu_waits_for_events_but_never_in_a_frame_that_may_be_its_last) {
    struct Case {
        std::string label;
        Vector2 where;
        int button;
        int press_frame; // -1: none
        int close_frame; // -1: none; the loop ends otherwise
        enum { none, ended_by_input, closed } fight;
        std::string waits; // frame_waits()
    };
    const Case cases[] = {
        {"left alone", {}, MOUSE_BUTTON_LEFT, -1, 4, Case::none, "-www"},
        {"Quit", on_quit, MOUSE_BUTTON_LEFT, 2, -1, Case::none, "-w-"},
        {"a click that starts nothing", on_options, MOUSE_BUTTON_LEFT, 2, 4, Case::none, "-w-w"},
        {"the right button on Quit", on_quit, MOUSE_BUTTON_RIGHT, 2, 4, Case::none, "-www"},
        // The combat interface's frame is the fight's own, which never waits.
        {"Play, the fight ended by its input", on_play, MOUSE_BUTTON_LEFT, 1, 4,
         Case::ended_by_input, "---w"},
        {"Play, the window closed during the fight", on_play, MOUSE_BUTTON_LEFT, 1, -1,
         Case::closed, "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        window_double::reset();
        window_double::set_measure_text([](std::string_view, int) { return 40; });
        if (c.press_frame >= 0) {
            window_double::script_mouse(c.press_frame, c.where);
            window_double::script_press(c.press_frame, c.button);
        }
        if (c.close_frame >= 0) {
            window_double::script_close(c.close_frame);
        }
        if (c.fight != Case::none) {
            queue_short_fight();
        }
        if (c.fight == Case::closed) {
            window_double::set_frames_after_script(100); // only the close ends the loop
            window_double::on_poll([](int poll) {
                if (poll == 1) {
                    window_double::script_close(window_double::frames_ended());
                }
            });
        }
        Console console(c.fight == Case::ended_by_input ? "0\n" : "");
        std::optional<PipedInput> input; // nobody types into it: only the close ends the fight
        if (c.fight == Case::closed) {
            input.emplace(std::cin);
        }
        EXPECT_EQ(0, run_arena());
        EXPECT_EQ(c.waits, frame_waits());
        // The fight's reads tend the window, waiting for input only, and a close ends the wait.
        const std::string polls = waits_of("PollInputEvents");
        EXPECT_EQ(std::string(polls.size(), '-'), polls);
        if (c.fight == Case::closed) {
            EXPECT_FALSE(polls.empty());
        }
        EXPECT_FALSE(window_double::hit_frame_limit());
    }
}

TEST_F(main_test, handle_menu_keeps_the_roster_and_changes_the_hero) {
    InitWindow(300, 233, "test");
    const std::vector<int> screen = {1920, 1080};
    std::vector<Button> buttons;
    for (const MenuEntry& entry : menu_entries()) {
        buttons.push_back(create_button(entry.type, entry.size, entry.anchor, entry.label, screen));
    }
    Player hero = fresh_hero();
    std::vector<Ennemy> roster = fresh_roster();
    bool running = true;

    window_double::script_click(0, on_play);
    // Tsunami at both enemies, then leave at the next turn menu: three enemy turns.
    queue_short_fight();
    queue_short_fight();
    scripted_random::queue_choice({0}); // Coindithai's Bubble, which never misses
    Console console("2 0 2 1 0\n");
    handle_menu(buttons, hero, roster, running, screen);
    EXPECT_TRUE(buttons.empty());
    EXPECT_TRUE(running);
    EXPECT_EQ(45, hero.health);
    EXPECT_EQ(42, hero.mana);
    ASSERT_EQ(3u, roster.size());
    EXPECT_EQ(60, roster[1].shield);
    EXPECT_EQ(15, roster[2].shield);
    EXPECT_EQ(30, roster[2].health);
}
