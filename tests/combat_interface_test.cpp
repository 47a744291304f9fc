// The combat interface, on the recording double.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "combat_interface.hpp"
#include "console.hpp"
#include "fight_fixture.hpp"
#include "fighters.hpp"
#include "scripted_random.hpp"
#include "window_double.hpp"

namespace {

// Draws the combat interface on the recording window and compares its single frame, its printed
// text and the hero's health with fixed values, once with enemies and once without.
class combat_interface_test : public fight_fixture {};

// The bar is centred on 960, 540, the middle of 1920 by 1080: its frame starts at 960 - 75 = 885
// and 540 - 7.5 = 532.5. The label still says 50/50 because the toll is taken after the bar is
// built.
const std::vector<std::string> full_health_frame = {
    "ClearBackground(0 0 0 255)",
    "DrawRectangleRec(0 0 50 50 | 253 249 0 255)",
    "DrawRectangleRec(885 532.5 150 15 | 255 255 255 255)",
    "DrawRectangleRec(886 533.5 148 13 | 230 41 55 255)",
    "DrawTextEx(default | \"50/50\" | 948 535 | 10 2 | 253 249 0 255)",
};

} // namespace

TEST_F(combat_interface_test, one_frame_with_the_bar_then_the_toll) {
    for (bool with_party : {true, false}) {
        SCOPED_TRACE(with_party ? "with the party" : "with no enemies");
        window_double::reset();
        // An odd width shows the integer halving: 25 / 2 is 12, so the label starts at 960 - 12 =
        // 948 and not at 947.5.
        window_double::set_measure_text([](std::string_view, int) { return 25; });
        InitWindow(300, 233, "test");
        // Each round works on a copy, or the second would start at 45 health.
        Player fresh = hero;
        std::vector<Ennemy> enemies = with_party ? roster : std::vector<Ennemy>{};
        Console console;
        display_combat_interface(fresh, enemies, {1920, 1080});
        EXPECT_EQ("50/50\n45/50\n", console.output());
        EXPECT_EQ(45, fresh.health);
        EXPECT_EQ(1, window_double::frames_ended());
        EXPECT_EQ(1u, window_double::calls_named("BeginDrawing").size());
        EXPECT_EQ(full_health_frame, window_double::drawn_in_frame(0));
    }
}
