// The virtual pointer and keyboard of wlroots' compositors (wlr-virtual-pointer-unstable-v1 and
// virtual-keyboard-unstable-v1), for the tools that give a Wayland session a player's input
// (wl_input, wl_seat). No Debian package ships the protocols' XML: their interfaces are written
// out in wl_virtual_devices.cpp, the requests in the protocols' order, which is what their
// opcodes are; neither device has events.
#pragma once

#include <wayland-client.h>

#include <cstdint>

namespace wl_virtual {

extern const wl_interface pointer_interface;
extern const wl_interface pointer_manager_interface;
extern const wl_interface keyboard_interface;
extern const wl_interface keyboard_manager_interface;

// The requests' opcodes.
constexpr std::uint32_t CREATE = 0; // either manager's create_virtual_pointer or _keyboard
constexpr std::uint32_t POINTER_MANAGER_DESTROY = 1;
constexpr std::uint32_t MOTION_ABSOLUTE = 1;
constexpr std::uint32_t BUTTON = 2;
constexpr std::uint32_t FRAME = 4;
constexpr std::uint32_t POINTER_DESTROY = 8;
constexpr std::uint32_t KEYMAP = 0;
constexpr std::uint32_t KEY = 1;
constexpr std::uint32_t KEYBOARD_DESTROY = 3;

// linux/input-event-codes.h's left button.
constexpr std::uint32_t BTN_LEFT = 0x110;

} // namespace wl_virtual
