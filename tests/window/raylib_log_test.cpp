// Tests of what is printed of real raylib's log.
#include "raylib_log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// raylib prints about 40 lines of its own while opening the window; standard output is the
// fight's, so only warnings and errors are printed, on standard error.
TEST(raylib_log_test, warnings_and_errors_one_line_each_the_rest_dropped) {
    const char* const message = "GLFW: Error: 65544 Description: X11: no display";
    struct Case {
        int level;
        const char* message;
        std::string line;
    };
    const Case cases[] = {
        {raylib_log::trace, message, ""},
        {raylib_log::debug, message, ""},
        {raylib_log::info, message, ""},
        {raylib_log::warning, message,
         "raylib: WARNING: GLFW: Error: 65544 Description: X11: no display"},
        {raylib_log::error, message,
         "raylib: ERROR: GLFW: Error: 65544 Description: X11: no display"},
        {raylib_log::fatal, message,
         "raylib: FATAL: GLFW: Error: 65544 Description: X11: no display"},
        // GLFW's answer to MinimizeWindow when no window manager runs: expected, so not shown.
        {raylib_log::warning,
         "GLFW: Error: 65544 Description: X11: Iconification of full screen windows requires a "
         "WM that supports EWMH full screen",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(raylib_log::line(c.level, c.message), c.line);
    }
}

} // namespace
