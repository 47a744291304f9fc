// arena's start-up and menu loop, in raylib's usual blocks: initialisation, then update
// (handle_menu) and draw each frame, then de-initialisation.
#include "main_menu.hpp"

#include "combat_entry.hpp"
#include "raylib.h"

namespace {

bool clicked(const Button& button) {
    return CheckCollisionPointRec(GetMousePosition(), button.rect);
}

} // namespace

std::vector<Button> create_menu(const std::vector<int>& screen) {
    std::vector<Button> buttons;
    for (const MenuEntry& entry : menu_entries()) {
        buttons.push_back(create_button(entry.type, entry.size, entry.anchor, entry.label, screen));
    }
    return buttons;
}

void handle_menu(std::vector<Button>& buttons, Player& hero, std::vector<Ennemy>& roster,
                 bool& running, const std::vector<int>& screen) {
    if (!IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
        return;
    }
    if (buttons.empty()) {
        return; // the menu went down with the fight: clicks do nothing any more
    }
    if (clicked(buttons[PLAY_BUTTON])) {
        buttons.clear();
        init_combat(hero, roster, screen); // blocks until the console fight is over
        return;
    }
    // "Options" is never tested: a click on it does nothing.
    if (clicked(buttons[QUIT_BUTTON])) {
        running = false;
    }
}

int run_arena() {
    const std::vector<int> screen = open_game_window();
    Player hero;
    init_default_mage(hero);
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    SetTargetFPS(60);
    std::vector<Button> buttons = create_menu(screen);
    bool running = true;

    while (running && !WindowShouldClose()) {
        handle_menu(buttons, hero, roster, running, screen);

        BeginDrawing();
        ClearBackground(BLACK);
        draw_buttons(buttons);
        EndDrawing();
    }

    CloseWindow();
    return 0;
}
