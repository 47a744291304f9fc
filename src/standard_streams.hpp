// The program's standard streams wherever a desktop starts it: descriptors 0 to 2 always open,
// a failed write to standard output noticed at once, reported once, and ending the fight; and
// standard input read so that the program can do something else while the player thinks.
#pragma once

#include <functional>
#include <istream>
#include <ostream>

// At the very start of main: each of descriptors 0, 1 and 2 that is closed is opened on
// /dev/null, so that no file or connection opened later (the X connection) takes its number;
// then std::cin reads descriptor 0 as watch_input says, and std::cout is watched as
// watch_output says, reporting on std::cerr and ending std::cin.
void prepare_standard_streams();

// What a read does while it has nothing to read: called whenever the descriptor set_input_wait
// was given turns readable, and at the latest every period_ms milliseconds, until input
// arrives; returning false ends the wait, and that read and every later one then meet the end
// of input.
using InputWait = std::function<bool()>;

// From now on input reads descriptor fd itself, whatever it is (terminal, pipe, file), as
// much as is there at a time, as the C library would. While nothing is there it blocks, or,
// once set_input_wait gave it something to do, waits in steps of that period. The end of
// input is sticky, as the C library's is.
void watch_input(std::istream& input, int fd);

// Gives the watched input its own buffer back.
void stop_watching_input();

// Around each sleep on the events descriptor, for window libraries whose connection is read
// through them (Wayland's: a client announces its read, sleeps, then reads or gives the read
// up). before_sleep says whether the wait may sleep on the descriptor now; false means events
// are already there to handle, and the wait is called at once, without sleeping. after_sleep
// follows every sleep that before_sleep allowed, told whether the descriptor turned readable.
// Either may be empty: the wait then sleeps on the descriptor as it is.
struct EventsSleep {
    std::function<bool()> before_sleep;
    std::function<void(bool readable)> after_sleep;
};

// What the watched input does while it waits (see InputWait), and the descriptor whose
// readiness calls it at once (-1: none), which the wait then reads, each sleep on it between
// the hooks of sleep; an empty wait blocks again.
void set_input_wait(InputWait wait, int period_ms, int events_fd = -1, EventsSleep sleep = {});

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
