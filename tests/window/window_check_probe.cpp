// Runs the real-raylib backend's display check on its own, for window_check_test.sh.
#include "window_check.hpp"

#include <cstdio>

int main() {
    require_window_possible();
    std::puts("display ok");
    return 0;
}
