// Enemies: the roster, stat operations and the enemy sheet.
#include "ennemy.hpp"

#include <cstddef>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

// Builds enemy records from a table and keeps their current stats apart from their maxima.
// create_ennemies looks up each row's spells in a freshly filled book and passes them to
// init_ennemy, which must store the maxima before init_stats copies them into the current values.
// In a fight, inc_speed and init_speed then run the turn countdown, while print_ennemy shows
// current values against maxima.
void init_ennemy(Ennemy& ennemy, std::string name, int xp, int max_health, int max_shield,
                 int max_speed, int max_tame, float escape, float menace,
                 std::vector<Spell> spells) {
    ennemy.name = std::move(name);
    ennemy.xp = xp;
    ennemy.max_health = max_health;
    ennemy.max_shield = max_shield;
    ennemy.max_speed = max_speed;
    ennemy.max_tame = max_tame;
    init_stats(ennemy);
    ennemy.escape = escape;
    ennemy.menace = menace;
    ennemy.spells = std::move(spells);
}

void init_stats(Ennemy& ennemy) {
    ennemy.health = ennemy.max_health;
    ennemy.shield = ennemy.max_shield;
    ennemy.speed = ennemy.max_speed;
    ennemy.tame = ennemy.max_tame;
}

void init_speed(Ennemy& ennemy) { ennemy.speed = ennemy.max_speed; }

void inc_health(Ennemy& ennemy, int amount) { ennemy.health += amount; }
void inc_shield(Ennemy& ennemy, int amount) { ennemy.shield += amount; }
// The fight acts on a countdown of exactly 0, so steps of -1 from a positive start cannot jump
// over it: max_speed 10 gives a turn every 10 passes, 20 every 20.
void inc_speed(Ennemy& ennemy, int amount) { ennemy.speed += amount; }

void create_ennemies(std::vector<Ennemy>& roster) {
    std::vector<Spell> book;
    init_spells(book);
    // Spells by book index: 0 Fire Ball, 1 Tsunami, 2 Tailwind CSS, 3 Rolling Rock,
    // 4 Lightning, 5 Bubble.
    struct Row {
        // Rows are filled by position, so the field order here must match the table's columns.
        const char* name;
        int xp, max_health, max_shield, max_speed, max_tame;
        float escape, menace;
        std::vector<std::size_t> spells;
    };
    // clang-format off
    const Row rows[] = {
        //  name              xp  health shield speed tame escape menace spells
        {"Emplialin",         60,  40,    50,    20,   50,  0.8f,  0.6f,  {0, 2, 4}},
        {"Arzkalin",          60,  70,    60,    10,  100,  1.0f,  0.5f,  {1, 3, 4}},
        {"Coinditha\u00ef",     32,  30,    15,    20,   10,  0.9f,  0.8f,  {5}},
    };
    // clang-format on
    for (const Row& row : rows) {
        std::vector<Spell> spells;
        for (std::size_t index : row.spells) {
            // The index is unchecked and must lie within the book; {0, 2, 4} copies three spells.
            spells.push_back(book[index]);
        }
        Ennemy ennemy;
        init_ennemy(ennemy, row.name, row.xp, row.max_health, row.max_shield, row.max_speed,
                    row.max_tame, row.escape, row.menace, spells);
        // Row order matters: make_party picks roster positions 1 and 2. A second call would append
        // the same enemies again.
        roster.push_back(ennemy);
    }
}

void print_ennemy(const Ennemy& ennemy) {
    std::cout << ennemy.name << std::endl;
    std::cout << "Xp: " << ennemy.xp << std::endl;
    std::cout << "Health: " << ennemy.health << "/" << ennemy.max_health << std::endl;
    std::cout << "Shield: " << ennemy.shield << "/" << ennemy.max_shield << std::endl;
    std::cout << "Speed: " << ennemy.speed << "/" << ennemy.max_speed << std::endl;
    std::cout << "Tame: " << ennemy.tame << "/" << ennemy.max_tame << std::endl;
    // Fractions are shown as percentages: 0.8 prints as 80%.
    std::cout << "Escape: " << ennemy.escape * 100.0f << "%" << std::endl;
    std::cout << "Menace: " << ennemy.menace * 100.0f << "%" << std::endl;
    std::cout << "Spells: ";
    for (const Spell& spell : ennemy.spells) {
        std::cout << spell.name << ", ";
    }
    std::cout << std::endl;
    std::cout << std::endl;
}
