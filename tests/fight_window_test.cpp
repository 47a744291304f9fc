// The window while the fight waits for the player, on the recording double: tended at every
// wait, drawn again when it comes back, and closed by the player as the end of input would end
// the fight.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console.hpp"
#include "fight_window.hpp"
#include "fighters.hpp"
#include "main.hpp"
#include "menu_fixture.hpp"
#include "piped_input.hpp"
#include "window_double.hpp"

namespace {

class fight_window_test : public menu_fixture {
protected:
    // arena's menu on a 1920 by 1080 screen, clicked on "Play" in its first frame; the fight's
    // reads wait on a pipe nobody types into (or one already closed), and each poll of the
    // window may change it. Returns what the fight printed.
    // close_frame not 0: the double forgets a close request at the next poll, as raylib does;
    // above 0, one arrives in the poll that ends that frame.
    std::string play_fight(bool& running, bool input_ended, std::function<void(int poll)> on_poll,
                           int close_frame = 0) {
        window_double::reset();
        if (close_frame != 0) {
            window_double::forget_close_at_next_poll(true);
        }
        if (close_frame > 0) {
            window_double::script_close(close_frame);
        }
        window_double::set_measure_text([](std::string_view, int) { return 40; });
        window_double::set_frames_after_script(100); // only the test closes the window
        InitWindow(300, 233, "test");
        std::vector<Button> buttons;
        for (const MenuEntry& entry : menu_entries()) {
            buttons.push_back(
                create_button(entry.type, entry.size, entry.anchor, entry.label, screen));
        }
        Player hero = fresh_hero();
        std::vector<Ennemy> roster = fresh_roster();
        window_double::script_click(0, on_play);
        window_double::on_poll(std::move(on_poll));
        queue_short_fight();
        Console console;
        PipedInput input(std::cin);
        if (input_ended) {
            input.end();
        }
        running = true;
        handle_menu(buttons, hero, roster, running, screen);
        EXPECT_EQ(45, hero.health);
        return console.output();
    }
    const std::vector<int> screen = {1920, 1080};
};

} // namespace

