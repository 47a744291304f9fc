// The menu's waiting rule, which both backends apply and the double records: when EndDrawing
// waits for the window's next event once its frame is out (raylib's event waiting), so that a
// menu nobody touches costs nothing: an uncover, a click, a key, a window manager's ping or
// close wakes it. Free of raylib.h, for the layer on real raylib too.
#ifndef ARENA_EVENT_WAITING_HPP
#define ARENA_EVENT_WAITING_HPP

namespace event_waiting {

// Frames wait in the menu only, from the window's opening on, and never in the frame after a
// left press nor in the first after a fight: the game may end its loop in that frame ("Quit",
// the window closed during the fight), whose wait would then be for an event that may never
// come. While the fight waits for the player its reads tend the window (PollInputEvents, the
// picture's frame), and nothing waits there.
struct Waiting {
    bool menu = false;       // the window is open and the fight not running
    bool next_frame = false; // the next EndDrawing waits
};

// Where window_in_fight is told (window_opened tells it false): the menu or the fight. Either
// way the next frame does not wait.
void set_in_fight(Waiting& waiting, bool in_fight);

// At the end of each poll, with whether it brought a left press, which the game sees in the
// frame that follows.
void polled(Waiting& waiting, bool left_pressed);

} // namespace event_waiting

#endif
