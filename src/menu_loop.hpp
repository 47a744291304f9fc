// The main menu's input rules and loop, shared step for step by both programs; each passes
// its own buttons and its own way into the fight.
#pragma once

#include <vector>

#include "ennemy.hpp"
#include "player.hpp"
#include "raylib.h"
#include "standard_streams.hpp"
#include "ui_layout.hpp"

// The menu's buttons, one per row of the menu table, made by the program's own create_button.
template <class Button, class CreateButton>
std::vector<Button> build_menu(const std::vector<int>& screen, CreateButton create_button) {
    std::vector<Button> buttons;
    for (const MenuEntry& entry : menu_entries()) {
        buttons.push_back(create_button(entry.type, entry.size, entry.anchor, entry.label, screen));
    }
    return buttons;
}

// One input step: a left click on "Play" takes the menu down for good and runs the fight
// (start_fight blocks until it is over); a click on "Quit" clears running. "Options" is never
// tested, and each test asks for the pointer afresh. A fight whose console could not be
// written to clears running too: nobody can see the game any more.
template <class Button, class StartFight>
void menu_click(std::vector<Button>& buttons, bool& running, StartFight start_fight) {
    if (!IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) {
        return;
    }
    if (buttons.empty()) {
        return; // the menu went down with the fight: clicks do nothing any more
    }
    if (CheckCollisionPointRec(GetMousePosition(), buttons[PLAY_BUTTON].rect)) {
        buttons.clear();
        start_fight();
        if (output_failed()) {
            running = false;
        }
        return;
    }
    if (CheckCollisionPointRec(GetMousePosition(), buttons[QUIT_BUTTON].rect)) {
        running = false;
    }
}

// The whole program in raylib's blocks: initialisation, then update (handle_menu) and draw
// each frame until "Quit" or a close request, then de-initialisation. Returns the exit status:
// 1 when writing the fight to standard output failed, else 0.
template <class Button, class CreateMenu, class HandleMenu, class DrawButtons>
int run_menu(CreateMenu create_menu, HandleMenu handle_menu, DrawButtons draw_buttons) {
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
    return output_failed() ? 1 : 0;
}
