// Tests of the lines every backend prints when no window opens or the display goes away.
#include "window_error.hpp"

#include <gtest/gtest.h>

namespace {

// Each case passes a DISPLAY value through no_display_cause and its result through error_line, so
// only the finished line is checked, not the cause on its own.
TEST(window_error_test, one_line_naming_the_cause) {
    struct Case {
        const char* display;
        const char* line;
    };
    // A null display is what getenv gives for an unset variable; the empty string must read the
    // same, while ":87" is quoted as DISPLAY=:87 in a different cause.
    const Case cases[] = {
        {nullptr, "Combat Vorrhal: cannot open a window: no display (DISPLAY is not set)"},
        {"", "Combat Vorrhal: cannot open a window: no display (DISPLAY is not set)"},
        {":87", "Combat Vorrhal: cannot open a window: no display (cannot connect to "
                "DISPLAY=:87)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(window_error::error_line(window_error::no_display_cause(c.display)), c.line);
    }
}

TEST(window_error_test, lost_display_line_names_the_display) {
    EXPECT_EQ(window_error::lost_display_line(":3"),
              "Combat Vorrhal: lost the connection to the display (DISPLAY=:3)");
    // With null or an empty name the whole parenthesis goes, so the line never ends in a bare
    // "(DISPLAY=)".
    EXPECT_EQ(window_error::lost_display_line(nullptr),
              "Combat Vorrhal: lost the connection to the display");
    EXPECT_EQ(window_error::lost_display_line(""),
              "Combat Vorrhal: lost the connection to the display");
}

// The caller's cause appears word for word in the parentheses, ahead of the colon and the two
// consequences, all in one string without a line break.
TEST(window_error_test, unwatched_line_names_the_cause_and_what_is_missed) {
    EXPECT_EQ(window_error::unwatched_line("no GLX context is current"),
              "Combat Vorrhal: cannot watch the window's connection to the display (no GLX "
              "context is current): a click shorter than a frame may be lost, and the fight's "
              "window is not drawn again when uncovered");
}

} // namespace
