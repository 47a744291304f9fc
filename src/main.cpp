// Entry point of arena. Command-line arguments are ignored.
#include "main_menu.hpp"

int main() { return run_arena(); }
