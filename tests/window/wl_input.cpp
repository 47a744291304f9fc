// A player's input in a Wayland session, from outside the program, through the virtual devices
// of wlroots' compositors (sway): zwlr_virtual_pointer_manager_v1 and
// zwp_virtual_keyboard_manager_v1, which GNOME's and KDE's compositors do not offer. Each device
// joins the seat for the command and leaves it as the command ends.
//   wl_input click X Y WIDTH HEIGHT [HOLD_MS]
//     a pointer moves to X, Y of an output layout WIDTH by HEIGHT pixels and holds the left
//     button down for HOLD_MS milliseconds (100 unless told);
//   wl_input keyboard
//     a keyboard of one key, in a keymap that names no layout (as wtype's and other virtual
//     keyboards' keymaps do), joins the seat and follows the lines of its standard input:
//     "press KEY", "release KEY", "tap KEY" (pressed and released), KEY being 1 or Escape; the
//     key is "1" at first, and a command for the other key gives the keyboard a keymap of that
//     one first, as wtype does for each text it types. After each line it prints the line back,
//     once the compositor has it. It leaves at the end of its input.
// On $WAYLAND_DISPLAY. Exit 0 once the compositor has had the last request, 1 when it offers no
// such device, 2 on a usage error, a command it does not know or a lost connection.
#include "wl_virtual_devices.hpp"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

using wl_virtual::BTN_LEFT;
using wl_virtual::BUTTON;
using wl_virtual::CREATE;
using wl_virtual::FRAME;
using wl_virtual::KEY;
using wl_virtual::KEYBOARD_DESTROY;
using wl_virtual::KEYMAP;
using wl_virtual::MOTION_ABSOLUTE;
using wl_virtual::POINTER_DESTROY;

// One key of one level, evdev's 2: the keymap's keycode is 8 more. It is self-contained, so
// that the compositor needs no keymap files of its own to compile it.
constexpr std::uint32_t KEY_CODE = 2;
constexpr const char* KEYMAP_FORMAT = R"(xkb_keymap {
    xkb_keycodes "one" { minimum = 8; maximum = 255; <K1> = 10; };
    xkb_types "one" { type "ONE_LEVEL" { modifiers = none; level_name[Level1] = "Any"; }; };
    xkb_compatibility "one" { };
    xkb_symbols "one" { key <K1> { [ %s ] }; };
};
)";

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
    const wl_interface* wanted = nullptr;
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t /*version*/) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, globals->wanted->name) == 0) {
        globals->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, globals->wanted, 1));
    }
}

void global_remove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registry_listener = {global, global_remove};

std::uint32_t now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

void sleep_ms(long ms) {
    const timespec pause{ms / 1000, (ms % 1000) * 1'000'000};
    nanosleep(&pause, nullptr);
}

