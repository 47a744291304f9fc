// Test stand-ins for random_success and random_choice: they play back queued outcomes and
// remember what they were asked, so a fight replays exactly.
#pragma once

#include <cstddef>
#include <vector>

namespace scripted_random {

// Forgets every queued outcome and every recorded request.
void reset();

// Outcomes handed out, in order, by the next calls of random_success / random_choice. As with
// the shipped draw, random_success of 1 or more is always true and of 0 or less always false:
// those calls take nothing from the queue.
void queue_success(const std::vector<bool>& outcomes);
void queue_choice(const std::vector<int>& outcomes);

// The probabilities random_success was called with, and the list sizes random_choice was
// called with, in call order.
const std::vector<float>& success_requests();
const std::vector<std::size_t>& choice_requests();

// Outcomes queued but not used yet.
std::size_t pending();

} // namespace scripted_random
