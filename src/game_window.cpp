// Opening the game's window.
#include "game_window.hpp"

#include <vector>

#include "raylib.h"
#include "window_icon.hpp"
#include "window_layer.hpp"

std::vector<int> open_game_window() {
    // Where this departs from opening the window and switching it to full screen, and why:
    // - the window layer's start-up around InitWindow (window_layer.hpp): among other things it
    //   keeps the loop running while the window is minimised, as the fight leaves it, so that a
    //   close request still ends the game while the player reads how the fight ended;
    // - the game's icon;
    // - before full screen, the window sized to its monitor (prepare_full_screen): raylib's full
    //   screen switches the monitor to the video mode nearest to the window's size, and a mode
    //   it switched stays so if the program is killed. Where even that would switch it, the
    //   layer covers the monitor another way, and ToggleFullscreen is left out.
    prepare_window();
    InitWindow(300, 233, "Combat Vorrhal");
    window_opened();
    SetWindowIcon(window_icon());
    if (prepare_full_screen()) {
        ToggleFullscreen();
    }
    if (IsWindowFullscreen()) {
        const int monitor = GetCurrentMonitor();
        return {GetMonitorWidth(monitor), GetMonitorHeight(monitor)};
    }
    return {GetScreenWidth(), GetScreenHeight()};
}
