// What both programs' menu tests share: a fresh window double and scripted draws for each
// test, the pointer positions of the buttons, and the menu's frame on a 1920 by 1080 screen,
// which both programs must draw alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "raylib.h"
#include "scripted_random.hpp"
#include "window_double.hpp"

class menu_fixture : public testing::Test {
protected:
    void SetUp() override {
        window_double::reset();
        window_double::set_measure_text([](std::string_view, int) { return 40; });
        scripted_random::reset();
    }
    void TearDown() override { EXPECT_EQ(0u, scripted_random::pending()); }

    // Arzkalin's turn in the pass where a short fight ends: Rolling Rock, missed.
    static void queue_short_fight() {
        scripted_random::queue_choice({1});
        scripted_random::queue_success({false});
    }

    // One letter for each call NAME (EndDrawing, PollInputEvents) so far: 'w' where the menu's
    // waiting rule made it wait for the window's next event, '-' where not.
    static std::string waits_of(std::string_view name) {
        std::string waits;
        for (const window_double::Call& call : window_double::calls_named(name)) {
            waits += call.args == "waits" ? 'w' : '-';
        }
        return waits;
    }
    static std::string frame_waits() { return waits_of("EndDrawing"); }
};

inline const Vector2 on_play = {960, 540};
inline const Vector2 on_options = {960, 640};
inline const Vector2 on_quit = {960, 750};

inline const std::vector<std::string> menu_frame = {
    "ClearBackground(0 0 0 255)",
    "DrawRectangleRec(840 472.5 240 135 | 0 121 241 255)",
    "DrawTextEx(default | \"Play\" | 940 527.5 | 25 2 | 0 0 0 255)",
    "DrawRectangleRec(900 614.5 120 67 | 130 130 130 255)",
    "DrawTextEx(default | \"Options\" | 940 638 | 20 2 | 0 0 0 255)",
    "DrawRectangleRec(900 722.5 120 67 | 230 41 55 255)",
    "DrawTextEx(default | \"Quit\" | 940 746 | 20 2 | 255 255 255 255)",
};
