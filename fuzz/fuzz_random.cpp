// Outcome bytes from the fuzz input in place of the operating system's random source.
//
// Each draw takes one byte, whatever it asks:
//   random_success(p): true when p >= 1, false when p <= 0 (as the shipped draw, which never
//                      rolls then), otherwise the byte's lowest bit. The fuzzer should reach a
//                      miss of an 80 % spell as easily as a hit.
//   random_choice(v):  the byte modulo v.size(). '0' is 48, a multiple of 2 and 3, so the
//                      digits '0', '1', '2' choose 0, 1, 2 from the game's lists.
// So a seed's outcome line reads as digits: "21" is "choice 2, then hit".
#include "fuzz_random.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "utilities.hpp"

namespace {

const std::uint8_t* outcomes = nullptr;
std::size_t outcome_count = 0;
std::size_t next_outcome = 0;

std::uint8_t next_byte() {
    const std::uint8_t byte = next_outcome < outcome_count ? outcomes[next_outcome] : 0;
    ++next_outcome;
    return byte;
}

} // namespace

namespace fuzz_random {

void load(const std::uint8_t* bytes, std::size_t size) {
    outcomes = bytes;
    outcome_count = size;
    next_outcome = 0;
}

std::size_t draws() { return next_outcome; }

} // namespace fuzz_random

bool random_success(float probability) {
    const std::uint8_t byte = next_byte();
    if (probability >= 1.0f) {
        return true;
    }
    if (!(probability > 0.0f)) {
        return false;
    }
    return (byte & 1u) != 0;
}

// The signature is the game's (utilities.hpp), by value.
int random_choice(std::vector<int> values) { // NOLINT(performance-unnecessary-value-param)
    // The game never draws from an empty list; if it ever does, that is the finding.
    if (values.empty()) {
        __builtin_trap();
    }
    return static_cast<int>(next_byte() % values.size());
}
