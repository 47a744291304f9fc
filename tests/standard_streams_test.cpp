// The watch on standard output: everything passes through unchanged until a write fails; then
// one line names the error, input ends for good and nothing more is written. And the watched
// input: read from its descriptor as the C library would, waiting in steps once told how.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "failing_sink.hpp"
#include "piped_input.hpp"
#include "standard_streams.hpp"

namespace {

struct Watched {
    explicit Watched(Sink& sink, const std::string& typed = "") : out(&sink), in(typed) {
        watch_output(out, in, errors);
    }
    ~Watched() { stop_watching_output(); }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    std::ostream out;
    std::istringstream in;
    std::ostringstream errors;
};

} // namespace

TEST(standard_streams_test, output_passes_through_unchanged_while_writes_succeed) {
    Sink sink(0, 0);
    Watched watched(sink, "2 0 1 0\n");
    watched.out << "Tovin le dieu" << std::endl << 'x' << 42 << std::flush;
    EXPECT_FALSE(output_failed());
    EXPECT_EQ("Tovin le dieu\nx42", sink.text);
    EXPECT_EQ("", watched.errors.str());
    int number = 0;
    EXPECT_TRUE(watched.in >> number);
}

TEST(standard_streams_test, the_first_failed_write_is_reported_once_and_ends_input) {
    struct Case {
        std::string label;
        int fail_at;
        int error;
        std::string line;
    };
    const Case cases[] = {
        {"full disk at the first flush", 3, ENOSPC,
         "Combat Vorrhal: cannot write to standard output: No space left on device\n"},
        {"terminal gone at the first write", 1, EIO,
         "Combat Vorrhal: cannot write to standard output: Input/output error\n"},
        {"a failure that sets no errno", 3, 0,
         "Combat Vorrhal: cannot write to standard output: write error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Sink sink(c.fail_at, c.error);
        Watched watched(sink, "1\n");
        watched.out << "first" << std::endl;
        watched.out << "second" << std::endl;
        EXPECT_TRUE(output_failed());
        EXPECT_EQ(c.line, watched.errors.str());
        EXPECT_EQ(c.fail_at == 1 ? "" : "first\n", sink.text); // nothing after the failure
        int number = 0;
        EXPECT_FALSE(watched.in >> number); // the typed-ahead 1 is never read
        watched.in.clear();
        EXPECT_FALSE(watched.in >> number);
        EXPECT_TRUE(watched.in.bad());
    }
}

TEST(standard_streams_test, a_failure_met_only_when_flushing_after_the_fight_is_seen) {
    Sink sink(3, ENOSPC);
    Watched watched(sink);
    watched.out << "last line "
                << "without a flush\n";
    EXPECT_EQ("", watched.errors.str());
    EXPECT_TRUE(output_failed());
    EXPECT_EQ("Combat Vorrhal: cannot write to standard output: No space left on device\n",
              watched.errors.str());
}

TEST(standard_streams_test, nothing_watched_means_nothing_failed) {
    stop_watching_output();
    EXPECT_FALSE(output_failed());
}

namespace {

// A stream of the test's own that reads a pipe, and its own buffer.
struct Piped {
    std::stringbuf unused;
    std::istream in{&unused};
    PipedInput input{in};
};

} // namespace

TEST(standard_streams_test, input_typed_ahead_and_its_end_are_read_without_waiting) {
    Piped piped;
    int waits = 0;
    set_input_wait(
        [&waits] {
            ++waits;
            return true;
        },
        1);
    piped.input.type("2 0 1 0\nflee 3\n");
    piped.input.end();
    int number = -1;
    for (const int expected : {2, 0, 1, 0}) {
        ASSERT_TRUE(piped.in >> number);
        EXPECT_EQ(expected, number);
    }
    std::string word;
    EXPECT_TRUE(piped.in >> word >> number);
    EXPECT_EQ("flee", word);
    EXPECT_EQ(3, number);
    EXPECT_FALSE(piped.in >> number);
    EXPECT_TRUE(piped.in.eof());
    EXPECT_EQ(0, waits); // something, or the end, was always there to read
}

TEST(standard_streams_test, a_read_with_nothing_to_read_waits_in_steps_until_told_to_stop) {
    Piped piped;
    int waits = 0;
    set_input_wait(
        [&waits, &piped] {
            ++waits;
            if (waits == 2) {
                piped.input.type("7\n"); // typed while the read waits
            }
            return waits < 5;
        },
        1);
    int number = 0;
    ASSERT_TRUE(piped.in >> number);
    EXPECT_EQ(7, number);
    EXPECT_EQ(2, waits);

    EXPECT_FALSE(piped.in >> number); // the wait said stop: the end of input
    EXPECT_EQ(5, waits);
    EXPECT_TRUE(piped.in.eof());
    // ... for good: what comes later is never read, and nobody waits for it.
    piped.input.type("1\n");
    piped.in.clear();
    EXPECT_FALSE(piped.in >> number);
    EXPECT_EQ(5, waits);
}

TEST(standard_streams_test, without_a_wait_a_read_blocks_and_stopping_gives_the_buffer_back) {
    Piped piped;
    set_input_wait(nullptr, 1);
    piped.input.type("12");
    piped.input.end();
    int number = 0;
    EXPECT_TRUE(piped.in >> number);
    EXPECT_EQ(12, number);
    stop_watching_input();
    EXPECT_EQ(&piped.unused, piped.in.rdbuf());
}

// The window's connection stands in as a pipe: its readiness must call the wait at once, not
// when the period (a minute here) is over.
TEST(standard_streams_test, a_readable_events_descriptor_calls_the_wait_at_once) {
    Piped piped;
    int events[2] = {-1, -1};
    ASSERT_EQ(0, pipe(events));
    ASSERT_EQ(1, write(events[1], "e", 1));
    int waits = 0;
    set_input_wait(
        [&] {
            ++waits;
            char event = 0;
            EXPECT_EQ(1, read(events[0], &event, 1)); // the window's events, handled
            piped.input.type("3\n");
            return true;
        },
        60'000, events[0]);
    const auto asked = std::chrono::steady_clock::now();
    int number = 0;
    EXPECT_TRUE(piped.in >> number);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(30));
    EXPECT_EQ(3, number);
    EXPECT_EQ(1, waits);
    set_input_wait(nullptr, 1);
    close(events[0]);
    close(events[1]);
}

// The sleep on the window's connection between a window library's hooks, as libwayland has its
// readers do it: announced before (or given up when events are held already, which are handled
// at once), ended after, told whether the connection turned readable. The wait, once called,
// types the answer.
TEST(standard_streams_test, each_sleep_on_the_events_descriptor_lies_between_the_hooks) {
    struct Case {
        std::string label;
        int held;      // how many times before_sleep finds events held already
        bool readable; // the connection has events when the read starts
        int period_ms;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"events held: handled at once, without a sleep",
         2,
         false,
         60'000,
         {"before: held", "wait", "before: held", "wait", "before: sleep", "after: quiet"}},
        {"the connection readable: read, then the wait",
         0,
         true,
         60'000,
         {"before: sleep", "after: readable", "wait", "before: sleep", "after: quiet"}},
        {"nothing comes: the period ends the sleep",
         0,
         false,
         1,
         {"before: sleep", "after: quiet", "wait", "before: sleep", "after: quiet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Piped piped;
        int events[2] = {-1, -1};
        ASSERT_EQ(0, pipe(events));
        if (c.readable) {
            ASSERT_EQ(1, write(events[1], "e", 1));
        }
        std::vector<std::string> steps;
        int held = c.held;
        EventsSleep sleep{
            [&] {
                steps.push_back(held > 0 ? "before: held" : "before: sleep");
                return held-- <= 0;
            },
            [&](bool readable) { steps.push_back(readable ? "after: readable" : "after: quiet"); }};
        bool unread = c.readable;
        set_input_wait(
            [&] {
                steps.push_back("wait");
                char event = 0;
                if (unread) {
                    EXPECT_EQ(1, read(events[0], &event, 1)); // the window's events, handled
                    unread = false;
                }
                piped.input.type("3\n");
                return true;
            },
            c.period_ms, events[0], sleep);
        const auto asked = std::chrono::steady_clock::now();
        int number = 0;
        EXPECT_TRUE(piped.in >> number);
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(30));
        EXPECT_EQ(3, number);
        EXPECT_EQ(c.steps, steps);
        set_input_wait(nullptr, 1);
        close(events[0]);
        close(events[1]);
    }
}
