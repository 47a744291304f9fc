// Entry point of arena_basic. Command-line arguments are ignored.
#include "basic_main_menu.hpp"

int main() { return run_arena_basic(); }
