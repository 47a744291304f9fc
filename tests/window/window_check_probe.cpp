// Runs the real-raylib backend's display checks on their own, for window_check_test.sh:
// `window_check_probe` checks the display, `crash` then crashes as raylib 5.5 does when GLFW
// could not create its window, `not-ready` reports a window that did not open.
#include "window_check_x11.hpp"

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "";
    require_window_possible();
    if (std::strcmp(what, "crash") == 0) {
        std::raise(SIGSEGV);
    }
    require_window_open(std::strcmp(what, "not-ready") != 0);
    std::puts("display ok");
    return 0;
}