TEST_F(fight_window_test, a_window_that_comes_back_gets_its_picture_drawn_again) {
    struct Case {
        std::string label;
        std::vector<std::pair<bool, bool>> states; // minimised, focused: at each step
        int drawn;
        std::size_t exposed_at = SIZE_MAX; // the step before which the window lost its picture
    };
    const Case cases[] = {
        {"shown and focused throughout", {{false, true}, {false, true}, {false, true}}, 0},
        {"minimised, then restored", {{false, true}, {true, false}, {false, true}}, 1},
        {"the focus lost and given back", {{false, true}, {false, false}, {false, true}}, 1},
        {"minimised for good", {{false, true}, {true, false}, {true, false}}, 0},
        {"back twice", {{true, false}, {false, true}, {true, false}, {false, true}}, 2},
        // What the window was before the first step is not known: no picture for it.
        {"unfocused, then focused at the first step", {{false, true}}, 0},
        {"uncovered", {{false, true}, {false, true}, {false, true}}, 1, 1},
        {"uncovered at the first step", {{false, true}}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        window_double::reset();
        InitWindow(300, 233, "test");
        window_double::set_frames_after_script(100); // only the test closes the window
        int drawn = 0;
        FightWindow window{[&drawn] {
            BeginDrawing();
            EndDrawing();
            ++drawn;
        }};
        window_double::set_window_focused(false);
        for (std::size_t step = 0; step < c.states.size(); ++step) {
            window_double::set_window_minimized(c.states[step].first);
            window_double::set_window_focused(c.states[step].second);
            if (step == c.exposed_at) {
                window_double::expose_window();
            }
            EXPECT_TRUE(tend_window(window));
        }
        EXPECT_EQ(c.drawn, drawn);
        EXPECT_EQ(c.drawn, window_double::frames_ended());
        EXPECT_EQ(c.states.size(), window_double::calls_named("PollInputEvents").size());
        EXPECT_FALSE(window.closed);
    }
}

TEST_F(fight_window_test, a_window_left_in_front_makes_way_for_the_terminal) {
    struct Step {
        double time; // GetTime at the step; the fight asked to minimise at 10 s
        bool minimized;
        bool focused;
    };
    struct Case {
        std::string label;
        bool offered; // the window manager offers to minimise the window
        std::vector<Step> steps;
        std::size_t made_way; // window_make_way calls
    };
    const Case cases[] = {
        {"a tiling window manager: left in front, focused",
         false,
         {{10.1, false, true}, {10.3, false, true}, {11.0, false, true}},
         1},
        {"first seen late, still in front", false, {{12.0, false, true}, {13.0, false, true}}, 1},
        {"still early", false, {{10.1, false, true}, {10.2, false, true}}, 0},
        {"minimised at once, as a stacking window manager does",
         true,
         {{10.1, true, false}, {10.3, true, false}},
         0},
        {"minimised late by a busy window manager that offered it",
         true,
         {{10.3, false, true}, {11.5, false, true}, {12.0, true, true}, {14.0, true, true}},
         0},
        {"offered, but never minimised",
         true,
         {{10.3, false, true}, {12.0, false, true}, {13.1, false, true}, {14.0, false, true}},
         1},
        {"the keyboard handed on without minimising", false, {{10.3, false, false}}, 0},
        {"minimised after it made way", false, {{10.3, false, true}, {10.4, true, false}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        window_double::reset();
        InitWindow(300, 233, "test");
        window_double::set_frames_after_script(100);
        window_double::set_minimize_offered(c.offered);
        FightWindow window{[] {}};
        window.handing_over = true;
        window.asked_at = 10.0;
        for (const Step& step : c.steps) {
            window_double::set_time(step.time);
            window_double::set_window_minimized(step.minimized);
            window_double::set_window_focused(step.focused);
            EXPECT_TRUE(tend_window(window));
        }
        EXPECT_EQ(c.made_way, window_double::calls_named("window_make_way").size());
    }
}

TEST_F(fight_window_test, the_fight_makes_way_once_after_asking_to_minimise) {
    bool running = true;
    play_fight(running, false, [](int poll) {
        window_double::set_time(poll * 0.2); // the window manager keeps the window in front
        if (poll == 4) {
            window_double::script_close(window_double::frames_ended());
        }
    });
    std::vector<std::string> order;
    for (const window_double::Call& call : window_double::calls()) {
        if (call.name == "MinimizeWindow" || call.name == "window_make_way" ||
            call.name == "window_in_fight") {
            order.push_back(call.text());
        }
    }
    const std::vector<std::string> expected = {"window_in_fight(true)", "MinimizeWindow()",
                                               "window_make_way()", "window_in_fight(false)"};
    EXPECT_EQ(expected, order);
}

TEST_F(fight_window_test, a_close_request_ends_the_wait_and_is_kept) {
    struct Case {
        std::string label;
        bool asked_in_picture; // asked during the picture's own frame, which polls too
    };
    for (const Case& c : {Case{"between two steps", false}, Case{"while drawing", true}}) {
        SCOPED_TRACE(c.label);
        window_double::reset();
        InitWindow(300, 233, "test");
        FightWindow window{[&c] {
            BeginDrawing();
            EndDrawing();
            if (c.asked_in_picture) {
                window_double::script_close(window_double::frames_ended());
            }
        }};
        EXPECT_TRUE(tend_window(window));
        if (c.asked_in_picture) {
            window_double::set_window_minimized(true);
            EXPECT_TRUE(tend_window(window));
            window_double::set_window_minimized(false);
        } else {
            window_double::script_close(window_double::frames_ended());
        }
        EXPECT_FALSE(tend_window(window));
        EXPECT_TRUE(window.closed);
    }
}

TEST_F(fight_window_test, arena_shows_its_bar_through_the_fight_and_a_close_ends_the_game) {
    bool running = true;
    // The same fight with its input ended at once, as a reference.
    const std::string ended =
        play_fight(running, true, [](int poll) { ADD_FAILURE() << "poll " << poll; });
    EXPECT_TRUE(running);

    const std::string closed = play_fight(running, false, [](int poll) {
        window_double::set_window_minimized(poll == 1); // minimised, then brought back
        if (poll == 3) {
            window_double::script_close(window_double::frames_ended());
        }
    });
    EXPECT_FALSE(running); // the menu loop ends at once
    EXPECT_EQ(ended, closed);
    // The bar's frame, drawn again when the window came back: as it was, labelled 50/50.
    EXPECT_EQ(2, window_double::frames_ended());
    EXPECT_EQ(window_double::drawn_in_frame(0), window_double::drawn_in_frame(1));
    EXPECT_NE(std::string::npos, window_double::drawn_in_frame(1).back().find("\"50/50\""));
    EXPECT_EQ(3u, window_double::calls_named("PollInputEvents").size());
}

TEST_F(fight_window_test, a_close_that_raylib_forgets_at_its_next_poll_still_ends_the_fight) {
    bool running = true;
    const std::string ended = play_fight(running, true, [](int) {});
    struct Case {
        std::string label;
        int close_frame;     // scripted ahead: the close comes in the poll that ends this frame
        int close_poll;      // or in the fight's poll of this number, ending the frame after
        int restored_at = 0; // the poll at which the minimised window comes back (0: never)
    };
    const Case cases[] = {
        {"in the bar's frame, before the fight's first read", 1, 0},
        {"at a read's own poll", -1, 2},
        {"in the frame drawn when the window comes back", -1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string closed = play_fight(
            running, false,
            [&c](int poll) {
                window_double::set_window_minimized(c.restored_at != 0 && poll < c.restored_at);
                if (poll == c.close_poll) {
                    // Due at the end of this poll, or of the frame drawn right after it.
                    window_double::script_close(window_double::frames_ended() +
                                                (c.restored_at == poll ? 1 : 0));
                }
                if (poll > 6) { // the close was lost: end the fight all the same
                    ADD_FAILURE() << "still waiting at poll " << poll;
                    window_double::forget_close_at_next_poll(false);
                }
            },
            c.close_frame);
        EXPECT_FALSE(running);
        EXPECT_EQ(ended, closed);
    }
}

// On a layer that gives the window's connection, the fight's wait sleeps on it between the
// layer's hooks: events the layer holds already are handled without a sleep, and the window is
// tended as soon as its connection has events.
TEST_F(fight_window_test, the_wait_sleeps_on_the_window_connection_between_the_layer_hooks) {
    window_double::reset();
    InitWindow(300, 233, "test");
    int events[2] = {-1, -1};
    ASSERT_EQ(0, pipe(events));
    ASSERT_EQ(1, write(events[1], "e", 1));
    window_double::set_window_events(events[0], 1);
    PipedInput input(std::cin);
    window_double::on_poll([&](int poll) {
        if (poll == 2) { // the poll the connection woke
            char event = 0;
            EXPECT_EQ(1, read(events[0], &event, 1));
            input.type("4\n");
        }
    });
    int number = 0;
    EXPECT_FALSE(fight_in_window({}, [&number] { std::cin >> number; }));
    EXPECT_EQ(4, number);
    std::vector<std::string> steps;
    for (const window_double::Call& call : window_double::calls()) {
        if (call.name.rfind("window_events_", 0) == 0 || call.name == "PollInputEvents") {
            steps.push_back(call.text() + (call.result.empty() ? "" : " -> " + call.result));
        }
    }
    const std::vector<std::string> expected = {"window_events_before_sleep() -> false",
                                               "PollInputEvents()",
                                               "window_events_before_sleep() -> true",
                                               "window_events_after_sleep(true)",
                                               "PollInputEvents()",
                                               "window_events_before_sleep() -> true",
                                               "window_events_after_sleep(false)"};
    EXPECT_EQ(expected, steps);
    close(events[0]);
    close(events[1]);
}
