// Whole fights replayed from scripted input and random outcomes, compared line for line with
// their recorded transcripts in tests/data. To record a transcript anew after a deliberate
// change, run with ARENA_RECORD_TRANSCRIPTS=1, then read the diff before committing it.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <ios>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat.hpp"
#include "console.hpp"
#include "fighters.hpp"
#include "recorded_fights.hpp"
#include "scripted_random.hpp"

class fight_transcript_test : public testing::TestWithParam<std::string> {};

TEST_P(fight_transcript_test, replays_exactly) {
    const std::string base = recorded_fight_path(GetParam());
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
    const std::vector<std::string> expected = split_lines(read_file(base + ".out"));
    const std::vector<std::string> actual = split_lines(output);
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        ASSERT_EQ(expected[i], actual[i]) << "line " << i + 1;
    }
    EXPECT_EQ(expected.size(), actual.size());
    EXPECT_EQ(read_file(base + ".out"), output);
}

INSTANTIATE_TEST_SUITE_P(fights, fight_transcript_test, testing::ValuesIn(recorded_fights()));
