// A player's mouse and keyboard for a Wayland compositor that has neither (sway headless): a
// virtual pointer (wlr-virtual-pointer) and a virtual keyboard (virtual-keyboard-unstable-v1,
// with the keymap of a US keyboard) on the compositor's seat, for as long as the program runs,
// driven by commands read from standard input, one a line:
//   move X Y     the pointer to X, Y on an output of WIDTH by HEIGHT
//   press        the left button down
//   release      the left button up
//   type TEXT    TEXT's keys pressed and released in turn, 20 ms apart: digits and spaces
//   key NAME     one key pressed and released: Return or Escape
// and, where the compositor lists its windows to task bars (wlr-foreign-toplevel-management):
//   windows      one line a window, "window STATES TITLE", STATES being the comma-separated
//                ones of minimized, activated, fullscreen and maximized, or "-"
//   activate T   the window titled T brought to the front with the keyboard, as a task bar does
//   close T      the window titled T asked to close, as a task bar's close does
// After each command the compositor has handled it (a round trip): "ok" on standard output.
// Usage: wl_seat WIDTH HEIGHT, on $WAYLAND_DISPLAY. Exit 0 at the end of input; 1 when the
// compositor is gone or offers no virtual devices, 2 on a usage error or an unknown command.
// Both devices stay: one that came and went at each command would change the seat under the
// game, and a keymap made of the keys typed only (as wtype makes) is not one an X client on
// Xwayland reads its keys through. No Debian package ships the task bars' protocol's XML: its
// interfaces are written out below, the requests and events in the protocol's order, which is
// what their opcodes are (the virtual devices' in wl_virtual_devices.cpp).
#include "wl_virtual_devices.hpp"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <list>
#include <sstream>
#include <string>
#include <thread>

namespace {

const wl_interface* no_types[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_interface* toplevel_activate_types[] = {&wl_seat_interface};
const wl_interface* toplevel_output_types[] = {&wl_output_interface};
const wl_interface* toplevel_rectangle_types[] = {&wl_surface_interface, nullptr, nullptr, nullptr,
                                                  nullptr};
const wl_message toplevel_requests[] = {
    {"set_maximized", "", no_types},
    {"unset_maximized", "", no_types},
    {"set_minimized", "", no_types},
    {"unset_minimized", "", no_types},
    {"activate", "o", toplevel_activate_types},
    {"close", "", no_types},
    {"set_rectangle", "oiiii", toplevel_rectangle_types},
    {"destroy", "", no_types},
    {"set_fullscreen", "2?o", toplevel_output_types},
    {"unset_fullscreen", "2", no_types},
};
const wl_message toplevel_events[] = {
    {"title", "s", no_types},
    {"app_id", "s", no_types},
    {"output_enter", "o", toplevel_output_types},
    {"output_leave", "o", toplevel_output_types},
    {"state", "a", no_types},
    {"done", "", no_types},
    {"closed", "", no_types},
};
const wl_interface toplevel_interface = {
    "zwlr_foreign_toplevel_handle_v1", 2, 10, toplevel_requests, 7, toplevel_events};
const wl_interface* toplevel_manager_event_types[] = {&toplevel_interface};
const wl_message toplevel_manager_requests[] = {{"stop", "", no_types}};
const wl_message toplevel_manager_events[] = {
    {"toplevel", "n", toplevel_manager_event_types},
    {"finished", "", no_types},
};
const wl_interface toplevel_manager_interface = {
    "zwlr_foreign_toplevel_manager_v1", 2, 1,
    toplevel_manager_requests,          2, toplevel_manager_events};

// The requests' opcodes (the virtual devices' in wl_virtual_devices.hpp).
constexpr std::uint32_t toplevel_activate = 4, toplevel_close = 5, toplevel_destroy = 7;
constexpr std::uint32_t toplevel_manager_stop = 0;
// linux/input-event-codes.h: the keys typed.
constexpr std::uint32_t key_escape = 1, key_1 = 2, key_0 = 11, key_enter = 28, key_space = 57;

// A window as the compositor last described it: what an event says counts from the next done.
struct Toplevel {
    wl_proxy* handle = nullptr;
    std::string title;
    std::string next_title;
    std::string states = "-";
    std::string next_states = "-";
    bool closed = false;
};

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* pointer_manager = nullptr;
    wl_proxy* keyboard_manager = nullptr;
    wl_proxy* toplevel_manager = nullptr;
    std::list<Toplevel> toplevels;
};

void on_title(void* data, wl_proxy*, const char* title) {
    static_cast<Toplevel*>(data)->next_title = title;
}

void on_app_id(void*, wl_proxy*, const char*) {}

void on_output(void*, wl_proxy*, wl_proxy*) {}

void on_state(void* data, wl_proxy*, wl_array* states) {
    static const char* const names[] = {"maximized", "minimized", "activated", "fullscreen"};
    std::string text;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
        if (state[i] < std::size(names)) {
            text += (text.empty() ? "" : ",") + std::string(names[state[i]]);
        }
    }
    static_cast<Toplevel*>(data)->next_states = text.empty() ? "-" : text;
}

