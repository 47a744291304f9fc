// Entry point of arena_basic. Command-line arguments are ignored.
#include "basic_main_menu.hpp"
#include "standard_streams.hpp"

int main() {
    prepare_standard_streams();
    return run_arena_basic();
}
