// The fight's console screens and the number reader.
#include "interfaces.hpp"

#include <cstddef>
#include <iostream>
#include <limits>
#include <vector>

ReadStatus read_number(int& value) {
    value = 0;
    if (std::cin >> value) {
        return ReadStatus::number;
    }
    if (std::cin.bad() || std::cin.eof()) {
        return ReadStatus::end;
    }
    // A word, or digits beyond an int's range: forget the error and the rest of that line, so
    // the next read sees what the player types next.
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    value = 0;
    return ReadStatus::not_number;
}

void display_combat_menu(const Player& hero, const std::vector<Ennemy>& enemies) {
    std::cout << std::endl;
    print_player(hero);
    for (const Ennemy& ennemy : enemies) {
        print_ennemy(ennemy);
    }
    std::cout << "1. Spell book" << std::endl;
    std::cout << "2. Cast spell" << std::endl;
    std::cout << "3. Escape" << std::endl;
    std::cout << std::endl;
}

void display_ennemi_turn(const Ennemy& ennemy) {
    std::cout << ennemy.name << "'s turn" << std::endl;
}

void display_ennemies(const std::vector<Ennemy>& enemies) {
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        std::cout << i << ", " << enemies[i].name << std::endl;
    }
    std::cout << std::endl;
}
