// Tests of the menu's waiting rule, step by step as a backend applies it.
#include "event_waiting.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(event_waiting_test, frames_wait_in_the_menu_but_not_where_the_loop_may_end) {
    // Steps: "menu" and "fight" (window_in_fight), "poll" and "press" (a poll without or with a
    // left press). After each, whether the next frame waits: 'w' or '-'.
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::string waits;
    };
    const Case cases[] = {
        {"before the window opens", {"poll", "poll"}, "--"},
        {"the menu: every frame after the first", {"menu", "poll", "poll"}, "-ww"},
        {"not in the frame after a left press", {"menu", "poll", "press", "poll"}, "-w-w"},
        {"never in the fight, pressed or not", {"menu", "poll", "fight", "poll", "press"}, "-w---"},
        {"not in the first frame after a fight", {"fight", "poll", "menu", "poll"}, "---w"},
        {"a press in the fight's last poll", {"fight", "press", "menu", "poll"}, "---w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        event_waiting::Waiting waiting;
        std::string waits;
        for (const std::string& step : c.steps) {
            if (step == "menu" || step == "fight") {
                event_waiting::set_in_fight(waiting, step == "fight");
            } else {
                event_waiting::polled(waiting, step == "press");
            }
            waits += waiting.next_frame ? 'w' : '-';
        }
        EXPECT_EQ(waits, c.waits);
    }
}

} // namespace
