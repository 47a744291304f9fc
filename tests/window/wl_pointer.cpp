// A pointer for a Wayland compositor that has none (sway headless), as a player's mouse: a
// virtual pointer of the wlr-virtual-pointer protocol on the compositor's seat, for as long as
// the program runs, driven by commands read from standard input, one a line:
//   move X Y     the pointer to X, Y on an output of WIDTH by HEIGHT
//   press        the left button down
//   release      the left button up
// After each command the compositor has handled it (a round trip): "ok" on standard output.
// Usage: wl_pointer WIDTH HEIGHT, on $WAYLAND_DISPLAY. Exit 0 at the end of input; 1 when the
// compositor is gone or offers no virtual pointers, 2 on a usage error or an unknown command.
// No Debian package ships the protocol's XML: its two interfaces are written out below, the
// requests in the protocol's order, which is what their opcodes are.
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const wl_interface* pointer_types[] = {nullptr};
const wl_message pointer_requests[] = {
    {"motion", "uff", pointer_types},   {"motion_absolute", "uuuuu", pointer_types},
    {"button", "uuu", pointer_types},   {"axis", "uuf", pointer_types},
    {"frame", "", pointer_types},       {"axis_source", "u", pointer_types},
    {"axis_stop", "uu", pointer_types}, {"axis_discrete", "uufi", pointer_types},
    {"destroy", "", pointer_types},
};
const wl_interface virtual_pointer_interface = {"zwlr_virtual_pointer_v1", 1, 9,
                                                pointer_requests,          0, nullptr};

const wl_interface* create_types[] = {&wl_seat_interface, &virtual_pointer_interface};
const wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", pointer_types},
};
const wl_interface manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, nullptr};

enum PointerRequest : std::uint32_t { motion_absolute = 1, button = 2, frame = 4, destroy = 8 };
constexpr std::uint32_t create_virtual_pointer = 0;
constexpr std::uint32_t manager_destroy = 1;
constexpr std::uint32_t button_left = 0x110; // BTN_LEFT of linux/input-event-codes.h

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, manager_interface.name) == 0) {
        globals->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &manager_interface, 1));
    }
}

void on_global_remove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registry_listener = {on_global, on_global_remove};

bool parse(const char* text, std::uint32_t& value) {
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    value = static_cast<std::uint32_t>(parsed);
    return end != text && *end == '\0' && parsed > 0 && parsed <= 65535;
}

// Milliseconds of a monotonic clock, as input events carry them.
std::uint32_t now_ms() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace

int main(int argc, char** argv) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (argc != 3 || !parse(argv[1], width) || !parse(argv[2], height)) {
        std::fprintf(stderr, "usage: wl_pointer WIDTH HEIGHT (commands on standard input)\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wl_pointer: cannot connect to the Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.manager == nullptr) {
        std::fprintf(stderr, "wl_pointer: the compositor offers no %s\n",
                     globals.seat == nullptr ? "seat" : "virtual pointers");
        return 1;
    }
    wl_proxy* pointer = wl_proxy_marshal_constructor(
        globals.manager, create_virtual_pointer, &virtual_pointer_interface, globals.seat, nullptr);
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "wl_pointer: the compositor refused the virtual pointer\n");
        return 1;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        if (command == "move" && (words >> x >> y) && x < width && y < height) {
            wl_proxy_marshal(pointer, motion_absolute, now_ms(), x, y, width, height);
        } else if (command == "press" || command == "release") {
            wl_proxy_marshal(pointer, button, now_ms(), button_left, command == "press" ? 1U : 0U);
        } else {
            std::fprintf(stderr, "wl_pointer: unknown command '%s'\n", line.c_str());
            return 2;
        }
        wl_proxy_marshal(pointer, frame);
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "wl_pointer: lost the compositor\n");
            return 1;
        }
        std::printf("ok\n");
        std::fflush(stdout);
    }
    wl_proxy_marshal(pointer, destroy);
    wl_proxy_destroy(pointer);
    wl_proxy_marshal(globals.manager, manager_destroy);
    wl_proxy_destroy(globals.manager);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
