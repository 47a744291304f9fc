// Spells: the spell record and the six-spell book, their console description, what a cast does
// to caster and targets, and the arrow-combination input by which the hero casts.
#pragma once

#include <string>
#include <vector>

struct Player;
struct Ennemy;

struct Spell {
    std::string name;
    int damage = 0;
    int health_cost = 0;
    int mana_cost = 0;
    float precision = 0.0f; // chance that an enemy's cast hits; the hero never misses
    bool zone = false;      // the hero's cast hits every enemy instead of one chosen target
    std::vector<int> element_ids;
    std::vector<int> combinaison; // the direction codes that cast the spell
};

// Sets every field of the spell; health_cost is always 0.
void init_spell(Spell& spell, const std::string& name, int damage, int mana_cost, float precision,
                bool zone, std::vector<int> element_ids, std::vector<int> combinaison);

// Appends the six spells of the book, in book order (the order enemies pick by index).
void init_spells(std::vector<Spell>& book);

// Prints one spell's description.
void print_spell(const Spell& spell);

// Prints the description of every spell of the list, in order.
void print_spell_book(const std::vector<Spell>& book);

// What one hit takes from a target's shield and health.
struct DamageSplit {
    int shield_loss = 0;
    int health_loss = 0;
};

// The damage rule, for any target: the shield absorbs first, the rest spills into health,
// and health lands on 0 rather than below it.
DamageSplit damage_split(int shield, int health, int damage);

// Applies the damage rule to one enemy.
void spell_damage(Ennemy& target, const Spell& spell);

// The hero casts the spell: mana test and payment, then the zone or a chosen target.
void use_spell(const Spell& spell, Player& hero, std::vector<Ennemy>& enemies);

// Shows the target list and reads a position until it names an enemy. Null when nobody can
// be chosen: the party is empty, or standard input ended.
Ennemy* choose_target(std::vector<Ennemy>& enemies);

// The enemy casts the spell at the hero, hitting with the spell's precision.
void ennemy_use_spell(const Spell& spell, Player& hero, Ennemy& caster);

// Number of spells of the book whose combination the sequence could still become.
int possible_spell(const std::vector<Spell>& book, const std::vector<int>& sequence);

// The spell whose combination equals the sequence, or the book's first spell when none does
// (an empty spell for an empty book).
Spell find_spell_by_combinaison(const std::vector<Spell>& book, const std::vector<int>& sequence);

// Handles one typed code; true when another code must be read.
bool cast_spell(Player& hero, std::vector<int>& sequence, int code, std::vector<Ennemy>& enemies);

// One whole casting: reads codes from standard input until a spell is cast or none can be.
void casting_spell(Player& hero, std::vector<Ennemy>& enemies);
