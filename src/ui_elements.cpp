// Buttons and stat bars of arena's window.
#include "ui_elements.hpp"

#include <string>
#include <utility>
#include <vector>

#include "constants.hpp"

Button create_button(int type, int size, const std::vector<float>& anchor, std::string label,
                     const std::vector<int>& screen) {
    const ButtonLayout layout = layout_button(type, size, anchor, label.c_str(), screen);
    Button button{layout.rect, layout.fill,
                  Text{GetFontDefault(), std::move(label), layout.label_position, layout.font_size,
                       LABEL_SPACING, layout.label_color}};
    return button;
}

void draw_buttons(const std::vector<Button>& buttons) {
    for (const Button& button : buttons) {
        DrawRectangleRec(button.rect, button.color);
        DrawTextEx(button.label.font, button.label.content.c_str(), button.label.position,
                   button.label.font_size, button.label.spacing, button.label.color);
    }
}

// The frame is 150 by 15 pixels centred on the anchor; the fill starts 1 pixel inside it, is
// 13 high and 148 wide at full stat, scaled by current / max without clamping (an overfull
// stat overflows the frame). A maximum of 0 or less gives an empty fill.
Bar create_bar(int type, int& max, int& current, const std::vector<float>& anchor,
               const std::vector<int>& screen) {
    const float cx = static_cast<float>(screen[0]) * anchor[0];
    const float cy = static_cast<float>(screen[1]) * anchor[1];
    Bar bar{};
    bar.outer = Rectangle{cx - 75, cy - 7.5f, 150, 15};
    const float share = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
    bar.fill = Rectangle{bar.outer.x + 1, bar.outer.y + 1, share * 148, 13};
    bar.max = max;
    bar.current = current;
    const std::string text = std::to_string(current) + "/" + std::to_string(max);
    const float font_size = 10.0f;
    const int text_width = MeasureText(text.c_str(), static_cast<int>(font_size));
    const int half_width = text_width / 2; // truncated as an int, as for button labels
    bar.label = Text{
        GetFontDefault(), text, Vector2{cx - static_cast<float>(half_width), cy - font_size / 2},
        font_size,        2.0f, YELLOW};
    bar.color = type_color(type);
    return bar;
}

Color type_color(int type) {
    switch (type) {
    case HEALTH:
        return RED;
    case SHIELD:
        return GRAY;
    case SPEED:
        return BLUE;
    default:
        return YELLOW;
    }
}

void draw_bar(const Bar& bar) {
    // A 50-pixel yellow square in the window's corner comes with every bar.
    DrawRectangleRec(Rectangle{0, 0, 50, 50}, YELLOW);
    DrawRectangleRec(bar.outer, WHITE);
    DrawRectangleRec(bar.fill, bar.color);
    DrawTextEx(bar.label.font, bar.label.content.c_str(), bar.label.position, bar.label.font_size,
               bar.label.spacing, bar.label.color);
}
