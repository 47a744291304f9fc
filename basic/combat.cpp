// arena_basic's door into a fight.
#include "basic_combat.hpp"

#include <vector>

#include "combat.hpp"
#include "raylib.h"

// The roster comes by value: the fight is entered with the caller's copy.
void init_combat(Player& hero,
                 std::vector<Ennemy> roster) { // NOLINT(performance-unnecessary-value-param)
    std::vector<Ennemy> party = make_party(roster);
    // The fight is played in the terminal the game was started from: the full-screen window
    // steps aside so that the terminal is in front, with the keys.
    MinimizeWindow();
    combat(hero, party);
}
