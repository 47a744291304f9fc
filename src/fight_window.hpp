// The window while the console fight waits for the player: its events handled as they come so
// that it keeps answering its window manager, drawn again when it comes back, and closed by the
// player as the end of input would end the fight. Shared by both programs.
#pragma once

#include <functional>

// Draws, as one whole frame, what the window shows through the fight.
using FightPicture = std::function<void()>;

// From now until release_window: every wait of the fight for standard input tends the window
// (tend_window) whenever it has events, and a few times a second anyway.
void keep_window_in_fight(FightPicture picture);

// One step of that wait: handles the window's events, and draws the picture again when the
// window is restored, gets the focus back or is uncovered. False once the player has asked the
// window to close (the close button or Escape): the wait ends as at the end of input.
bool tend_window();

// Reads block again; the picture is dropped.
void release_window();

// Whether the player asked the window to close during the last fight.
bool window_closed_in_fight();

// The rule after a fight, both programs': the game ends with the fight when nobody can see what
// it printed (a write to standard output failed) or the player closed the window during it.
bool fight_ends_the_game();

// One fight as both programs play it from their menus: the window kept alive and showing picture
// (keep_window_in_fight), the fight, the window released; then the rule above.
bool fight_in_window(FightPicture picture, const std::function<void()>& fight);
