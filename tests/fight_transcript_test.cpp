// Whole fights replayed from scripted input and random outcomes, compared line for line with
// their recorded transcripts in tests/data. To record a transcript anew after a deliberate
// change, run with ARENA_RECORD_TRANSCRIPTS=1, then read the diff before committing it.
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

INSTANTIATE_TEST_SUITE_P(fights, fight_transcript_test,
                         testing::Values("kill_and_escape", "defeat", "hostile_typing"));
