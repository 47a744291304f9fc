// The one window frame arena draws when a fight starts: the hero's health bar.
#pragma once

#include <vector>

#include "ennemy.hpp"
#include "player.hpp"

// Draws one frame with the hero's health bar, prints the hero's health before and after the
// 5-health toll of entering the arena, and takes that toll. enemies is not read.
void display_combat_interface(Player& hero, std::vector<Ennemy>& enemies,
                              const std::vector<int>& screen);
