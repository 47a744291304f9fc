// The fight's console screens (turn menu, enemy-turn line, target list) and the one way the
// game reads a number from the player.
#pragma once

#include <vector>

#include "ennemy.hpp"
#include "player.hpp"

// Outcome of reading one number from standard input.
enum class ReadStatus {
    number,     // a whole number that fits an int
    not_number, // a word, or a number too large for an int; the rest of its line is dropped
    end,        // standard input has ended (or failed for good)
};

// Reads the next whitespace-separated integer from standard input. On anything but a number,
// value is set to 0.
ReadStatus read_number(int& value);

// The hero's turn menu: hero sheet, enemy sheets, the three numbered actions.
void display_combat_menu(const Player& hero, const std::vector<Ennemy>& enemies);

// "<name>'s turn".
void display_ennemi_turn(const Ennemy& ennemy);

// The numbered target list, positions counted from 0, then an empty line.
void display_ennemies(const std::vector<Ennemy>& enemies);
