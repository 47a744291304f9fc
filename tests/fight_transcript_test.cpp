// Whole fights replayed from scripted input and random outcomes, compared line for line with
// their recorded transcripts in tests/data. To record a transcript anew after a deliberate
// change, run with ARENA_RECORD_TRANSCRIPTS=1, then read the diff before committing it. The same
// fights keep the fuzzer's oracle honest: it must pass each, and catch a planted fault.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ios>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat.hpp"
#include "console.hpp"
#include "fight_oracle.hpp"
#include "fighters.hpp"
#include "scripted_random.hpp"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The .rand file holds one outcome per line: "hit", "miss" or "choice N".
void queue_outcomes(const std::string& script) {
    std::istringstream in(script);
    for (std::string word; in >> word;) {
        if (word == "hit" || word == "miss") {
            scripted_random::queue_success({word == "hit"});
        } else if (word == "choice") {
            int index = 0;
            in >> index;
            scripted_random::queue_choice({index});
        } else {
            ADD_FAILURE() << "unknown outcome " << word;
        }
    }
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

} // namespace

class fight_transcript_test : public testing::TestWithParam<std::string> {};

TEST_P(fight_transcript_test, replays_exactly) {
    const std::string base = std::string(ARENA_TEST_DATA_DIR) + "/" + GetParam();
    scripted_random::reset();
    queue_outcomes(read_file(base + ".rand"));

    Player hero = fresh_hero();
    std::vector<Ennemy> party = fresh_party();

    std::string output;
    {
        Console console(read_file(base + ".in"));
        combat(hero, party);
        output = console.output();
    }
    EXPECT_EQ(0u, scripted_random::pending()) << "outcomes left unused";

    if (std::getenv("ARENA_RECORD_TRANSCRIPTS") != nullptr) {
        std::ofstream(base + ".out", std::ios::binary) << output;
        GTEST_SKIP() << "recorded " << base << ".out";
    }
    const std::vector<std::string> expected = split(read_file(base + ".out"));
    const std::vector<std::string> actual = split(output);
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        ASSERT_EQ(expected[i], actual[i]) << "line " << i + 1;
    }
    EXPECT_EQ(expected.size(), actual.size());
    EXPECT_EQ(read_file(base + ".out"), output);
}

// The oracle follows the rules as players are told them, with a casting rule of its own: it
// must agree with the game on every recorded fight.
TEST_P(fight_transcript_test, the_fuzzers_oracle_passes_it) {
    const std::string base = std::string(ARENA_TEST_DATA_DIR) + "/" + GetParam();
    scripted_random::reset();
    queue_outcomes(read_file(base + ".rand"));
    const std::string typed = read_file(base + ".in");
    Player hero;
    std::vector<Ennemy> party;
    fight_oracle::default_fighters(hero, party);
    fight_oracle::Checker checker(typed, hero, party);
    fight_oracle::play(checker, typed);
    EXPECT_EQ(split(read_file(base + ".out")), checker.transcript());
}

INSTANTIATE_TEST_SUITE_P(fights, fight_transcript_test,
                         testing::Values("kill_and_escape", "defeat", "hostile_typing"));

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
