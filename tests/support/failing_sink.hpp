// Test fixture piece: standard output that fails, as on a full disk or a closed terminal.
#pragma once

#include <cerrno>
#include <cstddef>
#include <ios>
#include <streambuf>
#include <string>

// Keeps what it is given; from the call numbered fail_at on (counted from 1: each write of a
// text, of a character, each flush), fails with `error` in errno.
class Sink : public std::streambuf {
public:
    Sink(int fail_at, int error) : fail_at_(fail_at), error_(error) {}
    std::string text;

protected:
    int_type overflow(int_type c) override {
        if (fails()) {
            return traits_type::eof();
        }
        text += traits_type::to_char_type(c);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (fails()) {
            return 0;
        }
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int sync() override { return fails() ? -1 : 0; }

private:
    bool fails() {
        if (fail_at_ > 0 && ++calls_ >= fail_at_) {
            errno = error_;
            return true;
        }
        return false;
    }
    int fail_at_;
    int error_;
    int calls_ = 0;
};
