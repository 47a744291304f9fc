// The combat interface: one frame of its own, drawn from inside the menu's input step.
#include "combat_interface.hpp"

#include <iostream>
#include <vector>

#include "constants.hpp"
#include "raylib.h"
#include "ui_elements.hpp"

void display_combat_interface(Player& hero, std::vector<Ennemy>& /*enemies*/,
                              const std::vector<int>& screen) {
    const std::vector<float> anchor = {0.5f, 0.5f};
    // Built before the toll: the frame shows the health the hero came in with.
    const Bar bar = create_bar(HEALTH, hero.max_health, hero.health, anchor, screen);
    std::cout << hero.health << "/" << hero.max_health << std::endl;
    inc_health(hero, -5);
    std::cout << hero.health << "/" << hero.max_health << std::endl;

    BeginDrawing();
    ClearBackground(BLACK);
    draw_bar(bar);
    EndDrawing();
}
