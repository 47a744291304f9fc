// Standard descriptors opened on /dev/null when closed, standard input read by hand, and the
// watch on standard output.
#include "standard_streams.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <utility>

namespace {

// The watched stream's buffer: hands everything on to the stream's own buffer until that
// reports a failure, then reports it and takes nothing more. errno is cleared before each
// hand-over so that the error named is the one that write met.
class OutputWatch : public std::streambuf {
public:
    OutputWatch(std::streambuf* target, std::istream& input, std::ostream& errors)
        : target_(target), input_(input), errors_(errors) {}
    std::streambuf* target() const { return target_; }
    bool failed() const { return failed_; }

    // Gives input its buffer back if the failure took it.
    void give_back_input() {
        if (failed_ && input_.rdbuf() == nullptr) {
            input_.rdbuf(input_buffer_);
        }
    }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return failed_ ? traits_type::eof() : traits_type::not_eof(c);
        }
        if (failed_) {
            return traits_type::eof();
        }
        errno = 0;
        if (traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)),
                                     traits_type::eof())) {
            fail();
            return traits_type::eof();
        }
        return c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        if (failed_) {
            return 0;
        }
        errno = 0;
        const std::streamsize written = target_->sputn(text, count);
        if (written != count) {
            fail();
        }
        return written;
    }

    int sync() override {
        if (failed_) {
            return -1;
        }
        errno = 0;
        if (target_->pubsync() != 0) {
            fail();
            return -1;
        }
        return 0;
    }

private:
    void fail() {
        const int error = errno;
        failed_ = true;
        errors_ << "Combat Vorrhal: cannot write to standard output: "
                << (error != 0 ? std::strerror(error) : "write error") << std::endl;
        // With no buffer a stream stays bad whatever clears it.
        input_buffer_ = input_.rdbuf(nullptr);
    }

    std::streambuf* target_;
    std::istream& input_;
    std::ostream& errors_;
    std::streambuf* input_buffer_ = nullptr;
    bool failed_ = false;
};

// The watched input's buffer: reads its descriptor directly, so that a read can wait in steps
// and let the program do something else in between (the C library's read would block until
// the player typed something).
class InputWatch : public std::streambuf {
public:
    InputWatch(std::streambuf* own, int fd) : own_(own), fd_(fd) {}
    std::streambuf* own() const { return own_; }
    void set_wait(InputWait wait, int period_ms, int events_fd, EventsSleep sleep) {
        wait_ = std::move(wait);
        period_ms_ = period_ms > 0 ? period_ms : 1;
        events_fd_ = events_fd;
        sleep_ = std::move(sleep);
    }

protected:
    int_type underflow() override {
        if (gptr() == egptr() && !ended_) {
            ended_ = !fill();
        }
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

private:
    // Waits until the descriptor has something to read, the end of input included: false when
    // the wait was told to stop first. The wait reads the events descriptor itself (the window
    // library's poll reads its connection), so that it is not readable again until new events
    // come.
    bool readable() {
        while (wait_) {
            const bool on_events = events_fd_ >= 0;
            if (on_events && sleep_.before_sleep && !sleep_.before_sleep()) {
                if (!wait_()) {
                    return false; // events were waiting: handled at once
                }
                continue;
            }
            pollfd fds[2] = {{fd_, POLLIN, 0}, {events_fd_, POLLIN, 0}};
            const int ready = poll(fds, on_events ? 2 : 1, period_ms_);
            const int error = errno;
            if (on_events && sleep_.after_sleep) {
                sleep_.after_sleep(ready > 0 && fds[1].revents != 0);
            }
            if (ready < 0 && error == EINTR) {
                continue;
            }
            if (ready < 0 || fds[0].revents != 0) {
                return true; // the read says what it is, an error included
            }
            if (!wait_()) {
                return false;
            }
        }
        return true;
    }

    bool fill() {
        if (!readable()) {
            return false;
        }
        for (;;) {
            const ssize_t got = read(fd_, buffer_, sizeof buffer_);
            if (got > 0) {
                setg(buffer_, buffer_, buffer_ + got);
                return true;
            }
            if (got == 0 || errno != EINTR) {
                return false; // the end of input, or an error the C library would end on too
            }
        }
    }

    std::streambuf* own_;
    int fd_;
    InputWait wait_;
    int period_ms_ = 1;
    int events_fd_ = -1;
    EventsSleep sleep_;
    bool ended_ = false;
    char buffer_[4096];
};

// Never destroyed while watching: the standard streams are flushed once more after every
// static object of the program has gone.
std::ostream* watched = nullptr;
OutputWatch* watch = nullptr;
std::istream* watched_input = nullptr;
InputWatch* input_watch = nullptr;

// What coreutils and OpenSSH do at start: a descriptor that is closed gets /dev/null, opened
// for reading and writing so that the game reads the end of input and writes into nothing.
void open_closed_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int opened = open("/dev/null", O_RDWR);
        if (opened < 0) {
            std::fprintf(stderr, "Combat Vorrhal: cannot open /dev/null: %s\n",
                         std::strerror(errno));
            std::exit(1);
        }
        // The lowest free number is fd itself, the ones below being open by now.
        if (opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

} // namespace

void prepare_standard_streams() {
    open_closed_descriptors();
    watch_input(std::cin, STDIN_FILENO);
    watch_output(std::cout, std::cin, std::cerr);
}

void watch_input(std::istream& input, int fd) {
    stop_watching_input();
    input_watch = new InputWatch(input.rdbuf(), fd);
    input.rdbuf(input_watch);
    watched_input = &input;
}

void stop_watching_input() {
    if (watched_input != nullptr && watched_input->rdbuf() == input_watch) {
        watched_input->rdbuf(input_watch->own());
    }
    delete input_watch;
    input_watch = nullptr;
    watched_input = nullptr;
}

void set_input_wait(InputWait wait, int period_ms, int events_fd, EventsSleep sleep) {
    if (input_watch != nullptr) {
        input_watch->set_wait(std::move(wait), period_ms, events_fd, std::move(sleep));
    }
}

void watch_output(std::ostream& out, std::istream& input, std::ostream& errors) {
    stop_watching_output();
    watch = new OutputWatch(out.rdbuf(), input, errors);
    out.rdbuf(watch);
    watched = &out;
}

void stop_watching_output() {
    if (watched != nullptr && watched->rdbuf() == watch) {
        watched->rdbuf(watch->target());
    }
    if (watch != nullptr) {
        watch->give_back_input();
    }
    delete watch;
    watch = nullptr;
    watched = nullptr;
}

bool output_failed() {
    if (watched == nullptr) {
        return false;
    }
    watched->flush();
    return watch->failed();
}
