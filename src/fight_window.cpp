// The window tended between the fight's reads of standard input.
#include "fight_window.hpp"

#include <functional>
#include <utility>

#include "raylib.h"
#include "standard_streams.hpp"
#include "window_layer.hpp"

namespace {

// Woken by the window's own events the wait tends the window at once, and every quarter second
// anyway (a library may hold events it has read already); with no descriptor to wait on (a
// backend that gives none), at the pace of the menu's frames, 60 wake-ups a second. Either way
// a window manager's ping is answered well within its patience.
constexpr int TEND_PERIOD_MS = 1000 / 60;
constexpr int TEND_SAFETY_MS = 250;

FightPicture picture;
bool closed = false;
// The window's state at the previous step; unknown before the first step of a fight.
bool known = false;
bool was_minimized = false;
bool was_focused = false;

// raylib forgets a close request at its next poll, so it is kept here, looked at after every
// poll, for the rest of the fight and for the menu loop.
bool close_asked() {
    closed = closed || WindowShouldClose();
    return closed;
}

} // namespace

void keep_window_in_fight(FightPicture shown) {
    picture = std::move(shown);
    closed = false;
    known = false;
    window_in_fight(true);
    const int events = window_events_fd();
    set_input_wait(tend_window, events >= 0 ? TEND_SAFETY_MS : TEND_PERIOD_MS, events);
}

bool tend_window() {
    // The last poll may have been a frame's (arena's bar, drawn before the fight's first read).
    if (close_asked()) {
        return false;
    }
    PollInputEvents();
    if (close_asked()) {
        return false;
    }
    const bool minimized = IsWindowMinimized();
    const bool focused = IsWindowFocused();
    // raylib cannot show a frame again without drawing it: a window that comes back or is
    // uncovered gets its picture drawn anew (the SDL2 layer presents the one it kept itself).
    const bool exposed = window_exposed();
    const bool back =
        exposed || (known && ((was_minimized && !minimized) || (focused && !was_focused)));
    known = true;
    was_minimized = minimized;
    was_focused = focused;
    if (back && picture) {
        picture();
        return !close_asked(); // the frame polled the window too
    }
    return true;
}

void release_window() {
    set_input_wait(nullptr, TEND_PERIOD_MS);
    window_in_fight(false);
    picture = nullptr;
}

bool window_closed_in_fight() { return closed; }

bool fight_ends_the_game() { return output_failed() || window_closed_in_fight(); }

bool fight_in_window(FightPicture shown, const std::function<void()>& fight) {
    keep_window_in_fight(std::move(shown));
    fight();
    release_window();
    return fight_ends_the_game();
}
