// The rule for real raylib's log messages.
#include "raylib_log.hpp"

#include <string>
#include <string_view>

namespace raylib_log {

std::string line(int level, std::string_view message) {
    if (level < warning ||
        message.find("Iconification of full screen windows requires a WM") != message.npos) {
        return {};
    }
    // Levels below 4 have already returned, so whatever is neither 4 nor 5 here is 6 or more and
    // reads FATAL.
    const char* kind = level == warning ? "WARNING" : level == error ? "ERROR" : "FATAL";
    return "raylib: " + std::string(kind) + ": " + std::string(message);
}

} // namespace raylib_log
