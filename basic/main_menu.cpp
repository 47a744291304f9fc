// arena_basic's main menu: its buttons, its input step and the program's loop.
#include "basic_main_menu.hpp"

#include <vector>

#include "basic_combat.hpp"
#include "menu_loop.hpp"

std::vector<Button> create_menu(const std::vector<int>& screen) {
    return build_menu<Button>(screen, create_button);
}

void handle_menu(std::vector<Button>& buttons, Player& hero, std::vector<Ennemy>& roster,
                 bool& running) {
    // The lambda holds hero and roster by reference, but init_combat takes its roster by value, so
    // what a fight does to hero stays while this roster is left as it was.
    menu_click(buttons, running, [&] { init_combat(hero, roster); });
}

int run_arena_basic() {
    // The middle lambda only adapts the signature: it drops the screen sizes, which handle_menu
    // does not take.
    return run_menu<Button>(
        create_menu,
        [](std::vector<Button>& buttons, Player& hero, std::vector<Ennemy>& roster, bool& running,
           const std::vector<int>&) { handle_menu(buttons, hero, roster, running); },
        draw_buttons);
}
