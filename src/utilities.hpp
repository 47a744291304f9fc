// The game's two random draws. The shipped versions reseed from the operating system on every
// call; the tests link a scripted version of the same two functions.
#pragma once

#include <vector>

// True with the given probability (1 or more: always; 0 or less: never).
bool random_success(float probability);

// An index drawn uniformly from 0 to values.size() - 1; only the length matters.
// The list must not be empty.
int random_choice(std::vector<int> values);
