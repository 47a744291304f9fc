// Button layout arithmetic. Single-precision floats throughout; the integer divisions are
// deliberate: they make a medium button on 1080 pixels 67 high, not 67.5.
#include "ui_layout.hpp"

#include <vector>

#include "constants.hpp"

namespace {

// Screen size divisor of a size class; anything unknown is small.
int size_divisor(int size) {
    switch (size) {
    case BUTTON_MEDIUM:
        return 16;
    case BUTTON_BIG:
        return 8;
    default:
        return 32;
    }
}

// Fill and label colours of a button type; anything unknown is a danger button.
void type_colors(int type, Color& fill, Color& label) {
    switch (type) {
    case BUTTON_BASIC:
        fill = BLUE;
        label = BLACK;
        break;
    case BUTTON_INACTIVE:
        fill = GRAY;
        label = BLACK;
        break;
    default:
        fill = RED;
        label = WHITE;
        break;
    }
}

} // namespace

std::vector<float> button_size(int size, const std::vector<int>& screen) {
    const int divisor = size_divisor(size);
    // NOLINTNEXTLINE(bugprone-integer-division): whole pixels, truncated on purpose
    return {static_cast<float>(screen[0] / divisor), static_cast<float>(screen[1] / divisor)};
}

float text_size(int size) {
    switch (size) {
    case BUTTON_MEDIUM:
        return 20.0f;
    case BUTTON_BIG:
        return 25.0f;
    default:
        return 15.0f;
    }
}

ButtonLayout layout_button(int type, int size, const std::vector<float>& anchor, const char* label,
                           const std::vector<int>& screen) {
    const std::vector<float> dimensions = button_size(size, screen);
    const float width = dimensions[0];
    const float height = dimensions[1];
    const float cx = static_cast<float>(screen[0]) * anchor[0];
    const float cy = static_cast<float>(screen[1]) * anchor[1];

    ButtonLayout layout{};
    layout.rect = Rectangle{cx - width / 2, cy - height / 2, width, height};
    layout.font_size = text_size(size);
    // The measured width is halved as an int, so a 41-pixel label starts 20 pixels left.
    const int text_width = MeasureText(label, static_cast<int>(layout.font_size));
    const int half_width = text_width / 2;
    layout.label_position = Vector2{cx - static_cast<float>(half_width), cy - layout.font_size / 2};
    type_colors(type, layout.fill, layout.label_color);
    return layout;
}

const std::vector<MenuEntry>& menu_entries() {
    // clang-format off
    static const std::vector<MenuEntry> entries = {
        // type            size           anchor        label
        {BUTTON_BASIC,    BUTTON_BIG,    {0.5f, 0.5f}, "Play"},
        {BUTTON_INACTIVE, BUTTON_MEDIUM, {0.5f, 0.6f}, "Options"},
        {BUTTON_DANGER,   BUTTON_MEDIUM, {0.5f, 0.7f}, "Quit"},
    };
    // clang-format on
    return entries;
}

MenuClick menu_click(const Rectangle* play, const Rectangle* quit) {
    if (!IsMouseButtonPressed(MOUSE_BUTTON_LEFT) || play == nullptr || quit == nullptr) {
        return MenuClick::none;
    }
    if (CheckCollisionPointRec(GetMousePosition(), *play)) {
        return MenuClick::play;
    }
    if (CheckCollisionPointRec(GetMousePosition(), *quit)) {
        return MenuClick::quit;
    }
    return MenuClick::none;
}
