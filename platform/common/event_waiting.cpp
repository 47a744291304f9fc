// The menu's waiting rule.
#include "event_waiting.hpp"

namespace event_waiting {

void set_in_fight(Waiting& waiting, bool in_fight) {
    waiting.menu = !in_fight;
    // Clears a wait that an earlier poll granted; only the next polled call can grant another.
    waiting.next_frame = false;
}

void polled(Waiting& waiting, bool left_pressed) {
    waiting.next_frame = waiting.menu && !left_pressed;
}

} // namespace event_waiting
