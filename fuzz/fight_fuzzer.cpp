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
#include <iostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "combat.hpp"
#include "ennemy.hpp"
#include "fight_oracle.hpp"
#include "fuzz_random.hpp"
#include "player.hpp"

namespace {

bool echo = false;

// What std::cin reads: the typed text, with how much of it has been taken and whether a read
// has hit its end.
class TypedInput : public std::streambuf {
public:
    explicit TypedInput(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }
    std::size_t taken() const { return static_cast<std::size_t>(gptr() - eback()); }
    bool used_up() const { return ends_ > 0; }

protected:
    int_type underflow() override {
        ++ends_;
        return traits_type::eof();
    }

private:
    std::string text_;
    int ends_ = 0;
};

// What std::cout writes to: each complete line goes to the checker with the input's state at
// that moment.
class Transcript : public std::streambuf {
public:
    Transcript(fight_oracle::Checker& checker, const TypedInput& input)
        : checker_(checker), input_(input) {}

    // A last line without '\n' is checked too.
    void close() {
        if (!line_.empty()) {
            put('\n');
        }
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            put(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize i = 0; i < count; ++i) {
            put(text[i]);
        }
        return count;
    }

private:
    void put(char c) {
        if (c != '\n') {
            line_ += c;
            return;
        }
        checker_.line(line_, input_.taken(), input_.used_up());
        line_.clear();
    }

    fight_oracle::Checker& checker_;
    const TypedInput& input_;
    std::string line_;
};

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
    init_default_mage(hero);
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    std::vector<Ennemy> party = make_party(roster);

    fight_oracle::Checker checker(typed, hero, party);
    TypedInput input(typed);
    Transcript output(checker, input);
    std::streambuf* const saved_in = std::cin.rdbuf(&input);
    std::streambuf* const saved_out = std::cout.rdbuf(&output);
    std::cin.clear();

    combat(hero, party);

    std::cout.flush();
    output.close();
    std::cin.rdbuf(saved_in);
    std::cout.rdbuf(saved_out);
    std::cin.clear();
    std::cout.clear();

    if (echo) {
        for (const std::string& line : checker.transcript()) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        }
        std::fflush(stdout);
    }
    checker.finish(hero, party, input.taken());
    return 0;
}
