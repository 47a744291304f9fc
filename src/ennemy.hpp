// Enemies: their record, the roster the game fights against, their stat operations and their
// console sheet.
#pragma once

#include <string>
#include <vector>

#include "spells.hpp"

struct Ennemy {
    std::string name;
    int xp = 0;
    int health = 0;
    int shield = 0;
    int speed = 0; // turn countdown: the enemy acts when it reaches 0
    int tame = 0;
    int max_health = 0;
    int max_shield = 0;
    int max_speed = 0;
    int max_tame = 0;
    float escape = 0.0f;       // shown on the sheet only
    float menace = 0.0f;       // the lowest menace of a party caps the hero's escape chance
    std::vector<Spell> spells; // never empty: an enemy's turn picks one at random
};

// Sets name, xp and maxima, fills the current values, then escape, menace and spells.
void init_ennemy(Ennemy& ennemy, std::string name, int xp, int max_health, int max_shield,
                 int max_speed, int max_tame, float escape, float menace,
                 std::vector<Spell> spells);

// Current health, shield, speed and tame become their maxima.
void init_stats(Ennemy& ennemy);

// Restarts the turn countdown.
void init_speed(Ennemy& ennemy);

// Add a signed amount to one current stat, unclamped.
void inc_health(Ennemy& ennemy, int amount);
void inc_shield(Ennemy& ennemy, int amount);
void inc_speed(Ennemy& ennemy, int amount);

// Appends the three enemies of the roster, each with its own copies of its spells.
void create_ennemies(std::vector<Ennemy>& roster);

// Prints the enemy sheet.
void print_ennemy(const Ennemy& ennemy);
