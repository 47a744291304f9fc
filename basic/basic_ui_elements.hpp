// arena_basic's button: the same layout as arena's, but its label refers to characters kept
// by the caller instead of holding a copy.
#pragma once

#include <vector>

#include "raylib.h"
#include "ui_layout.hpp"

// A label in DrawTextEx's parameter order. content is not owned: the characters must outlive
// every copy of the button (the menu passes literal texts).
struct Label {
    Font font;
    const char* content;
    Vector2 position; // top-left corner, pixels
    float font_size;
    float spacing;
    Color color;
};

// A filled rectangle with a centred label; rect is also where a click hits it. Owns nothing:
// copies are bit for bit and refer to the same characters.
struct Button {
    Rectangle rect;
    Color color;
    Label label;
};

// A button of a type (colours) and size class, centred on anchor, referring to label.
Button create_button(int type, int size, const std::vector<float>& anchor, const char* label,
                     const std::vector<int>& screen);

// Draws every button, in order; between BeginDrawing and EndDrawing.
void draw_buttons(const std::vector<Button>& buttons);
