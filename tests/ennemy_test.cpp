// Enemies: the roster and the enemy sheet.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console.hpp"
#include "ennemy.hpp"

namespace {

std::vector<std::string> spell_names(const Ennemy& ennemy) {
    std::vector<std::string> names;
    for (const Spell& spell : ennemy.spells) {
        names.push_back(spell.name);
    }
    return names;
}

} // namespace

TEST(ennemy_test, roster_holds_the_three_enemies_in_order_at_full_stats) {
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    ASSERT_EQ(3u, roster.size());

    struct Row {
        std::string name;
        int xp, health, shield, speed, tame;
        float escape, menace;
        std::vector<std::string> spells;
    };
    const Row rows[] = {
        {"Emplialin", 60, 40, 50, 20, 50, 0.8f, 0.6f, {"Fire Ball", "Tailwind CSS", "Lightning"}},
        {"Arzkalin", 60, 70, 60, 10, 100, 1.0f, 0.5f, {"Tsunami", "Rolling Rock", "Lightning"}},
        {"Coinditha\xc3\xaf", 32, 30, 15, 20, 10, 0.9f, 0.8f, {"Bubble"}},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        const Ennemy& e = roster[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.name, e.name);
        EXPECT_EQ(row.xp, e.xp);
        EXPECT_EQ(row.health, e.max_health);
        EXPECT_EQ(row.shield, e.max_shield);
        EXPECT_EQ(row.speed, e.max_speed);
        EXPECT_EQ(row.tame, e.max_tame);
        EXPECT_EQ(e.max_health, e.health);
        EXPECT_EQ(e.max_shield, e.shield);
        EXPECT_EQ(e.max_speed, e.speed);
        EXPECT_EQ(e.max_tame, e.tame);
        EXPECT_FLOAT_EQ(row.escape, e.escape);
        EXPECT_FLOAT_EQ(row.menace, e.menace);
        EXPECT_EQ(row.spells, spell_names(e));
    }
}

TEST(ennemy_test, each_enemy_owns_full_copies_of_its_spells) {
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    // Emplialin and Arzkalin both know Lightning, book entry 4.
    roster[0].spells[2].damage = 99;
    roster[0].spells[2].combinaison.push_back(1);
    EXPECT_EQ(20, roster[1].spells[2].damage);
    EXPECT_EQ((std::vector<int>{2, 0, 3, 0}), roster[1].spells[2].combinaison);

    std::vector<Ennemy> fresh;
    create_ennemies(fresh);
    EXPECT_EQ(20, fresh[0].spells[2].damage);
    EXPECT_EQ(0.7f, fresh[1].spells[1].precision);
}

TEST(ennemy_test, init_ennemy_fills_current_values_from_the_maxima) {
    Ennemy e;
    e.health = 3;
    Spell spell;
    spell.name = "Zap";
    init_ennemy(e, "Imp", 5, 12, 4, 7, 9, 0.25f, 0.75f, {spell});
    EXPECT_EQ("Imp", e.name);
    EXPECT_EQ(12, e.health);
    EXPECT_EQ(4, e.shield);
    EXPECT_EQ(7, e.speed);
    EXPECT_EQ(9, e.tame);
    ASSERT_EQ(1u, e.spells.size());
    EXPECT_EQ("Zap", e.spells[0].name);

    inc_health(e, -20);
    inc_shield(e, -5);
    inc_speed(e, -7);
    EXPECT_EQ(-8, e.health);
    EXPECT_EQ(-1, e.shield);
    EXPECT_EQ(0, e.speed);
    init_speed(e);
    EXPECT_EQ(7, e.speed);
}

TEST(ennemy_test, enemy_sheets) {
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    {
        Console console;
        print_ennemy(roster[1]);
        EXPECT_EQ(lines({"Arzkalin", "Xp: 60", "Health: 70/70", "Shield: 60/60", "Speed: 10/10",
                         "Tame: 100/100", "Escape: 100%", "Menace: 50%",
                         "Spells: Tsunami, Rolling Rock, Lightning, ", ""}),
                  console.output());
    }
    {
        Console console;
        print_ennemy(roster[2]);
        EXPECT_EQ(
            lines({"Coinditha\xc3\xaf", "Xp: 32", "Health: 30/30", "Shield: 15/15", "Speed: 20/20",
                   "Tame: 10/10", "Escape: 90%", "Menace: 80%", "Spells: Bubble, ", ""}),
            console.output());
    }
    {
        Console console;
        print_ennemy(roster[0]);
        EXPECT_NE(std::string::npos, console.output().find("Escape: 80%\nMenace: 60%\n"));
    }
}
