// Scripted random draws. A draw with nothing queued is a test fault: it is reported and
// answered with false or 0.
#include "scripted_random.hpp"

#include <cstddef>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "utilities.hpp"

namespace {

std::deque<bool> successes;
std::deque<int> choices;
std::vector<float> success_asked;
std::vector<std::size_t> choice_asked;

} // namespace

namespace scripted_random {

void reset() {
    successes.clear();
    choices.clear();
    success_asked.clear();
    choice_asked.clear();
}

void queue_success(const std::vector<bool>& outcomes) {
    successes.insert(successes.end(), outcomes.begin(), outcomes.end());
}

void queue_choice(const std::vector<int>& outcomes) {
    choices.insert(choices.end(), outcomes.begin(), outcomes.end());
}

const std::vector<float>& success_requests() { return success_asked; }
const std::vector<std::size_t>& choice_requests() { return choice_asked; }

std::size_t pending() { return successes.size() + choices.size(); }

} // namespace scripted_random

bool random_success(float probability) {
    success_asked.push_back(probability);
    // Certain outcomes are what the shipped draw gives too; they take nothing from the queue.
    if (probability >= 1.0f) {
        return true;
    }
    if (!(probability > 0.0f)) {
        return false;
    }
    if (successes.empty()) {
        ADD_FAILURE() << "random_success(" << probability << ") with no outcome queued";
        return false;
    }
    const bool outcome = successes.front();
    successes.pop_front();
    return outcome;
}

int random_choice(std::vector<int> values) {
    choice_asked.push_back(values.size());
    if (choices.empty()) {
        ADD_FAILURE() << "random_choice over " << values.size() << " values with none queued";
        return 0;
    }
    const int outcome = choices.front();
    choices.pop_front();
    EXPECT_GE(outcome, 0);
    EXPECT_LT(static_cast<std::size_t>(outcome), values.size()) << "queued choice out of range";
    return outcome;
}
