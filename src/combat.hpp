// The fight: the pass loop with its speed countdowns, the hero's turn menu and actions, enemy
// turns, the death check, and the party rule shared by both programs' fight entries.
#pragma once

#include <vector>

#include "ennemy.hpp"
#include "player.hpp"

// Runs one whole fight on the console; returns when it is over.
void combat(Player& hero, std::vector<Ennemy>& enemies);

// The enemies' part of a pass: each countdown moves by one, in party order; an enemy at 0 takes
// its turn, the death check follows, and its countdown restarts.
void ennemies_turns(Player& hero, std::vector<Ennemy>& enemies, bool& in_combat);

// Ends the fight when the hero's health is 0; removes every enemy whose health is 0.
void check_deads(Player& hero, std::vector<Ennemy>& enemies, bool& in_combat);

// The hero's turn: the turn menu, one number read into choice, and its action.
void player_turn(Player& hero, std::vector<Ennemy>& enemies, bool& in_combat, int& choice);

// 1 prints the spell book, 2 attacks, 3 tries to escape, anything else ends the fight.
void select_combat_action(int choice, Player& hero, bool& in_combat, std::vector<Ennemy>& enemies);

// A mage casts by combination; any other class does nothing.
void attack(Player& hero, std::vector<Ennemy>& enemies);

// The escape roll: the hero's escape times the lowest menace of the party (at most 1).
bool escape(const Player& hero, std::vector<Ennemy>& enemies);

// The chance that escape() rolls against.
float escape_chance(const Player& hero, const std::vector<Ennemy>& enemies);

// An enemy's turn: its turn line, then one of its spells, drawn at random, cast at the hero.
void ennemy_turn(Player& hero, Ennemy& ennemy);

// A copy of one of the enemy's spells, each equally likely.
Spell choose_spell(const Ennemy& ennemy);

// The party of the game's fight: copies of roster members 1 and 2, in that order.
std::vector<Ennemy> make_party(const std::vector<Ennemy>& roster);
