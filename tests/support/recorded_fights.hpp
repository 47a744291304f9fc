// The fights recorded in tests/data: for each name, name.in (the fight's standard input),
// name.rand (its random outcomes, one a line: "hit", "miss" or "choice N") and name.out (the
// transcript the game printed).
#pragma once

#include <string>
#include <vector>

// The names of the recorded fights.
const std::vector<std::string>& recorded_fights();

// tests/data/<name>, to which ".in", ".rand" or ".out" is added.
std::string recorded_fight_path(const std::string& name);

// The whole of a file; the test fails when it cannot be read.
std::string read_file(const std::string& path);

// Queues the outcomes of a .rand file's text on the scripted draws.
void queue_outcomes(const std::string& script);

// The lines of a text, without their ends.
std::vector<std::string> split_lines(const std::string& text);