bool number(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

std::uint32_t u(long value) { return static_cast<std::uint32_t>(value); }

// Roundtrips that fail mean the connection is gone.
bool settle(wl_display* display) { return wl_display_roundtrip(display) >= 0; }

bool click(wl_display* display, wl_proxy* manager, wl_seat* seat, const long (&at)[5]) {
    wl_proxy* pointer = wl_proxy_marshal_constructor(manager, CREATE,
                                                     &wl_virtual::pointer_interface, seat, nullptr);
    // The seat gains a pointer: let the program bind it before the pointer moves.
    bool ok = settle(display);
    sleep_ms(100);
    wl_proxy_marshal(pointer, MOTION_ABSOLUTE, now_ms(), u(at[0]), u(at[1]), u(at[2]), u(at[3]));
    wl_proxy_marshal(pointer, FRAME);
    ok = ok && settle(display);
    sleep_ms(50);
    wl_proxy_marshal(pointer, BUTTON, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    wl_proxy_marshal(pointer, FRAME);
    ok = ok && settle(display);
    sleep_ms(at[4]);
    wl_proxy_marshal(pointer, BUTTON, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    wl_proxy_marshal(pointer, FRAME);
    ok = ok && settle(display);
    wl_proxy_marshal(pointer, POINTER_DESTROY);
    wl_proxy_destroy(pointer);
    return settle(display) && ok;
}

// Gives the keyboard a keymap whose one key is KEY (a keysym's name).
bool give_keymap(wl_proxy* keyboard, const std::string& key) {
    char text[512];
    std::snprintf(text, sizeof text, KEYMAP_FORMAT, key.c_str());
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("wl_input-keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
    if (written) {
        wl_proxy_marshal(keyboard, KEYMAP, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, u(size));
    } else {
        std::perror("wl_input: keymap");
    }
    if (fd >= 0) {
        close(fd);
    }
    return written;
}

// Follows the commands on standard input; false on a command it does not know or a lost
// connection.
bool follow_keys(wl_display* display, wl_proxy* manager, wl_seat* seat) {
    wl_proxy* keyboard = wl_proxy_marshal_constructor(
        manager, CREATE, &wl_virtual::keyboard_interface, seat, nullptr);
    std::string current = "1";
    bool ok = give_keymap(keyboard, current) && settle(display);
    char line[64];
    while (ok && std::fgets(line, sizeof line, stdin) != nullptr) {
        char action[16] = "";
        char name[16] = "";
        if (std::sscanf(line, "%15s %15s", action, name) != 2) {
            return false;
        }
        const std::string key = name;
        const std::string what = action;
        if ((key != "1" && key != "Escape") ||
            (what != "press" && what != "release" && what != "tap")) {
            std::fprintf(stderr, "wl_input: cannot %s", line);
            return false;
        }
        if (key != current) {
            current = key;
            ok = give_keymap(keyboard, current) && settle(display);
        }
        if (what != "release") {
            wl_proxy_marshal(keyboard, KEY, now_ms(), KEY_CODE, WL_KEYBOARD_KEY_STATE_PRESSED);
        }
        if (what != "press") {
            wl_proxy_marshal(keyboard, KEY, now_ms(), KEY_CODE, WL_KEYBOARD_KEY_STATE_RELEASED);
        }
        ok = ok && settle(display);
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
    wl_proxy_marshal(keyboard, KEYBOARD_DESTROY);
    wl_proxy_destroy(keyboard);
    return settle(display) && ok;
}

int usage() {
    std::fprintf(stderr, "usage: wl_input click X Y WIDTH HEIGHT [HOLD_MS]\n"
                         "       wl_input keyboard\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    long at[5] = {0, 0, 0, 0, 100}; // x, y, width, height, hold
    if (command == "click") {
        if (argc != 6 && argc != 7) {
            return usage();
        }
        for (int i = 2; i < argc; ++i) {
            if (!number(argv[i], at[i - 2])) {
                return usage();
            }
        }
        if (at[0] >= at[2] || at[1] >= at[3]) {
            return usage();
        }
    } else if (command != "keyboard" || argc != 2) {
        return usage();
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wl_input: cannot connect to the Wayland display\n");
        return 2;
    }
    Globals globals;
    globals.wanted = command == "click" ? &wl_virtual::pointer_manager_interface
                                        : &wl_virtual::keyboard_manager_interface;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    wl_display_roundtrip(display);
    // The client's side of the objects, which disconnecting does not free.
    const auto disconnect = [&] {
        if (globals.manager != nullptr) {
            wl_proxy_destroy(globals.manager);
        }
        if (globals.seat != nullptr) {
            wl_seat_destroy(globals.seat);
        }
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
    };
    if (globals.manager == nullptr || globals.seat == nullptr) {
        std::fprintf(stderr, "wl_input: the compositor offers no %s\n", globals.wanted->name);
        disconnect();
        return 1;
    }
    const bool done = command == "click" ? click(display, globals.manager, globals.seat, at)
                                         : follow_keys(display, globals.manager, globals.seat);
    disconnect();
    if (!done) {
        std::fprintf(stderr,
                     "wl_input: stopped before the end (a bad command, or the connection lost)\n");
        return 2;
    }
    return 0;
}
