// The game's window, as both programs open it.
#pragma once

#include <vector>

// Opens the 300 by 233 window titled "Combat Vorrhal", switches it to full screen and returns
// the screen size pair (width, height) the menu is laid out on: the monitor's size when full
// screen, else the window's. Exits with status 1 and one line on standard error when no window
// can be opened.
std::vector<int> open_game_window();
