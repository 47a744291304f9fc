// The hero: the default mage, stat operations and the hero sheet.
#include "player.hpp"

#include <iostream>
#include <iterator>

#include "constants.hpp"

namespace {

// Turns the class number into the text on the hero sheet; a number outside 0 to TAMER gives
// "Unknown" instead of an index past the table.
const char* class_name(int player_class) {
    // Position is the class number, so the order matters: the assertion below checks how many
    // names there are, not which class each belongs to.
    static const char* const names[] = {"Mage",     "Alchimist", "Warrior",
                                        "Engineer", "Archer",    "Tamer"};
    static_assert(std::size(names) == TAMER + 1, "one name for each class");
    if (player_class < 0 || player_class > TAMER) {
        return "Unknown";
    }
    return names[player_class];
}

} // namespace

void init_default_mage(Player& hero) {
    hero.name = "Tovin le dieu";
    hero.player_class = MAGE;
    hero.xp = 0;
    hero.max_health = 50;
    hero.max_shield = 20;
    hero.max_speed = 10;
    hero.max_mana = 50;
    hero.max_energy = 0;
    // Copies the maxima, so it must follow them: health starts at 50, mana at 50, energy at 0.
    init_stats(hero);
    // Appends to the list, so a second call on the same hero would list each spell twice.
    init_spells(hero.spells);
    hero.escape = 1.0f;
    hero.menace = 0.7f;
}

void init_stats(Player& hero) {
    hero.health = hero.max_health;
    hero.shield = hero.max_shield;
    hero.speed = hero.max_speed;
    hero.mana = hero.max_mana;
    hero.energy = hero.max_energy;
}

void init_speed(Player& hero) { hero.speed = hero.max_speed; }

// Losses come in as negative amounts. Nothing stops at 0 or at the maximum here; damage_split
// limits a hit's loss beforehand, and use_spell tests mana before paying.
void inc_health(Player& hero, int amount) { hero.health += amount; }
void inc_shield(Player& hero, int amount) { hero.shield += amount; }
void inc_speed(Player& hero, int amount) { hero.speed += amount; }
void inc_mana(Player& hero, int amount) { hero.mana += amount; }
void inc_energy(Player& hero, int amount) { hero.energy += amount; }

void level_up(Player& hero, int amount) { hero.xp += amount; }

void print_player(const Player& hero) {
    std::cout << hero.name << std::endl;
    std::cout << class_name(hero.player_class) << std::endl;
    std::cout << "Xp: " << hero.xp << std::endl;
    std::cout << "Health: " << hero.health << "/" << hero.max_health << std::endl;
    std::cout << "Shield: " << hero.shield << "/" << hero.max_shield << std::endl;
    std::cout << "Mana: " << hero.mana << "/" << hero.max_mana << std::endl;
    std::cout << "Energy: " << hero.energy << "/" << hero.max_energy << std::endl;
    std::cout << "Speed: " << hero.speed << "/" << hero.max_speed << std::endl;
    // Stored as a fraction, shown as a percentage: 1.0 prints as 100%.
    std::cout << "Escape: " << hero.escape * 100.0f << "%" << std::endl;
    std::cout << "Menace: " << hero.menace * 100.0f << "%" << std::endl;
    std::cout << std::endl;
}
