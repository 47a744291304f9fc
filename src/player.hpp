// The hero: its record, the default mage, its stat operations and its console sheet.
#pragma once

#include <string>
#include <vector>

#include "spells.hpp"

struct Player {
    std::string name;
    int player_class = 0;
    int xp = 0;
    // Current values, in the order health, shield, speed, mana, energy ...
    int health = 0;
    int shield = 0;
    int speed = 0; // turn countdown: the hero acts when it reaches 0
    int mana = 0;
    int energy = 0;
    // ... and their maxima in the same order.
    int max_health = 0;
    int max_shield = 0;
    int max_speed = 0;
    int max_mana = 0;
    int max_energy = 0;
    float escape = 0.0f; // the hero's share of every escape chance
    float menace = 0.0f; // shown on the sheet only
    std::vector<Spell> spells;
};

// Fills the hero with "Tovin le dieu", a mage who knows the whole spell book.
void init_default_mage(Player& hero);

// Current health, shield, speed, mana and energy become their maxima.
void init_stats(Player& hero);

// Restarts the turn countdown.
void init_speed(Player& hero);

// Add a signed amount to one current stat, unclamped.
void inc_health(Player& hero, int amount);
void inc_shield(Player& hero, int amount);
void inc_speed(Player& hero, int amount);
void inc_mana(Player& hero, int amount);
void inc_energy(Player& hero, int amount);

// Adds experience points.
void level_up(Player& hero, int amount);

// Prints the hero sheet.
void print_player(const Player& hero);
