// The fight loop, the turns and the death check.
#include "combat.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iostream>
#include <vector>

#include "constants.hpp"
#include "interfaces.hpp"
#include "utilities.hpp"

// A fight is a loop of passes. In each pass the hero's countdown moves by one, then every
// enemy's, in party order; a combatant whose countdown lands on exactly 0 takes its turn, the
// death check follows, and its countdown restarts at max_speed. in_combat is tested only
// between passes: the pass in which the fight ends is played to its end.
void combat(Player& hero, std::vector<Ennemy>& enemies) {
    assert(hero.max_speed > 0 && "a hero whose countdown never reaches 0 would never act");
    bool in_combat = true;
    int choice = 0;
    while (in_combat) {
        inc_speed(hero, -1);
        if (hero.speed == 0) {
            player_turn(hero, enemies, in_combat, choice);
            check_deads(hero, enemies, in_combat);
            init_speed(hero);
        }

        ennemies_turns(hero, enemies, in_combat);
    }
}

void ennemies_turns(Player& hero, std::vector<Ennemy>& enemies, bool& in_combat) {
    std::size_t i = 0;
    while (i < enemies.size()) {
        inc_speed(enemies[i], -1);
        if (enemies[i].speed != 0) {
            ++i;
            continue;
        }
        ennemy_turn(hero, enemies[i]);
        // An enemy's turn touches only the hero and the caster (its spell's health cost), and
        // every death check so far removed the dead: only the acting enemy can have died, and
        // the survivors before it keep their places.
        const auto dead = [](const Ennemy& e) { return e.health == 0; };
        assert(std::count_if(enemies.begin(), enemies.end(), dead) <= (dead(enemies[i]) ? 1 : 0) &&
               "only the acting enemy can die in its own turn");
        const bool acting_one_died = dead(enemies[i]);
        check_deads(hero, enemies, in_combat);
        if (!acting_one_died) {
            init_speed(enemies[i]);
            ++i;
        }
    }
}

void check_deads(Player& hero, std::vector<Ennemy>& enemies, bool& in_combat) {
    if (hero.health == 0) {
        in_combat = false;
    }
    std::erase_if(enemies, [](const Ennemy& ennemy) { return ennemy.health == 0; });
}

void player_turn(Player& hero, std::vector<Ennemy>& enemies, bool& in_combat, int& choice) {
    display_combat_menu(hero, enemies);
    // A word, a number too large for an int or the end of input reads as 0, which ends the
    // fight like any other number the menu does not offer.
    read_number(choice);
    select_combat_action(choice, hero, in_combat, enemies);
}

void select_combat_action(int choice, Player& hero, bool& in_combat, std::vector<Ennemy>& enemies) {
    switch (choice) {
    case 1:
        print_spell_book(hero.spells);
        break;
    case 2:
        attack(hero, enemies);
        break;
    case 3:
        if (escape(hero, enemies)) {
            std::cout << "Escape succesfully" << std::endl;
            in_combat = false;
        } else {
            std::cout << "Escape not succesfully" << std::endl;
        }
        break;
    default:
        in_combat = false;
        break;
    }
}

void attack(Player& hero, std::vector<Ennemy>& enemies) {
    if (hero.player_class == MAGE) {
        casting_spell(hero, enemies);
    }
}

float escape_chance(const Player& hero, const std::vector<Ennemy>& enemies) {
    // The least menacing enemy sets the chance; a menace above 1 changes nothing.
    float lowest = 1.0f;
    for (const Ennemy& ennemy : enemies) {
        if (ennemy.menace < lowest) {
            lowest = ennemy.menace;
        }
    }
    return hero.escape * lowest;
}

bool escape(const Player& hero, std::vector<Ennemy>& enemies) {
    return random_success(escape_chance(hero, enemies));
}

void ennemy_turn(Player& hero, Ennemy& ennemy) {
    display_ennemi_turn(ennemy);
    const Spell spell = choose_spell(ennemy);
    ennemy_use_spell(spell, hero, ennemy);
}

Spell choose_spell(const Ennemy& ennemy) {
    assert(!ennemy.spells.empty() && "every enemy knows at least one spell");
    const std::vector<int> slots(ennemy.spells.size(), 0);
    return ennemy.spells[static_cast<std::size_t>(random_choice(slots))];
}

std::vector<Ennemy> make_party(const std::vector<Ennemy>& roster) {
    assert(roster.size() >= 3 && "the party is taken from a roster of three");
    std::vector<Ennemy> party;
    party.push_back(roster[1]);
    party.push_back(roster[2]);
    return party;
}
