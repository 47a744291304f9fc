// The window while the console fight waits for the player: its events handled as they come so
// that it keeps answering its window manager, drawn again when it comes back, and closed by the
// player as the end of input would end the fight. Shared by both programs.
#pragma once

#include <functional>

// Draws, as one whole frame, what the window shows through the fight.
using FightPicture = std::function<void()>;

// The window through one fight.
struct FightWindow {
    FightPicture picture;       // what it shows; nothing is drawn again when empty
    bool closed = false;        // the player asked it to close (kept: raylib forgets it)
    bool known = false;         // whether the two below were read at an earlier step
    bool was_minimized = false; // at the previous step
    bool was_focused = false;
    // Asked to minimise at asked_at (GetTime), and not yet seen minimised or without the
    // keyboard, nor made way.
    bool handing_over = false;
    double asked_at = 0.0;
};

// One step of the fight's wait for the player: handles the window's events, and draws the
// picture again when the window is restored, gets the focus back or is uncovered. While handing
// over, a window the window manager leaves in front makes way for the terminal
// (window_make_way). False once the player has asked the window to close (the close button or
// Escape): the wait ends as at the end of input.
bool tend_window(FightWindow& window);

// One fight as both programs play it from their menus: while it runs, every wait of the fight
// for standard input tends the window (tend_window) whenever the window has events, and at
// least every quarter second; the menu's event waiting is off meanwhile. Returns whether the
// game ends with the fight: nobody can see what it printed (a write to standard output failed)
// or the player closed the window during it.
bool fight_in_window(FightPicture picture, const std::function<void()>& fight);
