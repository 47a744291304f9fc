// Test fixture piece: a stream that reads a pipe through the program's input watch, as the
// programs read their standard input, with the test typing into the other end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <istream>
#include <string>

#include "standard_streams.hpp"

// While alive, `stream` reads the pipe (watch_input); its own buffer is given back after.
class PipedInput {
public:
    explicit PipedInput(std::istream& stream) {
        EXPECT_EQ(0, pipe(ends_));
        watch_input(stream, ends_[0]);
    }
    ~PipedInput() {
        stop_watching_input();
        close(ends_[0]);
        end();
    }
    PipedInput(const PipedInput&) = delete;
    PipedInput& operator=(const PipedInput&) = delete;

    void type(const std::string& text) const {
        EXPECT_EQ(static_cast<ssize_t>(text.size()), write(ends_[1], text.data(), text.size()));
    }
    // Closes the typing end: the end of input.
    void end() {
        if (ends_[1] >= 0) {
            close(ends_[1]);
            ends_[1] = -1;
        }
    }

private:
    int ends_[2] = {-1, -1};
};
