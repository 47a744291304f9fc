// arena_basic's button, menu and fight entry, on the recording double.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basic_combat.hpp"
#include "basic_main.hpp"
#include "console.hpp"
#include "constants.hpp"
#include "fighters.hpp"
#include "menu_fixture.hpp"
#include "piped_input.hpp"
#include "scripted_random.hpp"
#include "window_double.hpp"

using basic_test = menu_fixture;

TEST_F(basic_test, the_menu_is_arenas_menu) {
    window_double::script_close(2);
    EXPECT_EQ(0, run_arena_basic());
    EXPECT_EQ(menu_frame, window_double::drawn_in_frame(0));
    EXPECT_EQ(menu_frame, window_double::drawn_in_frame(1));
    EXPECT_EQ("300 233 \"Combat Vorrhal\"", window_double::calls_named("InitWindow")[0].args);
}

TEST_F(basic_test, a_button_refers_to_its_callers_characters) {
    InitWindow(300, 233, "test");
    const char* const label = "Play";
    const Button button =
        create_button(BUTTON_BASIC, BUTTON_BIG, {0.5f, 0.5f}, label, {1920, 1080});
    const Button copy = button;
    EXPECT_EQ(label, button.label.content);
    EXPECT_EQ(label, copy.label.content);
    EXPECT_EQ(940.0f, copy.label.position.x);
    BeginDrawing();
    draw_buttons({copy});
    EndDrawing();
    EXPECT_EQ("DrawTextEx(default | \"Play\" | 940 527.5 | 25 2 | 0 0 0 255)",
              window_double::drawn_in_frame(0)[1]);
}

TEST_F(basic_test, play_goes_straight_to_the_fight) {
    queue_short_fight();
    window_double::script_click(1, on_play);
    window_double::script_click(2, on_quit);
    window_double::script_close(4);
    Console console("0\n");
    EXPECT_EQ(0, run_arena_basic());

    // No frame between the click and the end of the fight: after the press, the next drawing
    // call of that frame is the loop's own, on an empty menu.
    const std::vector<window_double::Call> frame = window_double::calls_in_frame(1);
    const auto press = std::find_if(frame.begin(), frame.end(), [](const window_double::Call& c) {
        return c.name == "IsMouseButtonPressed" && c.result == "true";
    });
    ASSERT_NE(frame.end(), press);
    const auto begin = std::find_if(
        press, frame.end(), [](const window_double::Call& c) { return c.name == "BeginDrawing"; });
    ASSERT_NE(frame.end(), begin);
    // The window steps aside for the terminal at once, before the fight; after it, the menu
    // waits for events again.
    EXPECT_EQ("MinimizeWindow", (begin - 2)->name);
    EXPECT_EQ("window_in_fight(false)", (begin - 1)->text());
    EXPECT_EQ(1u, window_double::calls_named("MinimizeWindow").size());
    EXPECT_EQ("ClearBackground", (begin + 1)->name);
    EXPECT_EQ("EndDrawing", (begin + 2)->name);
    for (int f = 1; f < 4; ++f) {
        EXPECT_EQ(std::vector<std::string>{"ClearBackground(0 0 0 255)"},
                  window_double::drawn_in_frame(f));
    }
    EXPECT_EQ(4, window_double::frames_ended());

    // The fight's first screen is the first output, the hero at full health.
    const std::string out = console.output();
    EXPECT_EQ(0u, out.find("\nTovin le dieu\nMage\nXp: 0\nHealth: 50/50\n"));
    EXPECT_EQ(std::string::npos, out.find("45/50"));
}

TEST_F(basic_test, quit_and_other_clicks) {
    window_double::script_click(1, {960, 640}); // Options
    window_double::script_click(2, {5, 5});
    window_double::script_click(3, on_quit);
    Console console;
    EXPECT_EQ(0, run_arena_basic());
    EXPECT_EQ(4, window_double::frames_ended());
    EXPECT_EQ(menu_frame, window_double::drawn_in_frame(3));
    EXPECT_EQ("", console.output());
}

TEST_F(basic_test, fight_entry_keeps_the_roster_and_changes_the_hero) {
    Player hero = fresh_hero();
    std::vector<Ennemy> roster = fresh_roster();
    queue_short_fight();
    queue_short_fight();
    scripted_random::queue_choice({0}); // Coindithai's Bubble, which never misses
    Console console("2 0 2 1 0\n");
    init_combat(hero, roster);
    EXPECT_EQ(50, hero.health);
    EXPECT_EQ(42, hero.mana);
    ASSERT_EQ(3u, roster.size());
    EXPECT_EQ(60, roster[1].shield);
    EXPECT_EQ(15, roster[2].shield);
    EXPECT_EQ(0, window_double::frames_ended());
}

// arena_basic's fight draws no frame of its own: the click's frame is the first after the fight,
// and whether the fight ended by its input or by a close, it does not wait for an event.
TEST_F(basic_test, the_frame_after_the_fight_never_waits_for_events) {
    struct Case {
        std::string label;
        bool closed; // during the fight; else its input ends it
        std::string waits;
    };
    for (const Case& c : {Case{"the fight ended by its input", false, "--w"},
                          Case{"the window closed during the fight", true, "--"}}) {
        SCOPED_TRACE(c.label);
        window_double::reset();
        window_double::set_measure_text([](std::string_view, int) { return 40; });
        queue_short_fight();
        window_double::script_click(1, on_play);
        Console console(c.closed ? "" : "0\n");
        std::optional<PipedInput> input; // nobody types into it: only the close ends the fight
        if (c.closed) {
            window_double::set_frames_after_script(100); // only the close ends the loop
            window_double::on_poll([](int poll) {
                if (poll == 2) { // a poll of the fight's after another
                    window_double::script_close(window_double::frames_ended());
                }
            });
            input.emplace(std::cin);
        } else {
            window_double::script_close(3);
        }
        EXPECT_EQ(0, run_arena_basic());
        EXPECT_EQ(c.waits, frame_waits());
        const std::string polls = waits_of("PollInputEvents"); // the fight's: never waiting
        EXPECT_EQ(std::string(polls.size(), '-'), polls);
        EXPECT_FALSE(window_double::hit_frame_limit());
    }
}

TEST_F(basic_test, the_menu_shows_through_the_fight_and_a_close_ends_the_game) {
    window_double::set_frames_after_script(100); // only the test closes the window
    queue_short_fight();
    window_double::script_click(1, on_play);
    window_double::on_poll([](int poll) {
        window_double::set_window_focused(poll != 1); // the focus lost, then given back
        if (poll == 3) {
            window_double::script_close(window_double::frames_ended());
        }
    });
    Console console;
    PipedInput input(std::cin);
    EXPECT_EQ(0, run_arena_basic());

    // Drawn again when the window got the focus back: the menu as it was clicked.
    EXPECT_EQ(menu_frame, window_double::drawn_in_frame(1));
    // The loop ends after the frame of the step that ran the fight.
    EXPECT_EQ(3, window_double::frames_ended());
    EXPECT_EQ(std::vector<std::string>{"ClearBackground(0 0 0 255)"},
              window_double::drawn_in_frame(2));
    EXPECT_EQ("CloseWindow", window_double::calls().back().name);
    EXPECT_EQ(0u, console.output().find("\nTovin le dieu\n"));
}
