// arena's fight entry.
#pragma once

#include <vector>

#include "ennemy.hpp"
#include "player.hpp"

// Fights roster members 1 and 2 (copies) after the combat interface's frame; returns when the
// fight is over. The roster is taken by value: the caller's is never touched.
void init_combat(Player& hero, std::vector<Ennemy> roster, const std::vector<int>& screen);
