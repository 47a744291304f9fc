// arena's main menu: its buttons, its input step and the program's loop.
#include "main_menu.hpp"

#include <vector>

#include "combat_entry.hpp"
#include "menu_loop.hpp"

std::vector<Button> create_menu(const std::vector<int>& screen) {
    return build_menu<Button>(screen, create_button);
}

void handle_menu(std::vector<Button>& buttons, Player& hero, std::vector<Ennemy>& roster,
                 bool& running, const std::vector<int>& screen) {
    menu_click(buttons, running, [&] { init_combat(hero, roster, screen); });
}

int run_arena() { return run_menu<Button>(create_menu, handle_menu, draw_buttons); }
