// A guard in front of one libxkbcommon call that SDL's wayland driver makes with an argument out
// of its range. For a keyboard whose keymap names no layout (a virtual keyboard: wtype, an
// on-screen keyboard, a remote desktop's), SDL looks up the keysyms of the keys it holds as it
// enters the window in the layout of the last modifiers event; before the keyboard's first one
// that is XKB_LAYOUT_INVALID, which libxkbcommon wraps to one past the key's last layout, and
// the lookup reads beyond the key's table: the program dies of SIGSEGV, or reads garbage (SDL
// 2.26 with libxkbcommon 1.5, SDL 2.32 with libxkbcommon 1.7). The layout must be below
// xkb_keymap_num_layouts_for_key. SDL links libxkbcommon, so the program's own definition,
// exported, is the one SDL's calls reach: a layout out of range has no keysyms, and every other
// call goes on to libxkbcommon's. The types are libxkbcommon's, whose header is not needed here.
#include <dlfcn.h>

#include <cstdint>

struct xkb_keymap;
using xkb_keycode_t = std::uint32_t;
using xkb_layout_index_t = std::uint32_t;
using xkb_level_index_t = std::uint32_t;
using xkb_keysym_t = std::uint32_t;

namespace {

using SymsByLevel = int (*)(xkb_keymap*, xkb_keycode_t, xkb_layout_index_t, xkb_level_index_t,
                            const xkb_keysym_t**);
using LayoutsForKey = xkb_layout_index_t (*)(xkb_keymap*, xkb_keycode_t);

template <typename Function> Function next_definition(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout, xkb_level_index_t level,
                                                const xkb_keysym_t** syms_out) {
    static const SymsByLevel lookup =
        next_definition<SymsByLevel>("xkb_keymap_key_get_syms_by_level");
    static const LayoutsForKey layouts =
        next_definition<LayoutsForKey>("xkb_keymap_num_layouts_for_key");
    if (lookup == nullptr || layouts == nullptr || keymap == nullptr ||
        layout >= layouts(keymap, key)) {
        *syms_out = nullptr;
        return 0;
    }
    return lookup(keymap, key, layout, level, syms_out);
}