void on_done(void* data, wl_proxy*) {
    auto* toplevel = static_cast<Toplevel*>(data);
    toplevel->title = toplevel->next_title;
    toplevel->states = toplevel->next_states;
}

void on_closed(void* data, wl_proxy*) { static_cast<Toplevel*>(data)->closed = true; }

// In the events' order.
struct ToplevelListener {
    void (*title)(void*, wl_proxy*, const char*);
    void (*app_id)(void*, wl_proxy*, const char*);
    void (*output_enter)(void*, wl_proxy*, wl_proxy*);
    void (*output_leave)(void*, wl_proxy*, wl_proxy*);
    void (*state)(void*, wl_proxy*, wl_array*);
    void (*done)(void*, wl_proxy*);
    void (*closed)(void*, wl_proxy*);
};
const ToplevelListener toplevel_listener = {on_title, on_app_id, on_output, on_output,
                                            on_state, on_done,   on_closed};

void on_toplevel(void* data, wl_proxy*, wl_proxy* handle) {
    auto* globals = static_cast<Globals*>(data);
    Toplevel& toplevel = globals->toplevels.emplace_back();
    toplevel.handle = handle;
    wl_proxy_add_listener(
        handle, reinterpret_cast<void (**)()>(const_cast<ToplevelListener*>(&toplevel_listener)),
        &toplevel);
}

void on_finished(void* data, wl_proxy*) {
    auto* globals = static_cast<Globals*>(data);
    wl_proxy_destroy(globals->toplevel_manager);
    globals->toplevel_manager = nullptr;
}

struct ToplevelManagerListener {
    void (*toplevel)(void*, wl_proxy*, wl_proxy*);
    void (*finished)(void*, wl_proxy*);
};
const ToplevelManagerListener toplevel_manager_listener = {on_toplevel, on_finished};

// The window titled title, or none.
Toplevel* titled(Globals& globals, const std::string& title) {
    for (Toplevel& toplevel : globals.toplevels) {
        if (!toplevel.closed && toplevel.title == title) {
            return &toplevel;
        }
    }
    return nullptr;
}

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, wl_virtual::pointer_manager_interface.name) == 0) {
        globals->pointer_manager = static_cast<wl_proxy*>(
            wl_registry_bind(registry, name, &wl_virtual::pointer_manager_interface, 1));
    } else if (std::strcmp(interface, wl_virtual::keyboard_manager_interface.name) == 0) {
        globals->keyboard_manager = static_cast<wl_proxy*>(
            wl_registry_bind(registry, name, &wl_virtual::keyboard_manager_interface, 1));
    } else if (std::strcmp(interface, toplevel_manager_interface.name) == 0 && version >= 2) {
        globals->toplevel_manager = static_cast<wl_proxy*>(
            wl_registry_bind(registry, name, &toplevel_manager_interface, 2));
        wl_proxy_add_listener(globals->toplevel_manager,
                              reinterpret_cast<void (**)()>(
                                  const_cast<ToplevelManagerListener*>(&toplevel_manager_listener)),
                              globals);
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

// The keymap of a US keyboard, in a file of its own for the compositor; -1 when it cannot be
// made. size is the text's, with its final NUL.
int us_keymap(std::uint32_t& size) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr) {
        return -1;
    }
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    xkb_keymap* map = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text =
        map != nullptr ? xkb_keymap_get_as_string(map, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    int fd = -1;
    if (text != nullptr) {
        size = static_cast<std::uint32_t>(std::strlen(text) + 1);
        fd = memfd_create("wl_seat-keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) != static_cast<ssize_t>(size)) {
            close(fd);
            fd = -1;
        }
    }
    std::free(text);
    xkb_keymap_unref(map);
    xkb_context_unref(context);
    return fd;
}

// The key that types c, or 0.
std::uint32_t key_of(char c) {
    if (c == '0') {
        return key_0;
    }
    if (c >= '1' && c <= '9') {
        return key_1 + static_cast<std::uint32_t>(c - '1');
    }
    return c == ' ' ? key_space : 0;
}

void tap(wl_proxy* keyboard, std::uint32_t code) {
    wl_proxy_marshal(keyboard, wl_virtual::KEY, now_ms(), code, 1U);
    wl_proxy_marshal(keyboard, wl_virtual::KEY, now_ms(), code, 0U);
}

} // namespace

