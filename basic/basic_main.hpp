// arena_basic's entry: the whole program and the main menu's input step, callable by the tests.
#pragma once

#include <vector>

#include "basic_ui_elements.hpp"
#include "ennemy.hpp"
#include "player.hpp"

// The menu's input step, once per frame before drawing: a left click on "Play" takes the menu
// down and runs the fight; on "Quit" it clears running. roster is only read.
void handle_menu(std::vector<Button>& buttons, Player& hero, std::vector<Ennemy>& roster,
                 bool& running);

// The whole program, as arena's but with this menu. Returns the exit status, as arena's.
int run_arena_basic();
