// The one window frame arena draws when a fight starts: the hero's health bar.
#pragma once

#include <vector>

#include "ennemy.hpp"
#include "player.hpp"
#include "ui_elements.hpp"

// The combat interface's bar: the hero's health, in the middle of the screen.
Bar combat_interface_bar(Player& hero, const std::vector<int>& screen);

// The combat interface's frame: black, with that bar.
void draw_combat_interface(const Bar& bar);

// Draws one frame with the hero's health bar, prints the hero's health before and after the
// 5-health toll of entering the arena, and takes that toll. enemies is not read.
void display_combat_interface(Player& hero, std::vector<Ennemy>& enemies,
                              const std::vector<int>& screen);
