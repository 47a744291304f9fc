// The fuzzer's rule checker (fuzz/fight_oracle): it selects spells as players are told, agrees
// with the game on every recorded fight, and catches a planted fault. Built here without the
// fuzzer's sanitizers, so that the suite checks it on every run.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fight_oracle.hpp"
#include "fighters.hpp"
#include "recorded_fights.hpp"
#include "scripted_random.hpp"

class fight_oracle_test : public testing::TestWithParam<std::string> {};

// The oracle follows the rules as players are told them, with a casting rule of its own: it
// must agree with the game on every recorded fight.
TEST_P(fight_oracle_test, passes_the_recorded_fight) {
    const std::string base = recorded_fight_path(GetParam());
    scripted_random::reset();
    queue_outcomes(read_file(base + ".rand"));
    const std::string typed = read_file(base + ".in");
    Player hero;
    std::vector<Ennemy> party;
    fight_oracle::default_fighters(hero, party);
    fight_oracle::Checker checker(typed, hero, party);
    fight_oracle::play(checker, typed);
    EXPECT_EQ(split_lines(read_file(base + ".out")), checker.transcript());
}

INSTANTIATE_TEST_SUITE_P(fights, fight_oracle_test, testing::ValuesIn(recorded_fights()));

TEST(fight_oracle_test, selects_spells_as_players_are_told) {
    struct Case {
        std::vector<int> codes;
        const char* selected; // null: nothing
    };
    const Case cases[] = {
        {{0, 1, 0}, "Fire Ball"},
        {{0, 2, 1}, "Tsunami"},
        {{0, 0, 0}, nullptr},
        {{0, 0, 0, 9}, "Tailwind CSS"},
        {{0, 0, 0, 0}, "Bubble"},
        {{2, 0, 3, 9}, "Rolling Rock"},
        {{2, 0, 3, 0}, "Lightning"},
        {{2, 0, 3}, nullptr},
        {{9}, nullptr},
        {{1}, nullptr},
        {{0, 1, 0, 9}, nullptr},
        {{0, 9}, nullptr},
    };
    const std::vector<Spell> book = fresh_hero().spells;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.codes));
        const Spell* spell = fight_oracle::selected_spell(book, c.codes);
        EXPECT_EQ(c.selected != nullptr ? c.selected : "nothing",
                  spell != nullptr ? spell->name : "nothing");
    }
}

// The fault planted: the oracle is told the player typed Tsunami's codes where the game read
// Fire Ball's, so the hero's cast line and his mana disagree with what it expects.
TEST(fight_oracle_test, catches_a_cast_the_codes_did_not_select) {
    EXPECT_DEATH(
        {
            scripted_random::reset();
            scripted_random::queue_choice({1});
            scripted_random::queue_success({false});
            Player hero;
            std::vector<Ennemy> party;
            fight_oracle::default_fighters(hero, party);
            fight_oracle::Checker checker("2 0 2 1\n4\n", hero, party);
            fight_oracle::play(checker, "2 0 1 0\n4\n");
        },
        "rule broken at output line");
}
