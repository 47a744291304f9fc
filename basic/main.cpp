// Entry point of arena_basic: arena's start-up and menu loop, with this program's buttons and
// fight entry. Command-line arguments are ignored.
#include "basic_main.hpp"

#include <vector>

#include "basic_combat.hpp"
#include "fight_window.hpp"
#include "game_window.hpp"
#include "raylib.h"
#include "standard_streams.hpp"
#include "ui_layout.hpp"

void handle_menu(std::vector<Button>& buttons, Player& hero, std::vector<Ennemy>& roster,
                 bool& running) {
    switch (menu_click(buttons.empty() ? nullptr : &buttons[PLAY_BUTTON].rect,
                       buttons.empty() ? nullptr : &buttons[QUIT_BUTTON].rect)) {
    case MenuClick::play: {
        // Through the fight the window shows the menu as it was clicked.
        const std::vector<Button> shown = buttons;
        buttons.clear(); // the menu is gone for the rest of the run
        const auto menu = [&shown] {
            BeginDrawing();
            ClearBackground(BLACK);
            draw_buttons(shown);
            EndDrawing();
        };
        if (fight_in_window(menu, [&] { init_combat(hero, roster); })) {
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

int run_arena_basic() {
    // Initialization
    const std::vector<int> screen = open_game_window(); // serves only to lay out the buttons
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
        handle_menu(buttons, hero, roster, running);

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

#ifndef ARENA_NO_MAIN // the tests call run_arena_basic themselves
int main() {
    prepare_standard_streams();
    return run_arena_basic();
}
#endif
