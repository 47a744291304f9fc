// What both programs' windows share: opening the full-screen window, the main menu's table,
// and the button layout rules (size classes, type colours, where a button and its label go).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <vector>

#include "raylib.h"

// Space between a label's letters, in pixels, for every button.
const float LABEL_SPACING = 2.0f;

// Where a button and its label are drawn, and in which colours.
struct ButtonLayout {
    Rectangle rect;
    Color fill;
    Vector2 label_position;
    float font_size;
    Color label_color;
};

// Width and height of a button of that size class, in pixels.
std::vector<float> button_size(int size, const std::vector<int>& screen);

// Label font size of a size class.
float text_size(int size);

// Lays out a button centred on anchor (fractions of the screen), its label measured with
// MeasureText and centred on the same point.
ButtonLayout layout_button(int type, int size, const std::vector<float>& anchor, const char* label,
                           const std::vector<int>& screen);

// One row of the main menu.
struct MenuEntry {
    int type;
    int size;
    std::vector<float> anchor;
    const char* label;
};

// The main menu, top to bottom: "Play", "Options", "Quit".
const std::vector<MenuEntry>& menu_entries();
const std::size_t PLAY_BUTTON = 0;
const std::size_t QUIT_BUTTON = 2;

// What a frame's left click does on the main menu.
enum class MenuClick { none, play, quit };

// The main menu's click rule, asked once per frame: a left press that went down this frame, on
// "Play" or else on "Quit" ("Options" is never tested). play and quit are those buttons'
// rectangles, null once the menu is down, when clicks do nothing. Each test asks for the
// pointer afresh.
MenuClick menu_click(const Rectangle* play, const Rectangle* quit);

// raylib's log, as the game wants it: warnings and errors on standard error, one line each
// ("raylib: WARNING: <message>"), everything else dropped. Standard output is the fight's.
void raylib_log_to_stderr(int level, const char* text, va_list args);

// Opens the 300 by 233 window titled "Combat Vorrhal", sizes it to its monitor, switches it to
// full screen (the monitor's video mode unchanged) and returns the screen size pair (width,
// height) the menu is laid out on; raylib's log goes to raylib_log_to_stderr. Exits with
// status 1 and one line on standard error when no window can be opened.
std::vector<int> open_game_window();
