// A program of the layer on real raylib, for press_test.sh: presses of the left button sent at
// chosen moments of raylib's polls, and what the game's calls say of them. Every press must
// count once: IsMouseButtonPressed(MOUSE_BUTTON_LEFT) true in one frame, and GetMousePosition
// there where the press was.
//   press_probe CASE, CASE one of
//     at_poll_end        the pointer moved and pressed as a poll ends (its last read of the
//                        connection, after GLFW took Xlib's queue); released frames later
//     quick_at_poll_end  the same, the release right behind the press
//     between_polls      moved and pressed between two polls, released frames later
// Each case is played at three places. Prints each frame with a press; exit 0 when every press
// counted once where it was, 1 when not, 2 on a usage error or where it cannot be set up.
//     exposed_at_poll_end  the window, made smaller, given its size again as a poll ends: the
//                          layer's window_exposed says so once, in the poll after which raylib
//                          has the new size (a picture drawn for it is drawn at that size)
#include "press_probe_x11.hpp"
#include "raylib.h"
#include "window_layer.hpp"

#include <cstdio>
#include <cstring>
#include <ctime>

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's name
extern "C" bool __real_IsMouseButtonPressed(int button); // raylib's own state, beside the layer's

namespace {

struct Point {
    int x;
    int y;
};

struct Round {
    Point before; // the pointer, handled by a poll already
    Point press;
};

constexpr Round ROUNDS[] = {
    {{400, 300}, {1200, 700}}, {{1500, 200}, {300, 900}}, {{960, 540}, {100, 100}}};
constexpr int POLLS = 12;     // a round's polls from the press on
constexpr int RELEASE_AT = 6; // the poll before which a held press is released
constexpr int SETTLE_POLLS = 400;

void pause_a_little() {
    const timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
}

bool pointer_at(Point point) {
    const Vector2 at = GetMousePosition();
    return static_cast<int>(at.x) == point.x && static_cast<int>(at.y) == point.y;
}

// Polls until raylib has the pointer at POINT.
bool settle_at(Point point) {
    for (int poll = 0; poll < SETTLE_POLLS; ++poll) {
        PollInputEvents();
        if (pointer_at(point)) {
            return true;
        }
        pause_a_little();
    }
    return false;
}

enum class Case { at_poll_end, quick_at_poll_end, between_polls, exposed_at_poll_end };

// One exposure by a resize that comes as a poll ends; true when it was told once, at the size.
bool play_exposure(int number, int width, int height) {
    press_x11::resize(width / 2, height / 2);
    for (int poll = 0; poll < SETTLE_POLLS && GetRenderWidth() != width / 2; ++poll) {
        PollInputEvents();
        pause_a_little();
    }
    for (int poll = 0; poll < POLLS; ++poll) { // the smaller window's own exposures
        PollInputEvents();
        window_exposed();
        pause_a_little();
    }
    if (GetRenderWidth() != width / 2) {
        std::printf("round %d: the window never got smaller\n", number);
        return false;
    }
    press_x11::resize_at_next_poll_end(width, height);
    int told = 0;
    bool at_size = true;
    for (int poll = 0; poll < POLLS; ++poll) {
        PollInputEvents();
        if (poll == 0 && !press_x11::sent_at_poll_end()) {
            std::printf("round %d: the resize was not sent as the poll ended\n", number);
            return false;
        }
        if (window_exposed()) {
            std::printf("round %d, poll %d: exposed, raylib's size %dx%d\n", number, poll,
                        GetRenderWidth(), GetRenderHeight());
            ++told;
            at_size = at_size && GetRenderWidth() == width && GetRenderHeight() == height;
        }
        pause_a_little();
    }
    if (told != 1 || !at_size) {
        std::printf("round %d: the exposure was told %d times%s\n", number, told,
                    at_size ? "" : ", not all at the window's new size");
        return false;
    }
    return true;
}

// One press, and the polls after it; true when it counted once, where it was.
bool play_round(Case kind, int number, const Round& round) {
    press_x11::move(round.before.x, round.before.y);
    if (!settle_at(round.before)) {
        std::printf("round %d: the pointer never reached %d,%d\n", number, round.before.x,
                    round.before.y);
        return false;
    }
    if (kind == Case::between_polls) {
        press_x11::move(round.press.x, round.press.y);
        press_x11::press();
    } else {
        press_x11::at_next_poll_end(round.press.x, round.press.y, kind == Case::quick_at_poll_end);
    }
    int counted = 0;
    bool where = true;
    for (int poll = 0; poll < POLLS; ++poll) {
        if (poll == RELEASE_AT && kind != Case::quick_at_poll_end) {
            press_x11::release();
        }
        PollInputEvents();
        if (poll == 0 && kind != Case::between_polls && !press_x11::sent_at_poll_end()) {
            std::printf("round %d: the press was not sent as the poll ended\n", number);
            return false;
        }
        if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
            const Vector2 at = GetMousePosition();
            std::printf("round %d, poll %d: pressed, pointer %d,%d (raylib's own state: %d)\n",
                        number, poll, static_cast<int>(at.x), static_cast<int>(at.y),
                        __real_IsMouseButtonPressed(MOUSE_BUTTON_LEFT) ? 1 : 0);
            ++counted;
            where = where && pointer_at(round.press);
        }
        pause_a_little();
    }
    if (counted != 1 || !where) {
        std::printf("round %d: the press at %d,%d counted %d times%s\n", number, round.press.x,
                    round.press.y, counted, where ? "" : ", not all where it was");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Case kind = Case::at_poll_end;
    if (argc == 2 && std::strcmp(argv[1], "at_poll_end") == 0) {
        kind = Case::at_poll_end;
    } else if (argc == 2 && std::strcmp(argv[1], "quick_at_poll_end") == 0) {
        kind = Case::quick_at_poll_end;
    } else if (argc == 2 && std::strcmp(argv[1], "between_polls") == 0) {
        kind = Case::between_polls;
    } else if (argc == 2 && std::strcmp(argv[1], "exposed_at_poll_end") == 0) {
        kind = Case::exposed_at_poll_end;
    } else {
        std::fprintf(stderr, "usage: press_probe at_poll_end|quick_at_poll_end|between_polls|"
                             "exposed_at_poll_end\n");
        return 2;
    }
    prepare_window();
    InitWindow(300, 233, "Press probe");
    window_opened();
    if (prepare_full_screen()) {
        ToggleFullscreen();
    }
    window_in_fight(true); // polls that never wait
    if (!press_x11::start()) {
        CloseWindow();
        return 2;
    }
    bool passed = true;
    int number = 0;
    for (const Round& round : ROUNDS) {
        ++number;
        passed = (kind == Case::exposed_at_poll_end
                      ? play_exposure(number, GetRenderWidth(), GetRenderHeight())
                      : play_round(kind, number, round)) &&
                 passed;
    }
    press_x11::stop();
    CloseWindow();
    std::printf("%s\n", passed ? "ok" : "FAIL");
    return passed ? 0 : 1;
}
