// A fresh game's fighters.
#include "fighters.hpp"

#include <vector>

#include "combat.hpp"

Player fresh_hero() {
    Player hero;
    init_default_mage(hero);
    return hero;
}

std::vector<Ennemy> fresh_roster() {
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    return roster;
}

// The party comes from a roster built for this call alone, not from one the test already holds.
std::vector<Ennemy> fresh_party() { return make_party(fresh_roster()); }
