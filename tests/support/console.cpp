// Redirection of the standard streams for tests.
#include "console.hpp"

#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>

// Members are built in declaration order, in_ and out_ before the saved pointers, so each swap
// installs a buffer that already exists and returns the one to put back.
Console::Console(const std::string& input)
    : in_(input), saved_in_(std::cin.rdbuf(in_.rdbuf())),
      saved_out_(std::cout.rdbuf(out_.rdbuf())) {
    std::cin.clear();
}

Console::~Console() {
    std::cin.rdbuf(saved_in_);
    std::cout.rdbuf(saved_out_);
    std::cin.clear();
}

std::string Console::unread() {
    std::cin.clear();
    // Characters come straight from the stream buffer, so whitespace is kept and what is returned
    // counts as read.
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

std::string lines(std::initializer_list<std::string> items) {
    std::string text;
    for (const std::string& item : items) {
        text += item;
        text += '\n';
    }
    return text;
}
