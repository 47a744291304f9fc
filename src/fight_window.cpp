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
// The fight asks the window manager to minimise the window so that the terminal it is played in
// comes to the front with the keyboard. One that offers to minimise it (stacking ones) does so,
// if late when busy: the window waits for that, up to a bound. One that does not offer it (tiling
// ones never minimise) leaves the window in front, and the window then makes way itself once a
// short wait has shown nothing happening. Minimised, or without the keyboard, the window has
// handed over.
constexpr double MAKE_WAY_AFTER_S = 0.25;
constexpr double MAKE_WAY_AFTER_OFFER_S = 3.0;

// raylib forgets a close request at its next poll, so it is kept, looked at after every poll.
bool close_asked(FightWindow& window) {
    window.closed = window.closed || WindowShouldClose();
    return window.closed;
}

} // namespace

bool tend_window(FightWindow& window) {
    // The last poll may have been a frame's (arena's bar, drawn before the fight's first read).
    if (close_asked(window)) {
        return false;
    }
    PollInputEvents();
    if (close_asked(window)) {
        return false;
    }
    const bool minimized = IsWindowMinimized();
    const bool focused = IsWindowFocused();
    // raylib cannot show a frame again without drawing it: a window that comes back or is
    // uncovered gets its picture drawn anew (the SDL2 layer presents the one it kept itself).
    const bool exposed = window_exposed();
    const bool back = exposed || (window.known && ((window.was_minimized && !minimized) ||
                                                   (focused && !window.was_focused)));
    window.known = true;
    window.was_minimized = minimized;
    window.was_focused = focused;
    if (window.handing_over) {
        const double waited = GetTime() - window.asked_at;
        if (minimized || !focused) {
            window.handing_over = false;
        } else if (waited >= MAKE_WAY_AFTER_S &&
                   (waited >= MAKE_WAY_AFTER_OFFER_S || !window_minimize_offered())) {
            window.handing_over = false;
            window_make_way();
        }
    }
    if (back && window.picture) {
        window.picture();
        return !close_asked(window); // the frame polled the window too
    }
    return true;
}

bool fight_in_window(FightPicture picture, const std::function<void()>& fight) {
    FightWindow window{std::move(picture)};
    // Both programs' fights ask at once (arena after the bar's one frame).
    window.handing_over = true;
    window.asked_at = GetTime();
    window_in_fight(true);
    const int events = window_events_fd();
    set_input_wait([&window] { return tend_window(window); },
                   events >= 0 ? TEND_SAFETY_MS : TEND_PERIOD_MS, events,
                   {window_events_before_sleep, window_events_after_sleep});
    fight();
    set_input_wait(nullptr, TEND_PERIOD_MS);
    window_in_fight(false);
    return output_failed() || window.closed;
}
