// The program's standard streams wherever a desktop starts it: descriptors 0 to 2 always open,
// and a failed write to standard output noticed at once, reported once, and ending the fight.
#pragma once

#include <istream>
#include <ostream>

// At the very start of main: each of descriptors 0, 1 and 2 that is closed is opened on
// /dev/null, so that no file or connection opened later (the X connection) takes its number;
// then std::cout is watched as watch_output says, reporting on std::cerr and ending std::cin.
void prepare_standard_streams();

// From now on the first write to out that fails prints one line on errors, "Combat Vorrhal:
// cannot write to standard output: <error>", takes input's buffer away (every later read fails
// as at the end of input, so the fight ends at its next read, with whatever was typed ahead
// left unread) and drops all later output.
void watch_output(std::ostream& out, std::istream& input, std::ostream& errors);

// Gives the watched streams their own buffers back.
void stop_watching_output();

// Flushes the watched stream, then says whether a write to it has failed. False when nothing is
// watched.
bool output_failed();
