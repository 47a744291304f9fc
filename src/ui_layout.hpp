// What both programs' menus share: the main menu's table and the button layout rules (size
// classes, type colours, where a button and its label go).
#pragma once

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
