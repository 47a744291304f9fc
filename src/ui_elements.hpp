// The widgets of arena's window: text, buttons and stat bars, laid out on the screen by
// anchors (a widget's centre as fractions of the screen width and height).
#pragma once

#include <string>
#include <vector>

#include "raylib.h"
#include "ui_layout.hpp"

// A piece of text with everything needed to draw it. The font is raylib's default, not owned.
struct Text {
    Font font;
    std::string content;
    Vector2 position; // top-left corner, pixels
    float font_size;
    float spacing;
    Color color;
};

// A filled rectangle with a centred label; rect is also where a click hits it.
struct Button {
    Rectangle rect;
    Color color;
    Text label;
};

// A framed, coloured fill showing current/max of one stat, as they were when it was built.
struct Bar {
    Rectangle outer;
    Rectangle fill;
    int max;
    int current;
    Text label;
    Color color;
};

// A button of a type (colours) and size class, centred on anchor.
Button create_button(int type, int size, const std::vector<float>& anchor, std::string label,
                     const std::vector<int>& screen);

// Draws every button, in order; between BeginDrawing and EndDrawing.
void draw_buttons(const std::vector<Button>& buttons);

// A bar for the stat identifier type, centred on anchor; max and current are only read.
Bar create_bar(int type, int& max, int& current, const std::vector<float>& anchor,
               const std::vector<int>& screen);

// Fill colour of a stat: red health, gray shield, blue speed, yellow for anything else.
Color type_color(int type);

// Draws the bar; between BeginDrawing and EndDrawing.
void draw_bar(const Bar& bar);
