// The spell book, spell descriptions, cast effects and combination casting.
#include "spells.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "constants.hpp"
#include "ennemy.hpp"
#include "interfaces.hpp"
#include "player.hpp"
#include "utilities.hpp"

namespace {

// Display names, indexed by element and by direction identifier.
constexpr const char* ELEMENT_NAMES[] = {"Fire", "Air", "Water", "Earth", "Eather"};
constexpr const char* ARROW_NAMES[] = {"\u2191", "\u2192", "\u2193", "\u2190"};
static_assert(std::size(ELEMENT_NAMES) == EATHER + 1, "one name for each element");
static_assert(std::size(ARROW_NAMES) == LEFT + 1, "one arrow for each direction");
const std::vector<std::string> elements(std::begin(ELEMENT_NAMES), std::end(ELEMENT_NAMES));
const std::vector<std::string> arrows(std::begin(ARROW_NAMES), std::end(ARROW_NAMES));

// The name of an identifier, or "?" for one outside the table (the book never has one).
const std::string& display_name(const std::vector<std::string>& table, int id) {
    static const std::string unknown = "?";
    if (id < 0 || static_cast<std::size_t>(id) >= table.size()) {
        return unknown;
    }
    return table[static_cast<std::size_t>(id)];
}

bool begins_with(const std::vector<int>& combinaison, const std::vector<int>& sequence) {
    return combinaison.size() >= sequence.size() &&
           std::equal(sequence.begin(), sequence.end(), combinaison.begin());
}

} // namespace

void init_spell(Spell& spell, const std::string& name, int damage, int mana_cost, float precision,
                bool zone, std::vector<int> element_ids, std::vector<int> combinaison) {
    spell.name = name;
    spell.damage = damage;
    spell.mana_cost = mana_cost;
    spell.health_cost = 0;
    spell.precision = precision;
    spell.zone = zone;
    spell.element_ids = std::move(element_ids);
    spell.combinaison = std::move(combinaison);
}

void init_spells(std::vector<Spell>& book) {
    // Enemies pick their spells by index in this book: its order is fixed.
    Spell spells[6];
    // clang-format off
    //                     name            dmg  mana  prec  zone   elements      combination
    init_spell(spells[0], "Fire Ball",     10,   5,  0.8f, true,  {FIRE},       {UP, RIGHT, UP});
    init_spell(spells[1], "Tsunami",       15,   8,  1.0f, true,  {WATER},      {UP, DOWN, RIGHT});
    init_spell(spells[2], "Tailwind CSS",   8,   4,  0.8f, false, {AIR},        {UP, UP, UP});
    init_spell(spells[3], "Rolling Rock",  15,  13,  0.7f, false, {EARTH},      {DOWN, UP, LEFT});
    init_spell(spells[4], "Lightning",     20,  10,  0.8f, false, {AIR, FIRE},  {DOWN, UP, LEFT, UP});
    init_spell(spells[5], "Bubble",         5,   2,  1.0f, false, {AIR, WATER}, {UP, UP, UP, UP});
    // clang-format on
    book.insert(book.end(), std::begin(spells), std::end(spells));
}

void print_spell(const Spell& spell) {
    std::cout << spell.name << std::endl;
    std::cout << "Damage : " << spell.damage << std::endl;
    std::cout << "Mana cost : " << spell.mana_cost << std::endl;
    if (spell.health_cost > 0) {
        std::cout << "Health cost : " << spell.health_cost << std::endl;
    }
    std::cout << "Precision : " << spell.precision << std::endl;
    std::cout << "Elements : ";
    for (int id : spell.element_ids) {
        std::cout << display_name(elements, id) << " ";
    }
    std::cout << std::endl;
    if (spell.zone) {
        std::cout << "Zone" << std::endl;
    }
    std::cout << "Combinaison : ";
    for (int id : spell.combinaison) {
        std::cout << display_name(arrows, id) << " ";
    }
    std::cout << std::endl;
    std::cout << std::endl;
}

void print_spell_book(const std::vector<Spell>& book) {
    for (const Spell& spell : book) {
        print_spell(spell);
    }
}

// d is the damage, s the shield and h the health before the hit:
//   s >= d          shield loses d, health is spared (a shield equal to d is used up exactly)
//   0 < s < d       shield drops to 0, health loses d - s, landing on 0 rather than below
//   s <= 0, h >= d  health loses d
//   s <= 0, h < d   health becomes 0
// Health of exactly 0 is how the fight recognises a death.
DamageSplit damage_split(int shield, int health, int damage) {
    DamageSplit split;
    int spill = damage;
    if (shield >= damage) {
        split.shield_loss = damage;
        return split;
    }
    if (shield > 0) {
        split.shield_loss = shield;
        spill = damage - shield;
    }
    split.health_loss = health >= spill ? spill : health;
    return split;
}

