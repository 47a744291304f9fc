// arena_basic's door into a fight.
#include "basic_combat.hpp"

#include "combat.hpp"

void init_combat(Player& hero, std::vector<Ennemy> roster) {
    std::vector<Ennemy> party = make_party(roster);
    combat(hero, party);
}
