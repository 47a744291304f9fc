// The combat interface: one frame of its own, drawn from inside the menu's input step.
#include "combat_interface.hpp"

#include <iostream>
#include <vector>

#include "constants.hpp"
#include "raylib.h"
#include "ui_elements.hpp"

Bar combat_interface_bar(Player& hero, const std::vector<int>& screen) {
    const std::vector<float> anchor = {0.5f, 0.5f};
    return create_bar(HEALTH, hero.max_health, hero.health, anchor, screen);
}

void draw_combat_interface(const Bar& bar) {
    BeginDrawing();
    ClearBackground(BLACK);
    draw_bar(bar);
    EndDrawing();
}

void display_combat_interface(Player& hero, std::vector<Ennemy>& /*enemies*/,
                              const std::vector<int>& screen) {
    // Built before the toll: the frame shows the health the hero came in with.
    const Bar bar = combat_interface_bar(hero, screen);
    std::cout << hero.health << "/" << hero.max_health << std::endl;
    inc_health(hero, -5);
    std::cout << hero.health << "/" << hero.max_health << std::endl;
    draw_combat_interface(bar);
}