void spell_damage(Ennemy& target, const Spell& spell) {
    const DamageSplit split = damage_split(target.shield, target.health, spell.damage);
    inc_shield(target, -split.shield_loss);
    inc_health(target, -split.health_loss);
}

void use_spell(const Spell& spell, Player& hero, std::vector<Ennemy>& enemies) {
    if (hero.mana - spell.mana_cost < 0) {
        std::cout << "Not enough mana" << std::endl;
        return;
    }
    inc_health(hero, -spell.health_cost);
    inc_mana(hero, -spell.mana_cost);
    if (spell.zone) {
        for (Ennemy& target : enemies) {
            spell_damage(target, spell);
        }
    } else if (Ennemy* target = choose_target(enemies)) {
        spell_damage(*target, spell);
    }
    // A cast that found no target has still been paid for.
    std::cout << hero.name << " casts " << spell.name << std::endl;
}

Ennemy* choose_target(std::vector<Ennemy>& enemies) {
    for (;;) {
        display_ennemies(enemies);
        if (enemies.empty()) {
            return nullptr; // no position can name an enemy: nothing to ask
        }
        int index = 0;
        const ReadStatus status = read_number(index);
        if (status == ReadStatus::end) {
            return nullptr;
        }
        if (status == ReadStatus::number && index >= 0 &&
            static_cast<std::size_t>(index) < enemies.size()) {
            return &enemies[static_cast<std::size_t>(index)];
        }
        // Anything else names no enemy: the list is shown again and the player asked again.
    }
}

void ennemy_use_spell(const Spell& spell, Player& hero, Ennemy& caster) {
    inc_health(caster, -spell.health_cost);
    if (random_success(spell.precision)) {
        const DamageSplit split = damage_split(hero.shield, hero.health, spell.damage);
        inc_shield(hero, -split.shield_loss);
        inc_health(hero, -split.health_loss);
        std::cout << caster.name << " casts " << spell.name << std::endl;
    } else {
        std::cout << caster.name << " fails " << spell.name << std::endl;
    }
}

int possible_spell(const std::vector<Spell>& book, const std::vector<int>& sequence) {
    return static_cast<int>(std::count_if(book.begin(), book.end(), [&](const Spell& spell) {
        return begins_with(spell.combinaison, sequence);
    }));
}

Spell find_spell_by_combinaison(const std::vector<Spell>& book, const std::vector<int>& sequence) {
    for (const Spell& spell : book) {
        if (spell.combinaison == sequence) {
            return spell;
        }
    }
    // Callers tell this fallback from a match by comparing the combination's length.
    return book.empty() ? Spell{} : book.front();
}

namespace {

// A spell is cast only when the sequence is its whole combination. With the game's book a
// length test would do, but comparing the codes also keeps the fallback spell (or the empty
// spell of an empty book) from ever being cast on a sequence that was not its own.
bool is_complete(const Spell& spell, const std::vector<int>& sequence) {
    return !spell.combinaison.empty() && spell.combinaison == sequence;
}

} // namespace

bool cast_spell(Player& hero, std::vector<int>& sequence, int code, std::vector<Ennemy>& enemies) {
    if (code == END_SPELL) {
        const Spell spell = find_spell_by_combinaison(hero.spells, sequence);
        if (is_complete(spell, sequence)) {
            use_spell(spell, hero, enemies);
        }
        return false;
    }
    sequence.push_back(code);
    const int candidates = possible_spell(hero.spells, sequence);
    if (candidates > 1) {
        return true;
    }
    if (candidates == 1) {
        const Spell spell = find_spell_by_combinaison(hero.spells, sequence);
        if (!is_complete(spell, sequence)) {
            return true;
        }
        use_spell(spell, hero, enemies);
        sequence.clear();
        return false;
    }
    std::cout << "Spell doesn't exist" << std::endl;
    sequence.clear();
    return false;
}

void casting_spell(Player& hero, std::vector<Ennemy>& enemies) {
    std::vector<int> sequence;
    bool reading = true;
    while (reading) {
        int code = 0;
        const ReadStatus status = read_number(code);
        if (status == ReadStatus::end) {
            return; // nothing more will be typed: the casting ends without a cast
        }
        if (status == ReadStatus::not_number) {
            // A word (or a number too large for an int) is no code of any spell.
            std::cout << "Spell doesn't exist" << std::endl;
            return;
        }
        reading = cast_spell(hero, sequence, code, enemies);
    }
}
