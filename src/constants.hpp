// The game's identifiers: classes, elements, stats, directions and button kinds. They are plain
// ints with fixed values, since the console protocol and the display tables depend on them.
#pragma once

// Classes (a hero's player_class). Only a MAGE can attack.
const int MAGE = 0;
const int ALCHIMIST = 1;
const int WARRIOR = 2;
const int ENGINEER = 3;
const int ARCHER = 4;
const int TAMER = 5;

// Elements of a spell; they index the spell module's display names.
const int FIRE = 0;
const int AIR = 1;
const int WATER = 2;
const int EARTH = 3;
const int EATHER = 4;

#ifndef ARENA_BASIC
// Stats. They choose a stat bar's colour; HEALTH to ENERGY also give the order of a hero's
// current values and their maxima.
const int HEALTH = 0;
const int SHIELD = 1;
const int SPEED = 2;
const int MANA = 3;
const int ENERGY = 4;
const int TAME = 5;
const int XP = 6;
#endif

// Directions, typed as these numbers while casting.
const int UP = 0;
const int RIGHT = 1;
const int DOWN = 2;
const int LEFT = 3;

// Typed to cast a spell whose combination begins a longer one. 4 to 8 mean nothing.
const int END_SPELL = 9;

// Button types: they choose a button's colours.
const int BUTTON_BASIC = 0;
const int BUTTON_INACTIVE = 1;
const int BUTTON_DANGER = 2;

// Button sizes: they choose a button's dimensions and label size.
const int BUTTON_SMALL = 0;
const int BUTTON_MEDIUM = 1;
const int BUTTON_BIG = 2;
