// Test fixture pieces: standard input fed from a string, standard output captured.
#pragma once

#include <initializer_list>
#include <sstream>
#include <streambuf>
#include <string>

// While alive, std::cin reads `input` and std::cout writes into a buffer.
class Console {
public:
    explicit Console(const std::string& input = "");
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Everything written to std::cout so far.
    std::string output() const { return out_.str(); }
    // Forgets what was written so far.
    void clear_output() { out_.str(""); }
    // What std::cin has not read yet.
    std::string unread();

private:
    std::istringstream in_;
    std::ostringstream out_;
    std::streambuf* saved_in_;
    std::streambuf* saved_out_;
};

// Joins lines, each followed by "\n".
std::string lines(std::initializer_list<std::string> items);
