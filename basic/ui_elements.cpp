// arena_basic's buttons.
#include "basic_ui_elements.hpp"

#include <vector>

Button create_button(int type, int size, const std::vector<float>& anchor, const char* label,
                     const std::vector<int>& screen) {
    const ButtonLayout layout = layout_button(type, size, anchor, label, screen);
    // The default font is fetched here and kept in the label, so the window must already be open:
    // raylib loads that font in InitWindow.
    return Button{layout.rect, layout.fill,
                  Label{GetFontDefault(), label, layout.label_position, layout.font_size,
                        LABEL_SPACING, layout.label_color}};
}

void draw_buttons(const std::vector<Button>& buttons) {
    for (const Button& button : buttons) {
        // The rectangle goes first because raylib paints in call order; drawn second, it would
        // cover its own label.
        DrawRectangleRec(button.rect, button.color);
        DrawTextEx(button.label.font, button.label.content, button.label.position,
                   button.label.font_size, button.label.spacing, button.label.color);
    }
}
