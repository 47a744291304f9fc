// The shipped random draws: a fresh MT19937 per draw, seeded from std::random_device, so no
// state lives between calls and no two runs repeat.
#include "utilities.hpp"

#include <cassert>
#include <random>
#include <vector>

namespace {

std::mt19937 fresh_generator() {
    std::random_device source;
    return std::mt19937(source());
}

} // namespace

bool random_success(float probability) {
    // bernoulli_distribution requires 0 <= p <= 1; out-of-range values mean always or never.
    if (probability >= 1.0f) {
        return true;
    }
    if (!(probability > 0.0f)) {
        return false;
    }
    std::mt19937 generator = fresh_generator();
    std::bernoulli_distribution draw(probability);
    return draw(generator);
}

// Taken by value like the other list parameters of the game; only its length is read.
int random_choice(std::vector<int> values) { // NOLINT(performance-unnecessary-value-param)
    assert(!values.empty() && "random_choice needs at least one value");
    std::mt19937 generator = fresh_generator();
    std::uniform_int_distribution<int> draw(0, static_cast<int>(values.size()) - 1);
    return draw(generator);
}
