// libFuzzer entry: one whole fight of the game per input, the default hero against the game's
// party through combat(), with standard input and the random outcomes both taken from the input.
//
// Input format: the bytes before the first '\n' are the random outcomes, one byte per draw
// (fuzz_random.cpp says how a byte answers each draw); everything after that '\n' is what the
// player types. An input without '\n' is outcomes only, and nothing is typed. A seed reads:
//     2110
//     2 0 2 1
//     3
//
// The run stops on a sanitizer report, on a fight that does not return (-timeout), and on the
// first broken rule of the game the oracle sees (fight_oracle.hpp). With ARENA_FUZZ_ECHO set,
// each fight's output is copied to standard output, to read a finding or compare a seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ennemy.hpp"
#include "fight_oracle.hpp"
#include "fuzz_random.hpp"
#include "player.hpp"

namespace {

bool echo = false;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    echo = std::getenv("ARENA_FUZZ_ECHO") != nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const void* newline = size > 0 ? std::memchr(data, '\n', size) : nullptr;
    const std::size_t outcome_count =
        newline != nullptr
            ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(newline) - data)
            : size;
    fuzz_random::load(data, outcome_count);
    const std::string typed =
        newline != nullptr ? std::string(reinterpret_cast<const char*>(data) + outcome_count + 1,
                                         size - outcome_count - 1)
                           : std::string();

    Player hero;
    std::vector<Ennemy> party;
    fight_oracle::default_fighters(hero, party);
    fight_oracle::Checker checker(typed, hero, party);
    fight_oracle::play(checker, typed);

    if (echo) {
        for (const std::string& line : checker.transcript()) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        }
        std::fflush(stdout);
    }
    return 0;
}
