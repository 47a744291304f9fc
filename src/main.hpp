// arena's entry: the whole program and the main menu's input step, callable by the tests.
#pragma once

#include <vector>

#include "ennemy.hpp"
#include "player.hpp"
#include "ui_elements.hpp"

// The menu's input step, once per frame before drawing: a left click on "Play" takes the menu
// down and runs the fight; on "Quit" it clears running. roster and screen are only read.
void handle_menu(std::vector<Button>& buttons, Player& hero, std::vector<Ennemy>& roster,
                 bool& running, const std::vector<int>& screen);

// The whole program: window, full screen, the menu loop until "Quit" or a close request,
// then the window closed. Returns the exit status: 1 when writing the fight to standard
// output failed, else 0.
int run_arena();
