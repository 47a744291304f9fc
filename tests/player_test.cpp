// The hero: the default mage, its stat operations and its sheet.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "console.hpp"
#include "constants.hpp"
#include "player.hpp"

namespace {

// Each call builds a separate hero, so a test that changes its stats or class cannot affect
// another test.
Player default_hero() {
    Player hero;
    init_default_mage(hero);
    return hero;
}

} // namespace

TEST(player_test, default_mage_knows_the_whole_book_and_starts_full) {
    const Player hero = default_hero();
    EXPECT_EQ("Tovin le dieu", hero.name);
    EXPECT_EQ(MAGE, hero.player_class);
    EXPECT_EQ(0, hero.xp);
    const int current[] = {hero.health, hero.shield, hero.speed, hero.mana, hero.energy};
    // The maxima follow the same order as the current values, so one index names one stat in a
    // failure message: 0 health, 1 shield, 2 speed, 3 mana, 4 energy.
    const int maxima[] = {hero.max_health, hero.max_shield, hero.max_speed, hero.max_mana,
                          hero.max_energy};
    const int expected[] = {50, 20, 10, 50, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i], maxima[i]) << "stat " << i;
        EXPECT_EQ(expected[i], current[i]) << "stat " << i;
    }
    EXPECT_FLOAT_EQ(1.0f, hero.escape);
    EXPECT_FLOAT_EQ(0.7f, hero.menace);
    // ASSERT ends the test here on a wrong count, because the loop below indexes positions 0 to 5
    // without checking.
    ASSERT_EQ(6u, hero.spells.size());
    const char* const names[] = {"Fire Ball",    "Tsunami",   "Tailwind CSS",
                                 "Rolling Rock", "Lightning", "Bubble"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(names[i], hero.spells[i].name);
    }
}

TEST(player_test, health_is_not_clamped_below_zero) {
    Player hero = default_hero();
    // 50 health minus 60 must give -10. Damage from spells stops at 0 by its own rule, not through
    // this operation.
    inc_health(hero, -60);
    EXPECT_EQ(-10, hero.health);
}

TEST(player_test, hero_sheet_of_the_default_mage) {
    Console console;
    print_player(default_hero());
    EXPECT_EQ(
        lines({"Tovin le dieu", "Mage", "Xp: 0", "Health: 50/50", "Shield: 20/20", "Mana: 50/50",
               "Energy: 0/0", "Speed: 10/10", "Escape: 100%", "Menace: 70%", ""}),
        console.output());
}

TEST(player_test, hero_sheet_names_every_class) {
    struct Case {
        int player_class;
        std::string shown;
    };
    // Neither 6 nor -1 is a class, and both must still give a printable sheet.
    const Case cases[] = {{MAGE, "Mage"},         {ALCHIMIST, "Alchimist"}, {WARRIOR, "Warrior"},
                          {ENGINEER, "Engineer"}, {ARCHER, "Archer"},       {TAMER, "Tamer"},
                          {6, "Unknown"},         {-1, "Unknown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_class);
        Player hero = default_hero();
        hero.player_class = c.player_class;
        Console console;
        print_player(hero);
        const std::string sheet = console.output();
        // Position 0 makes this a prefix check: the class line must directly follow the name, with
        // nothing printed before it.
        EXPECT_EQ(0u, sheet.find("Tovin le dieu\n" + c.shown + "\nXp: 0\n"));
    }
}
