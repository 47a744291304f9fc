// arena_basic's window and main menu.
#pragma once

#include <vector>

#include "basic_ui_elements.hpp"
#include "ennemy.hpp"
#include "player.hpp"

// The menu's input step, once per frame before drawing: a left click on "Play" takes the menu
// down and runs the fight; on "Quit" it clears running. roster is only read.
void handle_menu(std::vector<Button>& buttons, Player& hero, std::vector<Ennemy>& roster,
                 bool& running);

// The three buttons of the main menu, laid out for the screen; their labels are literals.
std::vector<Button> create_menu(const std::vector<int>& screen);

// The whole program, as arena's but with this menu. Returns the exit status, as arena's.
int run_arena_basic();
