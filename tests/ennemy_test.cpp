// Enemies: the roster and the enemy sheet.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console.hpp"
#include "ennemy.hpp"
#include "fighters.hpp"

// Each enemy's figures are pinned by its printed sheet (enemy_sheets); here, the order and that
// every one starts at full stats.
TEST(ennemy_test, roster_holds_the_three_enemies_in_order_at_full_stats) {
    const std::vector<Ennemy> roster = fresh_roster();
    // ASSERT stops the test on a wrong count, so the loop below cannot index past the end of a
    // short roster.
    ASSERT_EQ(3u, roster.size());
    // The last name spells its accented letter as two UTF-8 bytes. The escapes stand at the end of
    // the literal because a hex escape would swallow any hex digit that followed it.
    const char* const names[] = {"Emplialin", "Arzkalin", "Coinditha\xc3\xaf"};
    for (std::size_t i = 0; i < 3; ++i) {
        const Ennemy& e = roster[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(names[i], e.name);
        EXPECT_EQ(e.max_health, e.health);
        EXPECT_EQ(e.max_shield, e.shield);
        EXPECT_EQ(e.max_speed, e.speed);
        EXPECT_EQ(e.max_tame, e.tame);
    }
}

TEST(ennemy_test, each_enemy_owns_full_copies_of_its_spells) {
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    // Emplialin and Arzkalin both know Lightning, book entry 4.
    roster[0].spells[2].damage = 99;
    // Both a plain number and a nested vector are changed in Emplialin's Lightning. Arzkalin's
    // must keep damage 20 and codes 2 0 3 0, which fails if the two enemies share one spell
    // object.
    roster[0].spells[2].combinaison.push_back(1);
    EXPECT_EQ(20, roster[1].spells[2].damage);
    EXPECT_EQ((std::vector<int>{2, 0, 3, 0}), roster[1].spells[2].combinaison);

    // A second roster built after the edits shows that they did not reach whatever the spells are
    // copied from either.
    std::vector<Ennemy> fresh;
    create_ennemies(fresh);
    EXPECT_EQ(20, fresh[0].spells[2].damage);
    // The f suffix matters: the comparison is exact, and the double 0.7 is not equal to the float
    // 0.7f.
    EXPECT_EQ(0.7f, fresh[1].spells[1].precision);
}

TEST(ennemy_test, init_ennemy_fills_current_values_from_the_maxima) {
    Ennemy e;
    // A stale value below the maximum: init_ennemy must overwrite it with 12, not keep it.
    e.health = 3;
    Spell spell;
    spell.name = "Zap";
    // The four maxima 12, 4, 7 and 9 all differ, so two arguments stored in each other's field
    // would show up in the checks below.
    init_ennemy(e, "Imp", 5, 12, 4, 7, 9, 0.25f, 0.75f, {spell});
    EXPECT_EQ("Imp", e.name);
    EXPECT_EQ(12, e.health);
    EXPECT_EQ(4, e.shield);
    EXPECT_EQ(7, e.speed);
    EXPECT_EQ(9, e.tame);
    ASSERT_EQ(1u, e.spells.size());
    EXPECT_EQ("Zap", e.spells[0].name);
}

TEST(ennemy_test, enemy_sheets) {
    struct Case {
        std::size_t index;
        std::vector<std::string> sheet;
    };
    const Case cases[] = {
        {1,
         {"Arzkalin", "Xp: 60", "Health: 70/70", "Shield: 60/60", "Speed: 10/10", "Tame: 100/100",
          "Escape: 100%", "Menace: 50%", "Spells: Tsunami, Rolling Rock, Lightning, ", ""}},
        {2,
         {"Coinditha\xc3\xaf", "Xp: 32", "Health: 30/30", "Shield: 15/15", "Speed: 20/20",
          "Tame: 10/10", "Escape: 90%", "Menace: 80%", "Spells: Bubble, ", ""}},
        {0,
         {"Emplialin", "Xp: 60", "Health: 40/40", "Shield: 50/50", "Speed: 20/20", "Tame: 50/50",
          "Escape: 80%", "Menace: 60%", "Spells: Fire Ball, Tailwind CSS, Lightning, ", ""}},
    };
    const std::vector<Ennemy> roster = fresh_roster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet.front());
        // Made anew for each case, so that its output holds one sheet and nothing from the case
        // before.
        Console console;
        print_ennemy(roster[c.index]);
        std::string expected;
        // Each entry gets its own newline, so the empty last entry of a sheet stands for the blank
        // line that closes it.
        for (const std::string& line : c.sheet) {
            expected += line + "\n";
        }
        EXPECT_EQ(expected, console.output());
    }
}
