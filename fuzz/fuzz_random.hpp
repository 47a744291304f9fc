// The fuzz build's random draws: random_success and random_choice play back outcome bytes taken
// from the fuzz input, so that every fight the fuzzer finds replays exactly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz_random {

// The outcome bytes the next draws use, one byte per draw, in order. The bytes must outlive
// the draws. Once they are used up every draw reads a 0 byte.
void load(const std::uint8_t* bytes, std::size_t size);

// How many draws were made since the last load.
std::size_t draws();

} // namespace fuzz_random
