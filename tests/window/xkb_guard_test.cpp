// The guard in front of libxkbcommon's keysym lookup (platform/sdl2/sdl2_xkb.cpp), on a keymap
// such as a virtual keyboard gives: one key, one layout that has no name. A layout out of the
// key's range has no keysyms, where libxkbcommon itself would read beyond the key's table;
// everything else is libxkbcommon's own answer.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <string>

namespace {

constexpr const char* KEYMAP = R"(xkb_keymap {
    xkb_keycodes "one" { minimum = 8; maximum = 255; <K1> = 10; };
    xkb_types "one" { type "ONE_LEVEL" { modifiers = none; level_name[Level1] = "Any"; }; };
    xkb_compatibility "one" { };
    xkb_symbols "one" { key <K1> { [ 1 ] }; };
};
)";

} // namespace

TEST(xkb_guard_test, a_layout_out_of_the_keys_range_has_no_keysyms) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
    ASSERT_NE(nullptr, context);
    xkb_keymap* keymap = xkb_keymap_new_from_string(context, KEYMAP, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(nullptr, keymap);
    ASSERT_EQ(nullptr, xkb_keymap_layout_get_name(keymap, 0)); // as SDL tells a virtual keyboard
    struct Case {
        std::string label;
        xkb_keymap* keymap;
        xkb_keycode_t key;
        xkb_layout_index_t layout;
        int count;
    };
    const Case cases[] = {
        {"the key's one layout: libxkbcommon's answer", keymap, 10, 0, 1},
        {"no layout yet (SDL before the first modifiers)", keymap, 10, XKB_LAYOUT_INVALID, 0},
        {"one past the key's layouts", keymap, 10, 1, 0},
        {"a key the keymap does not have", keymap, 11, 0, 0},
        {"no keymap", nullptr, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const xkb_keysym_t* syms = nullptr;
        EXPECT_EQ(c.count, xkb_keymap_key_get_syms_by_level(c.keymap, c.key, c.layout, 0, &syms));
        if (c.count > 0) {
            ASSERT_NE(nullptr, syms);
            EXPECT_EQ(XKB_KEY_1, syms[0]);
        } else {
            EXPECT_EQ(nullptr, syms);
        }
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}
