// What an X protocol error does to the game, on every backend: Xlib's own handler (one per
// process) ends the program on any error, even one that a window manager's race provokes
// inside the window library on a window that is not the game's.
#ifndef ARENA_X_ERRORS_HPP
#define ARENA_X_ERRORS_HPP

namespace x_errors {

// Before the window library opens its connection: from then on a BadWindow or BadDrawable
// error on a resource another client made (a window manager's frame, destroyed while the
// library still named it) is let pass; any other error prints one line on standard error,
// "Combat Vorrhal: X error: <Xlib's text> (request <major>.<minor>, resource 0x<id>)", and
// ends the program with status 1. Libraries that set a handler of their own for a while and
// then restore the one they found keep this one in place.
void pass_foreign_window_errors();

} // namespace x_errors

#endif
