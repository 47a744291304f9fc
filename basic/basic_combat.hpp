// arena_basic's fight entry: no combat interface, the fight starts at once.
#pragma once

#include <vector>

#include "ennemy.hpp"
#include "player.hpp"

// Fights roster members 1 and 2 (copies); returns when the fight is over. The roster is taken
// by value: the caller's is never touched.
void init_combat(Player& hero, std::vector<Ennemy> roster);
