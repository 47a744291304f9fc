// Entry point of arena. Command-line arguments are ignored.
#include "main_menu.hpp"
#include "standard_streams.hpp"

int main() {
    prepare_standard_streams();
    return run_arena();
}
