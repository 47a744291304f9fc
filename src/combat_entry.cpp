// arena's door into a fight: the party, the combat interface, then the fight itself.
#include "combat_entry.hpp"

#include <vector>

#include "combat.hpp"
#include "combat_interface.hpp"
#include "raylib.h"

// The roster comes by value: the fight is entered with the caller's copy.
void init_combat(Player& hero,
                 std::vector<Ennemy> roster, // NOLINT(performance-unnecessary-value-param)
                 const std::vector<int>& screen) {
    std::vector<Ennemy> party = make_party(roster);
    display_combat_interface(hero, party, screen);
    // The fight is played in the terminal the game was started from: once the bar's frame is
    // shown, the full-screen window steps aside so that the terminal is in front, with the keys.
    MinimizeWindow();
    combat(hero, party);
}
