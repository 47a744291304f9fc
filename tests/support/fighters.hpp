// A fresh game's fighters, built as the programs build them at start-up.
#pragma once

#include <vector>

#include "ennemy.hpp"
#include "player.hpp"

Player fresh_hero();                // the default mage
std::vector<Ennemy> fresh_roster(); // the roster of three
std::vector<Ennemy> fresh_party();  // the fight's party: roster members 1 and 2
