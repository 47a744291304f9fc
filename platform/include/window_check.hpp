// The check the game makes before InitWindow: raylib 5.5 crashes when no window can be opened,
// so on that backend this finds out first.
#ifndef ARENA_WINDOW_CHECK_HPP
#define ARENA_WINDOW_CHECK_HPP

// Returns when a window can be opened. Otherwise prints one line on standard error naming the
// cause and exits with status 1. On raylib, from then on a lost connection to the X display
// ends the program with the game's lost-display line and status 1. The SDL2 layer (which does
// both itself) and the test double need no check and return.
void require_window_possible();

#endif