int main(int argc, char** argv) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (argc != 3 || !parse(argv[1], width) || !parse(argv[2], height)) {
        std::fprintf(stderr, "usage: wl_seat WIDTH HEIGHT (commands on standard input)\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wl_seat: cannot connect to the Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.pointer_manager == nullptr ||
        globals.keyboard_manager == nullptr) {
        std::fprintf(stderr, "wl_seat: the compositor offers no %s\n",
                     globals.seat == nullptr              ? "seat"
                     : globals.pointer_manager == nullptr ? "virtual pointers"
                                                          : "virtual keyboards");
        return 1;
    }
    std::uint32_t keymap_size = 0;
    const int keymap_fd = us_keymap(keymap_size);
    if (keymap_fd < 0) {
        std::fprintf(stderr, "wl_seat: cannot make a US keymap (xkeyboard-config missing?)\n");
        return 1;
    }
    wl_proxy* pointer =
        wl_proxy_marshal_constructor(globals.pointer_manager, wl_virtual::CREATE,
                                     &wl_virtual::pointer_interface, globals.seat, nullptr);
    wl_proxy* keyboard =
        wl_proxy_marshal_constructor(globals.keyboard_manager, wl_virtual::CREATE,
                                     &wl_virtual::keyboard_interface, globals.seat, nullptr);
    wl_proxy_marshal(keyboard, wl_virtual::KEYMAP, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap_fd,
                     keymap_size);
    close(keymap_fd);
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "wl_seat: the compositor refused the virtual devices\n");
        return 1;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string rest;
        std::getline(words >> std::ws, rest);
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        bool known = true;
        if (command == "move" && std::istringstream(rest) >> x >> y && x < width && y < height) {
            wl_proxy_marshal(pointer, wl_virtual::MOTION_ABSOLUTE, now_ms(), x, y, width, height);
            wl_proxy_marshal(pointer, wl_virtual::FRAME);
        } else if (command == "press" || command == "release") {
            wl_proxy_marshal(pointer, wl_virtual::BUTTON, now_ms(), wl_virtual::BTN_LEFT,
                             command == "press" ? 1U : 0U);
            wl_proxy_marshal(pointer, wl_virtual::FRAME);
        } else if (command == "key" && (rest == "Return" || rest == "Escape")) {
            tap(keyboard, rest == "Return" ? key_enter : key_escape);
        } else if (command == "type" && !rest.empty()) {
            for (const char c : rest) {
                known = known && key_of(c) != 0;
            }
            for (std::size_t i = 0; known && i < rest.size(); ++i) {
                if (i > 0) {
                    wl_display_flush(display);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                tap(keyboard, key_of(rest[i]));
            }
        } else if (command == "windows" || command == "activate" || command == "close") {
            if (globals.toplevel_manager == nullptr) {
                std::fprintf(stderr, "wl_seat: the compositor lists no windows\n");
                return 1;
            }
            // What the compositor said up to now.
            if (wl_display_roundtrip(display) < 0) {
                std::fprintf(stderr, "wl_seat: lost the compositor\n");
                return 1;
            }
            Toplevel* toplevel = titled(globals, rest);
            if (command == "windows") {
                for (const Toplevel& each : globals.toplevels) {
                    if (!each.closed) {
                        std::printf("window %s %s\n", each.states.c_str(), each.title.c_str());
                    }
                }
            } else if (toplevel == nullptr) {
                std::fprintf(stderr, "wl_seat: no window titled '%s'\n", rest.c_str());
                return 1;
            } else if (command == "activate") {
                wl_proxy_marshal(toplevel->handle, toplevel_activate, globals.seat);
            } else {
                wl_proxy_marshal(toplevel->handle, toplevel_close);
            }
        } else {
            known = false;
        }
        if (!known) {
            std::fprintf(stderr, "wl_seat: unknown command '%s'\n", line.c_str());
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "wl_seat: lost the compositor\n");
            return 1;
        }
        std::printf("ok\n");
        std::fflush(stdout);
    }
    for (Toplevel& toplevel : globals.toplevels) {
        wl_proxy_marshal(toplevel.handle, toplevel_destroy);
        wl_proxy_destroy(toplevel.handle);
    }
    if (globals.toplevel_manager != nullptr) {
        wl_proxy_marshal(globals.toplevel_manager, toplevel_manager_stop);
    }
    wl_proxy_marshal(keyboard, wl_virtual::KEYBOARD_DESTROY);
    wl_proxy_destroy(keyboard);
    wl_proxy_marshal(pointer, wl_virtual::POINTER_DESTROY);
    wl_proxy_destroy(pointer);
    wl_proxy_marshal(globals.pointer_manager, wl_virtual::POINTER_MANAGER_DESTROY);
    wl_proxy_destroy(globals.pointer_manager);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
