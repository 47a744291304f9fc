// Entry point of arena: the window, the state of the whole run and the menu loop, in raylib's
// blocks. Command-line arguments are ignored.
#include "main.hpp"

#include <vector>

#include "combat_entry.hpp"
#include "combat_interface.hpp"
#include "fight_window.hpp"
#include "game_window.hpp"
#include "raylib.h"
#include "standard_streams.hpp"
#include "ui_layout.hpp"

void handle_menu(std::vector<Button>& buttons, Player& hero, std::vector<Ennemy>& roster,
                 bool& running, const std::vector<int>& screen) {
    switch (menu_click(buttons.empty() ? nullptr : &buttons[PLAY_BUTTON].rect,
                       buttons.empty() ? nullptr : &buttons[QUIT_BUTTON].rect)) {
    case MenuClick::play: {
        buttons.clear(); // the menu is gone for the rest of the run
        // Through the fight the window shows the bar's frame, the hero as the fight found them.
        Player entering = hero;
        const auto bar = [&entering, &screen] {
            draw_combat_interface(combat_interface_bar(entering, screen));
        };
        if (fight_in_window(bar, [&] { init_combat(hero, roster, screen); })) {
            running = false;
        }
        break;
    }
    case MenuClick::quit:
        running = false;
        break;
    case MenuClick::none:
        break;
    }
}

int run_arena() {
    // Initialization
    const std::vector<int> screen = open_game_window();
    Player hero;
    init_default_mage(hero);
    std::vector<Ennemy> roster;
    create_ennemies(roster);
    SetTargetFPS(60);
    std::vector<Button> buttons;
    for (const MenuEntry& entry : menu_entries()) {
        buttons.push_back(create_button(entry.type, entry.size, entry.anchor, entry.label, screen));
    }
    bool running = true;

    // Main loop: until "Quit" or a close request
    while (running && !WindowShouldClose()) {
        // Update
        handle_menu(buttons, hero, roster, running, screen);

        // Draw
        BeginDrawing();
        ClearBackground(BLACK);
        draw_buttons(buttons);
        EndDrawing();
    }

    // De-Initialization
    CloseWindow();
    return output_failed() ? 1 : 0;
}

#ifndef ARENA_NO_MAIN // the tests call run_arena themselves
int main() {
    prepare_standard_streams();
    return run_arena();
}
#endif
