// The recorded fights' files, read and queued.
#include "recorded_fights.hpp"

#include <fstream>
#include <ios>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scripted_random.hpp"

const std::vector<std::string>& recorded_fights() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{"kill_and_escape", "defeat", "hostile_typing"};
    return names;
}

std::string recorded_fight_path(const std::string& name) {
    return std::string(ARENA_TEST_DATA_DIR) + "/" + name;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // This failure is not fatal: the test goes on and gets an empty string.
    EXPECT_TRUE(in) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void queue_outcomes(const std::string& script) {
    std::istringstream in(script);
    // Words are split at any whitespace, so "hit miss choice 2" queues the successes true and
    // false, then the choice 2.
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

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // A final newline adds no empty last line, but blank lines inside are kept: "a\n\nb\n" gives
    // "a", "" and "b".
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}
