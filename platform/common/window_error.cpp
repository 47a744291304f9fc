// The failure line every backend prints when no window can be opened.
#include "window_error.hpp"

#include <cstdio>
#include <cstdlib>

namespace window_error {

std::string error_line(std::string_view cause) {
    std::string line = "Combat Vorrhal: cannot open a window: ";
    line += cause;
    return line;
}

std::string display_cause(const char* display) {
    if (display == nullptr || *display == '\0') {
        return "DISPLAY is not set";
    }
    return std::string("cannot connect to DISPLAY=") + display;
}

void fail(std::string_view cause) {
    std::fprintf(stderr, "%s\n", error_line(cause).c_str());
    std::fflush(stderr);
    std::exit(1);
}

} // namespace window_error
